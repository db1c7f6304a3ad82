// The user's shell, run on the terminal the editor was started from. It gets
// a process group of its own and the terminal's foreground, as a shell gives
// a job: Ctrl-C and Ctrl-Z typed in it reach the shell's group only.
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/child_process.h"
#include "platform/child_signals.h"

namespace platform {
namespace {

// Makes the group the terminal's foreground. A process outside the
// foreground gets SIGTTOU for this unless it blocks it. Async-signal-safe.
void GiveTerminalTo(pid_t group) {
    sigset_t block, saved;
    sigemptyset(&block);
    sigaddset(&block, SIGTTOU);
    sigprocmask(SIG_BLOCK, &block, &saved);
    tcsetpgrp(STDIN_FILENO, group);
    sigprocmask(SIG_SETMASK, &saved, nullptr);
}

// Waits until the shell has ended. A shell that is stopped (there is no one
// to bring it back) is given the terminal again and continued.
void WaitForShell(pid_t shell, bool ownsTerminal) {
    for (;;) {
        int status = 0;
        const pid_t result = waitpid(shell, &status, WUNTRACED);
        if (result < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (WIFSTOPPED(status)) {
            if (ownsTerminal) GiveTerminalTo(shell);
            kill(-shell, SIGCONT);
            continue;
        }
        return;
    }
}

}  // namespace

void RunShell() {
    const char* fromEnvironment = std::getenv("SHELL");
    std::string shell = fromEnvironment != nullptr && fromEnvironment[0] != '\0' ? fromEnvironment : "/bin/sh";
    std::string fallback = "/bin/sh";
    char* shellArguments[] = {shell.data(), nullptr};
    char* fallbackArguments[] = {fallback.data(), nullptr};
    // Only an editor in the terminal's foreground can hand the foreground on.
    const bool ownsTerminal = isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();

    InterruptsIgnored whileWaiting;
    const pid_t child = fork();
    if (child < 0) return;  // not reported: the editor carries on
    if (child == 0) {
        setpgid(0, 0);
        if (ownsTerminal) GiveTerminalTo(getpid());
        ResetSignalsForChild();
        execv(shellArguments[0], shellArguments);
        execv(fallbackArguments[0], fallbackArguments);  // a SHELL that cannot be run
        _exit(127);
    }
    setpgid(child, child);  // in both processes: whichever runs first
    HandSignalsTo(child);
    if (ownsTerminal) GiveTerminalTo(child);
    WaitForShell(child, ownsTerminal);
    HandSignalsTo(0);
    if (ownsTerminal) GiveTerminalTo(getpgrp());
}

}  // namespace platform
