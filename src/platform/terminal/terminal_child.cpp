// The terminal's side of the child processes: the main screen cleared for
// the shell, and the bytes the user types while a command runs, passed on as
// the terminal sent them. Sequences sent here:
//
//   ESC [ H ESC [ 2 J   the main screen cleared, its cursor at the top left
//   (and the mouse report modes off and on again around a command, sent by
//   terminal_mode.cpp, which lists them)
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/child_process.h"
#include "platform/terminal/terminal_mode.h"

namespace platform {
namespace {

bool inputGone = false;  // the terminal hung up: nothing more will be typed

}  // namespace

void ClearTerminalScreen() {
    constexpr char kClear[] = "\x1b[H\x1b[2J";
    terminal::WriteAll(kClear, sizeof kClear - 1);
}

void PauseMouse(bool paused) { terminal::PauseMouseReports(paused); }

std::string WaitForTypedBytes(int output, int childEvents, int timeoutMs) {
    pollfd waits[4] = {{output, POLLIN, 0},
                       {inputGone ? -1 : STDIN_FILENO, POLLIN, 0},
                       {terminal::WakeUpDescriptor(), POLLIN, 0},
                       {childEvents, POLLIN, 0}};
    const int ready = poll(waits, 4, timeoutMs);  // negative descriptors are not waited on
    if (ready <= 0) return "";                     // time up, or a signal: its flag is seen by the next update
    if (waits[2].revents & POLLIN) terminal::DrainWakeUps();
    std::string typed;
    if (waits[1].revents & (POLLIN | POLLHUP | POLLERR)) {
        char buffer[256];
        const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
        if (count > 0)
            typed.assign(buffer, static_cast<size_t>(count));
        else if (count == 0 || (errno != EINTR && errno != EAGAIN))
            inputGone = true;
    }
    return typed;
}

}  // namespace platform
