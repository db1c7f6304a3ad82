// One command line run through /bin/sh -c in a pseudo-terminal of 80 x 25.
// The command sees a terminal of its own: its output lands in the display
// memory through the command screen, and what the user types is passed to it
// byte for byte, so Ctrl-C reaches the command through the pseudo-terminal's
// own signal keys and never the editor. The line is the only text the editor
// ever hands to a shell.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/child_signals.h"
#include "platform/command_screen.h"
#include "platform/display.h"

extern char** environ;

namespace platform {
namespace {

constexpr int kTickMs = 100;  // how often the command is looked at when its end cannot be waited for
constexpr size_t kMostPerRound = 65536;  // output taken between two looks at the keys

// The pseudo-terminal's two ends: the master stays with the editor, the
// slave becomes the command's terminal.
struct PseudoTerminal {
    int Master = -1;
    int Slave = -1;
};

bool OpenPseudoTerminal(PseudoTerminal& terminal) {
    terminal.Master = posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal.Master < 0) return false;
    fcntl(terminal.Master, F_SETFD, FD_CLOEXEC);
    char name[128];
    if (grantpt(terminal.Master) != 0 || unlockpt(terminal.Master) != 0 ||
        ptsname_r(terminal.Master, name, sizeof name) != 0 ||
        (terminal.Slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC)) < 0) {
        close(terminal.Master);
        return false;
    }
    winsize size{};
    size.ws_row = kScreenRows;
    size.ws_col = kScreenColumns;
    ioctl(terminal.Slave, TIOCSWINSZ, &size);
    termios modes{};
    if (tcgetattr(terminal.Slave, &modes) == 0) {
        // No suspend key: a stopped command would leave the editor waiting
        // for it with nobody to continue it.
        modes.c_cc[VSUSP] = _POSIX_VDISABLE;
        tcsetattr(terminal.Slave, TCSANOW, &modes);
    }
    return true;
}

// The editor's environment for the command, with TERM naming what the
// pseudo-terminal understands; LINES and COLUMNS would contradict its size.
std::vector<std::string> CommandEnvironment() {
    std::vector<std::string> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("TERM=", 0) == 0 || variable.rfind("LINES=", 0) == 0 ||
            variable.rfind("COLUMNS=", 0) == 0)
            continue;
        variables.push_back(variable);
    }
    variables.push_back("TERM=xterm-256color");
    return variables;
}

void WriteToCommand(const char* bytes, size_t length, void* target) {
    const int master = *static_cast<int*>(target);
    while (length > 0) {
        const ssize_t written = write(master, bytes, length);
        if (written > 0) {
            bytes += written;
            length -= static_cast<size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // a command that takes no more input loses the rest
        }
    }
}

