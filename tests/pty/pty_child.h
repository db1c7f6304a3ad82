// A program on a pseudo-terminal of its own (80x25), the caller as its
// terminal: started, written to, read from, resized and ended. The
// pseudo-terminal tests and the bench's terminal figures both drive the
// programs they run through it.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pty {

struct ChildOptions {
    bool SeparateInput = false;   // standard input on a pseudo-terminal of its own
    std::function<void()> Setup;  // run in the child just before the program: environment, directory
    // The program's state directory (XDG_STATE_HOME: its recovery files);
    // empty: a fresh one of its own, removed with the Child.
    std::string StateHome;
};

class Child {
public:
    // Starts argv (argv[0] a path) as the session leader on the new
    // pseudo-terminal, with the signals at their defaults, none blocked and
    // no core files. Started() says whether it came so far.
    Child(const std::vector<std::string>& argv, const ChildOptions& options = {}) {
        stateHome_ = options.StateHome;
        if (stateHome_.empty()) {
            char pattern[] = "/tmp/tessela-pty-state-XXXXXX";
            if (mkdtemp(pattern) != nullptr) stateHome_ = ownStateHome_ = pattern;
        }
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        int outputSlave = -1, inputSlave = -1;
        if (openpty(&output_, &outputSlave, nullptr, nullptr, &size) != 0) return;
        input_ = output_;
        if (options.SeparateInput && openpty(&input_, &inputSlave, nullptr, nullptr, &size) != 0) return;
        if (inputSlave < 0) inputSlave = outputSlave;
        std::vector<char*> arguments;
        for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            ioctl(outputSlave, TIOCSCTTY, 0);
            dup2(inputSlave, 0);
            dup2(outputSlave, 1);
            dup2(outputSlave, 2);
            close(output_);  // the terminal's side is the caller's alone: its input can end
            if (input_ != output_) close(input_);
            rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) signal(signalNumber, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            if (!stateHome_.empty()) setenv("XDG_STATE_HOME", stateHome_.c_str(), 1);
            if (options.Setup) options.Setup();
            execv(arguments[0], arguments.data());
            _exit(127);
        }
        close(outputSlave);
        if (inputSlave != outputSlave) close(inputSlave);
    }

    // A program still running is killed and waited for.
    ~Child() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) close(output_);
        if (input_ >= 0 && input_ != output_) close(input_);
        if (!ownStateHome_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(ownStateHome_, ignored);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    // Writes the bytes as typed; false when not all of them went.
    bool Send(std::string_view bytes) {
        return write(input_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    // Whether output waits to be read, or comes within timeoutMs.
    bool Readable(int timeoutMs) {
        pollfd wait{output_, POLLIN, 0};
        return poll(&wait, 1, timeoutMs) > 0;
    }

    // Waits up to timeoutMs for output and appends what came (one read) to
    // into: the number of bytes, 0 when nothing came in the time (or a signal
    // cut the wait short), -1 when nothing can come any more.
    long Read(std::string& into, int timeoutMs) {
        pollfd wait{output_, POLLIN, 0};
        const int ready = poll(&wait, 1, timeoutMs);
        if (ready < 0) return errno == EINTR ? 0 : -1;
        if (ready == 0) return 0;
        char buffer[65536];
        const ssize_t count = read(output_, buffer, sizeof buffer);
        if (count <= 0) return -1;
        into.append(buffer, static_cast<size_t>(count));
        return count;
    }

    // Gives the pseudo-terminal another size (the program gets SIGWINCH).
    void Resize(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ioctl(output_, TIOCSWINSZ, &size);
    }

    // Closes the program's input when it has a pseudo-terminal of its own
    // (SeparateInput): it reads the end of its terminal.
    void CloseInput() {
        if (input_ < 0 || input_ == output_) return;
        close(input_);
        input_ = -1;
    }

    // Whether the program has ended, with its wait status; once it has, it
    // is not killed at the end.
    bool Ended(int& status) {
        if (ended_) return true;
        ended_ = waitpid(pid_, &status, WNOHANG) == pid_;
        return ended_;
    }

private:
    int output_ = -1, input_ = -1;
    std::string stateHome_;     // the program's XDG_STATE_HOME
    std::string ownStateHome_;  // the same when made for it (removed at the end)
    pid_t pid_ = -1;
    bool ended_ = false;
};

// The write calls a process has made so far (syscw of /proc/PID/io), or -1.
inline long WriteCalls(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "syscw:") return value;
    return -1;
}

}  // namespace pty
