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
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace pty {

struct ChildOptions {
    bool SeparateInput = false;   // standard input on a pseudo-terminal of its own
    // The program started as a shell starts a job: a process of its own leads
    // the session (as the user's login shell does) and stays until the
    // caller ends, and the program runs in a process group of its own in the
    // terminal's foreground, so that its end hangs nothing up.
    bool AsAJob = false;
    std::function<void()> Setup;  // run in the child just before the program: environment, directory
};

class Child {
public:
    // Starts argv (argv[0] a path) as the session leader on the new
    // pseudo-terminal, with the signals at their defaults, none blocked and
    // no core files. Started() says whether it came so far.
    Child(const std::vector<std::string>& argv, const ChildOptions& options = {}) {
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
        int report[2] = {-1, -1};  // the job's process id, then its wait status (AsAJob)
        if (options.AsAJob && pipe(report) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            ioctl(outputSlave, TIOCSCTTY, 0);
            if (options.AsAJob) LeadTheSession(report[1], outputSlave, {output_, input_});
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
            if (options.Setup) options.Setup();
            execv(arguments[0], arguments.data());
            _exit(127);
        }
        close(outputSlave);
        if (inputSlave != outputSlave) close(inputSlave);
        if (options.AsAJob) {
            close(report[1]);
            leader_ = pid_;
            report_ = report[0];
            if (read(report_, &pid_, sizeof pid_) != sizeof pid_) pid_ = -1;
        }
    }

    // A program still running is killed and waited for.
    ~Child() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            if (leader_ < 0) waitpid(pid_, nullptr, 0);
        }
        if (leader_ > 0) {
            kill(leader_, SIGKILL);
            waitpid(leader_, nullptr, 0);
            close(report_);
        }
        if (output_ >= 0) close(output_);
        if (input_ >= 0 && input_ != output_) close(input_);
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
        if (leader_ > 0) {
            pollfd wait{report_, POLLIN, 0};
            ended_ = poll(&wait, 1, 0) > 0 && read(report_, &status, sizeof status) == sizeof status;
        } else {
            ended_ = waitpid(pid_, &status, WNOHANG) == pid_;
        }
        return ended_;
    }

private:
    // In the child, the session's leader: starts the job (which returns from
    // here and goes on) in a group of its own in the terminal's foreground,
    // reports its process id and then its wait status, and stays.
    static void LeadTheSession(int report, int terminal, std::initializer_list<int> callersEnds) {
        const pid_t job = fork();
        if (job == 0) {
            setpgid(0, 0);
            close(report);
            return;
        }
        for (int end : callersEnds)
            if (end >= 0) close(end);
        setpgid(job, job);
        signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(terminal, job);
        [[maybe_unused]] ssize_t ignored = write(report, &job, sizeof job);
        int status = 0;
        waitpid(job, &status, 0);
        ignored = write(report, &status, sizeof status);
        for (;;) pause();
    }

    int output_ = -1, input_ = -1;
    pid_t pid_ = -1;
    pid_t leader_ = -1;  // the session's leader, when the program runs as a job
    int report_ = -1;    // from the leader: the job's process id and wait status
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
