// Signals around a child process: the editor's while it waits, the child's
// from the start.
#pragma once

#include <csignal>

namespace platform {

// While one of these lives, SIGINT and SIGQUIT are ignored by the editor; the
// handlers it had come back when it goes.
class InterruptsIgnored {
public:
    InterruptsIgnored();
    ~InterruptsIgnored();
    InterruptsIgnored(const InterruptsIgnored&) = delete;
    InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

private:
    struct sigaction savedInterrupt {};
    struct sigaction savedQuit {};
};

// While a child process runs (the shell, a command), the editor hands the
// signals that end it from outside (SIGTERM, SIGHUP) on to the child's process
// group before it ends, so that no child is left behind fighting the user's
// shell for the terminal. The child leads its own group (the shell) or
// session (a command), so its process id names the group.
void HandSignalsTo(int child);   // from now on, this child (0: none any more)

// Called by the handler of SIGTERM and SIGHUP before the editor ends: passes
// the signal on to the child's group and to the terminal's foreground group
// when that is another (a job the shell runs), waits up to kChildGraceMs for
// the child to end, and a child that outlives a SIGTERM (an interactive shell
// ignores it) is sent SIGHUP, as when its terminal closes, and waited for as
// long again. Nothing when no child runs. Async-signal-safe.
constexpr int kChildGraceMs = 500;
void PassSignalToChild(int signalNumber);

// In the child between fork and exec: every signal back to its default
// handling and none blocked (an ignored signal would stay ignored through
// exec). Async-signal-safe.
void ResetSignalsForChild();

}  // namespace platform
