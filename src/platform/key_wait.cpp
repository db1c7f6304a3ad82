#include "platform/key_wait.h"

namespace platform {
namespace {

// How long the wait may last: until the open sequence's time is up, or for
// ever when nothing is pending (an idle editor makes no wakeups).
int WaitTimeout(const KeyDecoder& decoder, int64_t nowMs) {
    const int64_t deadline = decoder.Deadline();
    if (deadline < 0) return -1;
    return deadline <= nowMs ? 0 : static_cast<int>(deadline - nowMs);
}

}  // namespace

KeyCode WaitForDecodedKey(KeyDecoder& decoder, KeyInput& input) {
    for (;;) {
        if (decoder.DecisionDue(input.NowMs())) input.ReadWaiting(decoder);
        if (const KeyCode key = decoder.Next(input.NowMs())) return key;
        if (input.ReadWaiting(decoder)) continue;  // decode what came before drawing
        input.UpdateScreen();
        input.WaitAndRead(decoder, WaitTimeout(decoder, input.NowMs()));
    }
}

}  // namespace platform
