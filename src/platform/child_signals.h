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

// In the child between fork and exec: every signal back to its default
// handling and none blocked (an ignored signal would stay ignored through
// exec). Async-signal-safe.
void ResetSignalsForChild();

}  // namespace platform
