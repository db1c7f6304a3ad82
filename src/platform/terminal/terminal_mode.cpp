// The terminal's modes and the signals that concern them. Sequences sent here:
//
//   ESC [ ? 1049 h   on entry: save the cursor, switch to the alternate screen
//   ESC [ 0 m        on the way out: colours and attributes reset
//   ESC [ 0 SP q     on the way out: the cursor in the terminal's own style
//   ESC [ ? 25 h     on the way out: the cursor visible
//   ESC [ ? 1049 l   on the way out: back to the main screen and its cursor
//
// Raw mode: no echo, no line editing, no signals from keys (Ctrl-C, Ctrl-Z and
// Ctrl-\ arrive as the keys 3, 26 and 28, as on the PC), no flow control, no
// translation of input or output, reads of one byte or more.
//
// The terminal is put back on every way out: the normal exit and the exit with
// status 1 (ExitProcess, and exit() from anywhere through atexit); SIGTERM,
// SIGHUP, SIGQUIT, SIGINT, SIGPIPE and the fatal signals (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ), which then take
// their default action so that the program dies of the same signal; the new
// file of a save in progress is removed first. SIGTSTP
// puts the terminal back before the program stops; SIGCONT takes it again.
#include "platform/terminal/terminal_mode.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/output_file.h"

namespace platform::terminal {
namespace {

constexpr char kEnterSequence[] = "\x1b[?1049h";
constexpr char kLeaveSequence[] = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";

termios savedMode;                    // the terminal's modes before the program took it
volatile sig_atomic_t haveSavedMode = 0;
volatile sig_atomic_t inTerminalMode = 0;
int wakeUpPipe[2] = {-1, -1};

constexpr int kDeadlySignals[] = {SIGTERM, SIGHUP,  SIGQUIT, SIGINT,  SIGPIPE, SIGSEGV, SIGBUS,
                                  SIGFPE,  SIGILL,  SIGABRT, SIGTRAP, SIGSYS,  SIGXCPU, SIGXFSZ};

void WakeUp() {
    if (wakeUpPipe[1] < 0) return;
    const char byte = 0;
    [[maybe_unused]] ssize_t ignored = write(wakeUpPipe[1], &byte, 1);  // a full pipe is awake already
}

// Async-signal-safe: write() and tcsetattr() only.
void PutTerminalBack() {
    if (!inTerminalMode) return;
    inTerminalMode = 0;
    WriteAll(kLeaveSequence, sizeof kLeaveSequence - 1);
    if (haveSavedMode) tcsetattr(STDIN_FILENO, TCSADRAIN, &savedMode);
}

void OnDeadlySignal(int signalNumber) {
    const int savedErrno = errno;
    RemovePendingOutputFile();  // a save cut short leaves no new file behind
    PutTerminalBack();
    // The handler was installed with SA_RESETHAND and SA_NODEFER: the signal
    // has its default action again and is not blocked, so this ends the
    // program as the signal would have.
    raise(signalNumber);
    errno = savedErrno;
}

void OnStop(int) {
    const int savedErrno = errno;
    const bool wasInMode = inTerminalMode;
    PutTerminalBack();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);  // stops here until continued (SA_NODEFER: not blocked)
    struct sigaction action {};
    action.sa_handler = OnStop;
    action.sa_flags = SA_NODEFER | SA_RESTART;
    sigaction(SIGTSTP, &action, nullptr);
    if (wasInMode) ContinuePending = 1;
    WakeUp();
    errno = savedErrno;
}

void OnContinue(int) {
    const int savedErrno = errno;
    if (inTerminalMode) ContinuePending = 1;  // stopped without SIGTSTP: the modes may be lost
    WakeUp();
    errno = savedErrno;
}

void OnResize(int) {
    const int savedErrno = errno;
    ResizePending = 1;
    WakeUp();
    errno = savedErrno;
}

void IgnoreSignal(int) {}

void Install(int signalNumber, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
}

void InstallJobSignals() {
    Install(SIGINT, OnDeadlySignal, SA_RESETHAND | SA_NODEFER);
    Install(SIGQUIT, OnDeadlySignal, SA_RESETHAND | SA_NODEFER);
    Install(SIGTSTP, OnStop, SA_NODEFER | SA_RESTART);
}

void AtExit() { PutTerminalBack(); }

bool signalsInstalled = false;

void InstallSignals() {
    if (signalsInstalled) return;
    signalsInstalled = true;
    if (pipe(wakeUpPipe) == 0) {
        for (int fd : wakeUpPipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    for (int signalNumber : kDeadlySignals) Install(signalNumber, OnDeadlySignal, SA_RESETHAND | SA_NODEFER);
    InstallJobSignals();
    Install(SIGCONT, OnContinue, SA_RESTART);
    Install(SIGWINCH, OnResize, SA_RESTART);
    std::atexit(AtExit);
}

}  // namespace

volatile sig_atomic_t ResizePending = 0;
volatile sig_atomic_t ContinuePending = 0;

void WriteAll(const char* bytes, size_t length) {
    while (length > 0) {
        const ssize_t written = write(STDOUT_FILENO, bytes, length);
        if (written > 0) {
            bytes += written;
            length -= static_cast<size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd out{STDOUT_FILENO, POLLOUT, 0};
            if (poll(&out, 1, 1000) <= 0) return;  // a terminal that takes nothing for a second is gone
        } else {
            return;  // the terminal has gone (EIO, EPIPE): nothing more to show
        }
    }
}

void EnterTerminalMode() {
    InstallSignals();
    if (!haveSavedMode) {
        if (tcgetattr(STDIN_FILENO, &savedMode) != 0) return;
        haveSavedMode = 1;
    }
    termios raw = savedMode;
    raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~OPOST;
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSAFLUSH: keys typed before the editor (or while a child ran) are dropped.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    if (!inTerminalMode) WriteAll(kEnterSequence, sizeof kEnterSequence - 1);
    inTerminalMode = 1;
}

void LeaveTerminalMode() { PutTerminalBack(); }

bool InTerminalMode() { return inTerminalMode != 0; }

int WakeUpDescriptor() { return wakeUpPipe[0]; }

void DrainWakeUps() {
    if (wakeUpPipe[0] < 0) return;
    char buffer[64];
    while (read(wakeUpPipe[0], buffer, sizeof buffer) > 0) {
    }
}

void HoldJobSignals() {
    // A handler that does nothing, not SIG_IGN: handlers fall back to the
    // default in a program started with exec, so the child still gets Ctrl-C.
    Install(SIGINT, IgnoreSignal, SA_RESTART);
    Install(SIGQUIT, IgnoreSignal, SA_RESTART);
    Install(SIGTSTP, IgnoreSignal, SA_RESTART);
}

void ReleaseJobSignals() { InstallJobSignals(); }

}  // namespace platform::terminal
