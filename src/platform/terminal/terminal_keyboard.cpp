// Keys from the terminal. The bytes read from standard input go through the
// key decoder (platform/key_decoder.cpp lists every sequence it knows); this
// file only waits for them. The wait is one poll() on the terminal and on the
// wake-up pipe of the signal handlers, with no timeout unless an unfinished
// escape sequence is waiting for its rest: an idle editor makes no wakeups.
// Nothing is sent to the terminal here, except the repaint after a change of
// window size or a continue.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/display.h"
#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/terminal/terminal_internal.h"
#include "platform/terminal/terminal_mode.h"

namespace platform {
namespace terminal {

KeyDecoder Decoder;  // the terminal's bytes not yet made into keys

namespace {

int64_t NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Reads what the terminal has sent; false when it has gone.
bool ReadTerminal() {
    char buffer[256];
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count > 0) {
        Decoder.Feed(std::string_view(buffer, static_cast<size_t>(count)), NowMs());
        return true;
    }
    return count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK);
}

}  // namespace

void DiscardPendingKeys() { Decoder.Clear(); }

}  // namespace terminal

using namespace terminal;

const MouseEvent& LastMouseEvent() { return Decoder.LastMouse; }

KeyCode WaitForKey() {
    for (;;) {
        if (ResizePending || ContinuePending) UpdateDisplay();  // repaints at the new size
        const KeyCode key = Decoder.Next(NowMs());
        if (key != 0) {
            if (WindowTooSmall()) continue;  // typed blind: dropped
            return key;
        }
        int timeout = -1;
        if (const int64_t deadline = Decoder.Deadline(); deadline >= 0) {
            const int64_t wait = deadline - NowMs();
            timeout = wait < 0 ? 0 : static_cast<int>(wait);
        }
        pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {WakeUpDescriptor(), POLLIN, 0}};
        const int ready = poll(waits, waits[1].fd >= 0 ? 2 : 1, timeout);
        if (ready < 0) continue;  // a signal: its flag is looked at above
        if (waits[1].revents & POLLIN) DrainWakeUps();
        if (waits[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            // The terminal closed under us (without the SIGHUP that usually
            // comes first): nothing more will be typed.
            if (!ReadTerminal()) ExitProcess(1);
        }
    }
}

}  // namespace platform
