// How the keyboard waits for a key: when it reads the terminal, when the key
// decoder may decide by the clock, and when the screen is brought up to date.
// The rules are here and the system calls are not: the backend hands them in
// as a KeyInput, and tests run the same rules over scripted input and a
// clock of their own.
//
//   - Before the decoder decides an open sequence by the clock, the input
//     already waiting is read: the escape timeout counts only while no byte
//     waits unread, so a sequence cut between two reads arrives whole.
//   - The screen is brought up to date only when no complete key is decoded
//     and no input is waiting, and always before the wait: a paste or a held
//     key is drawn once, after its last key, and whenever the editor waits
//     the screen shows everything done so far.
#pragma once

#include <cstdint>

#include "platform/key_decoder.h"

namespace platform {

// What the keyboard needs of the world outside it.
class KeyInput {
public:
    // Milliseconds of a steady clock.
    virtual int64_t NowMs() = 0;
    // Feeds the decoder what input is already waiting, without waiting for
    // more; false when there was none.
    virtual bool ReadWaiting(KeyDecoder& decoder) = 0;
    // Waits until input comes, timeoutMs pass (-1: no limit) or a signal
    // arrives, and feeds the decoder what came.
    virtual void WaitAndRead(KeyDecoder& decoder, int timeoutMs) = 0;
    // Brings the screen up to date with the display memory.
    virtual void UpdateScreen() = 0;

protected:
    ~KeyInput() = default;
};

// Work for when the keys have been idle a while (the recovery file's sync):
// the milliseconds until it is due (-1: none, 0: now) and the work, which
// makes it no longer due. The wait lasts no longer than that; once it is
// done an idle editor again waits without a timeout.
struct IdleWork {
    int (*MsUntilDue)() = nullptr;
    void (*Run)() = nullptr;
};
extern IdleWork KeyIdleWork;

// The next key (never 0), read and decoded by the rules above.
KeyCode WaitForDecodedKey(KeyDecoder& decoder, KeyInput& input);

}  // namespace platform
