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

int IdleDueMs() { return KeyIdleWork.MsUntilDue != nullptr && KeyIdleWork.Run != nullptr ? KeyIdleWork.MsUntilDue() : -1; }

}  // namespace

IdleWork KeyIdleWork;

KeyCode WaitForDecodedKey(KeyDecoder& decoder, KeyInput& input) {
    for (;;) {
        if (decoder.DecisionDue(input.NowMs())) input.ReadWaiting(decoder);
        if (const KeyCode key = decoder.Next(input.NowMs())) return key;
        if (input.ReadWaiting(decoder)) continue;  // decode what came before drawing
        input.UpdateScreen();
        const int idle = IdleDueMs();
        if (idle == 0) {
            KeyIdleWork.Run();
            continue;
        }
        int timeout = WaitTimeout(decoder, input.NowMs());
        if (idle > 0 && (timeout < 0 || idle < timeout)) timeout = idle;
        input.WaitAndRead(decoder, timeout);
    }
}

}  // namespace platform
