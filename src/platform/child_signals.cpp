#include "platform/child_signals.h"

#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

namespace platform {
namespace {

// The child process that runs now (its process id, the id of its group too),
// or 0; read by the signal handlers.
volatile sig_atomic_t runningChild = 0;

// Waits up to kChildGraceMs for the child to end; true when it has (or is no
// child of ours any more). Async-signal-safe: waitpid and nanosleep only.
bool ChildEnded(pid_t child) {
    constexpr int kStepMs = 10;
    for (int waited = 0; waited <= kChildGraceMs; waited += kStepMs) {
        int status = 0;
        const pid_t result = waitpid(child, &status, WNOHANG);
        if (result == child || result < 0) return true;
        const timespec step{0, kStepMs * 1000000L};
        nanosleep(&step, nullptr);
    }
    return false;
}

// The signal to the child's group and to the terminal's foreground group
// when a job of the child's has it.
void SignalGroups(pid_t child, int signalNumber) {
    kill(-child, signalNumber);
    const pid_t foreground = tcgetpgrp(STDIN_FILENO);
    if (foreground > 0 && foreground != child && foreground != getpgrp()) kill(-foreground, signalNumber);
}

}  // namespace

void HandSignalsTo(int child) { runningChild = child; }

void PassSignalToChild(int signalNumber) {
    const pid_t child = runningChild;
    if (child <= 0) return;
    runningChild = 0;
    SignalGroups(child, signalNumber);
    if (ChildEnded(child) || signalNumber == SIGHUP) return;
    SignalGroups(child, SIGHUP);
    ChildEnded(child);
}

InterruptsIgnored::InterruptsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInterrupt);
    sigaction(SIGQUIT, &ignore, &savedQuit);
}

InterruptsIgnored::~InterruptsIgnored() {
    sigaction(SIGINT, &savedInterrupt, nullptr);
    sigaction(SIGQUIT, &savedQuit, nullptr);
}

void ResetSignalsForChild() {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) sigaction(signalNumber, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace platform