// Takes what the command has written so far (up to a round's worth). False
// once the terminal has no writer left.
bool TakeOutput(int master, CommandScreen& screen) {
    char buffer[4096];
    size_t taken = 0;
    while (taken < kMostPerRound) {
        const ssize_t count = read(master, buffer, sizeof buffer);
        if (count > 0) {
            screen.Feed(buffer, static_cast<size_t>(count));
            taken += static_cast<size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;  // EIO: every slave descriptor is closed
    }
    return true;
}

// While the command runs, SIGCHLD is held back from the editor and read
// from a descriptor instead, which the wait for keys and output also waits
// on: the editor wakes when the command ends or stops, and not otherwise.
class ChildEvents {
public:
    ChildEvents() {
        sigset_t child;
        sigemptyset(&child);
        sigaddset(&child, SIGCHLD);
        if (sigprocmask(SIG_BLOCK, &child, &saved_) != 0) return;
        blocked_ = true;
        descriptor_ = signalfd(-1, &child, SFD_NONBLOCK | SFD_CLOEXEC);
    }
    ~ChildEvents() {
        if (descriptor_ >= 0) close(descriptor_);
        if (blocked_) sigprocmask(SIG_SETMASK, &saved_, nullptr);
    }
    ChildEvents(const ChildEvents&) = delete;
    ChildEvents& operator=(const ChildEvents&) = delete;

    // -1 when there is none (the wait then looks every kTickMs).
    int Descriptor() const { return descriptor_; }
    // Takes the signals that came; waitpid then says what happened.
    void Drain() const {
        signalfd_siginfo info;
        while (descriptor_ >= 0 && read(descriptor_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        }
    }

private:
    sigset_t saved_{};
    bool blocked_ = false;
    int descriptor_ = -1;
};

void ShowCommandScreen(const CommandScreen& screen, const HardwareCursorState& shape) {
    screen.CopyTo(DisplayMemory);
    WrittenDisplayRows = kAllDisplayRows;
    bool visible = true;
    screen.Cursor(HardwareCursor.Row, HardwareCursor.Column, visible);
    HardwareCursor.StartLine = visible ? shape.StartLine : 32;
    HardwareCursor.EndLine = shape.EndLine;
    UpdateDisplay();
}

}  // namespace

void RunCommandLine(const std::string& commandLine) {
    // Failures to start are not reported: the editor carries on.
    PseudoTerminal terminal;
    CommandScreen screen(DisplayMemory, kStatusRow, 0, WriteToCommand, &terminal.Master);
    if (!screen.Ready() || !OpenPseudoTerminal(terminal)) return;

    std::string shell = "/bin/sh", option = "-c", line = commandLine;
    char* arguments[] = {shell.data(), option.data(), line.data(), nullptr};
    std::vector<std::string> variables = CommandEnvironment();
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);

    // The child says it has reached exec by closing this pipe's writing end
    // (close-on-exec): from then on, keys typed reach a command with its
    // terminal and signals in place.
    int started[2];
    if (pipe2(started, O_CLOEXEC) != 0) {
        close(terminal.Master);
        close(terminal.Slave);
        return;
    }

    const HardwareCursorState shape = HardwareCursor;
    InterruptsIgnored whileWaiting;
    const ChildEvents childEvents;  // before the fork: no end of the child is missed
    const pid_t child = fork();
    if (child == 0) {
        close(started[0]);
        setsid();
        ioctl(terminal.Slave, TIOCSCTTY, 0);
        dup2(terminal.Slave, STDIN_FILENO);
        dup2(terminal.Slave, STDOUT_FILENO);
        dup2(terminal.Slave, STDERR_FILENO);
        ResetSignalsForChild();
        execve(arguments[0], arguments, environment.data());
        _exit(127);
    }
    close(terminal.Slave);
    close(started[1]);
    HandSignalsTo(child > 0 ? child : 0);
    if (child < 0) {
        close(started[0]);
        close(terminal.Master);
        return;
    }
    char ignored;
    while (read(started[0], &ignored, 1) < 0 && errno == EINTR) {
    }
    close(started[0]);
    fcntl(terminal.Master, F_SETFL, fcntl(terminal.Master, F_GETFL) | O_NONBLOCK);

    bool ended = false, hungUp = false;
    PauseMouse(true);
    while (!ended) {
        const int events = childEvents.Descriptor();
        const std::string typed = WaitForTypedBytes(hungUp ? -1 : terminal.Master, events, events >= 0 ? -1 : kTickMs);
        childEvents.Drain();
        if (!typed.empty()) WriteToCommand(typed.data(), typed.size(), &terminal.Master);
        if (!hungUp) hungUp = !TakeOutput(terminal.Master, screen);
        int status = 0;
        pid_t result;
        while ((result = waitpid(child, &status, WNOHANG | WUNTRACED)) < 0 && errno == EINTR) {
        }
        if (result == child && WIFSTOPPED(status)) {
            // Stopped (there is no suspend key, but a signal can do it): no one
            // else can continue it, and the editor waits for it to end.
            kill(-child, SIGCONT);
            result = 0;
        }
        ended = result == child || result < 0;
        if (ended && !hungUp) TakeOutput(terminal.Master, screen);  // what it wrote just before it ended
        ShowCommandScreen(screen, shape);
    }
    HandSignalsTo(0);
    PauseMouse(false);
    close(terminal.Master);
    HardwareCursor.StartLine = shape.StartLine;
    HardwareCursor.EndLine = shape.EndLine;
}

}  // namespace platform
