// The built editor on a pseudo-terminal, with the test as the terminal: a
// run of it, the start-up questions answered, its output read back.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ptytest {


using Clock = std::chrono::steady_clock;

constexpr std::string_view kEnter =
    "\x1b[?1049h\x1b[?1036s\x1b[?1036h\x1b[?1000;1002;1003;1006s\x1b[?1002h\x1b[?1006h";
constexpr std::string_view kMouseOn = "\x1b[?1002h\x1b[?1006h";   // mouse reports, SGR form
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1002l";
constexpr std::string_view kQuestionsEnd = "\x1b[0m\x1b[c";  // the last of the start-up questions
constexpr std::string_view kTitle = "Press Any Key to Continue";
constexpr std::string_view kMainScreen = "Color";               // on the status line
constexpr std::string_view kAnswers = "\x1bP1$r4 q\x1b\\\x1b[?64;1;2;6;22c";  // steady underline; no 24-bit colour

constexpr std::string_view kMouseBack = "\x1b[?1000;1002;1003;1006r";  // the user's mouse modes back

// The bytes that put the terminal back, with the cursor style `style` (the
// mouse reports off first and the user's mouse modes back, when the editor
// had switched them on; the screen cleared before the main screen comes back,
// for terminals that have none).
inline std::string Leave(int style, bool mouse = true) {
    return "\x1b[0m\x1b[" + std::to_string(style) + " q\x1b[?25h" +
           (mouse ? std::string(kMouseOff) + std::string(kMouseBack) : "") + "\x1b[?1036r\x1b[H\x1b[2J\x1b[?1049l";
}

inline size_t Count(std::string_view text, std::string_view part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

struct Options {
    std::string Term = "xterm-256color";
    std::string ColorTerm;                // empty: unset
    std::string Answers{kAnswers};         // sent when the questions have come; empty: none
    bool SeparateInput = false;            // standard input on a pseudo-terminal of its own
    std::vector<std::string> Arguments;    // the editor's arguments
    std::vector<std::pair<std::string, std::string>> Environment;  // set last, over the defaults above
    // The editor started as a shell starts a job: a process of its own leads
    // the session (as the user's login shell does) and stays, and the editor
    // runs in a process group of its own in the terminal's foreground. Its
    // end then hangs nothing up.
    bool AsAJob = false;
};

// One run of the editor on a pseudo-terminal.
class EditorRun {
public:
    explicit EditorRun(const Options& options) : options_(options) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        int outputSlave = -1, inputSlave = -1;
        if (openpty(&output_, &outputSlave, nullptr, nullptr, &size) != 0) return;
        input_ = output_;
        if (options.SeparateInput && openpty(&input_, &inputSlave, nullptr, nullptr, &size) != 0) return;
        if (inputSlave < 0) inputSlave = outputSlave;
        directory_ = std::filesystem::temp_directory_path() / ("tessela-pty-" + std::to_string(getpid()) + "-" +
                                                               std::to_string(runs_++));
        std::filesystem::create_directories(directory_);
        int report[2] = {-1, -1};  // the job's process id, then its wait status (AsAJob)
        if (options.AsAJob && pipe(report) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            ioctl(outputSlave, TIOCSCTTY, 0);
            if (options.AsAJob) RunAsAJob(report[1], outputSlave, {output_, input_});
            dup2(inputSlave, 0);
            dup2(outputSlave, 1);
            dup2(outputSlave, 2);
            close(output_);  // the terminal's side is the test's alone: its input can end
            if (input_ != output_) close(input_);
            rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) signal(signalNumber, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            if (chdir(directory_.c_str()) != 0) _exit(126);
            setenv("TERM", options.Term.c_str(), 1);
            if (options.ColorTerm.empty()) unsetenv("COLORTERM");
            else setenv("COLORTERM", options.ColorTerm.c_str(), 1);
            unsetenv("TESSELA_COLORS");
            unsetenv("TESSELA_MOUSE");
            setenv("LANG", "C.UTF-8", 1);
            setenv("SHELL", "/bin/sh", 1);
            setenv("HOME", directory_.c_str(), 1);
            unsetenv("TESSELA_META");
            unsetenv("TMUX");
            unsetenv("STY");
            for (const auto& [name, value] : options.Environment) setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> arguments{const_cast<char*>(TESSELA_BINARY)};
            for (const std::string& argument : options.Arguments) arguments.push_back(const_cast<char*>(argument.c_str()));
            arguments.push_back(nullptr);
            execv(TESSELA_BINARY, arguments.data());
            _exit(127);
        }
        close(outputSlave);
        if (inputSlave != outputSlave) close(inputSlave);
        if (options.AsAJob) {
            close(report[1]);
            leader_ = pid_;
            report_ = report[0];
            pid_ = -1;
            if (read(report_, &pid_, sizeof pid_) != sizeof pid_) pid_ = -1;
        }
    }

    ~EditorRun() {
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
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    pid_t Pid() const { return pid_; }
    const std::filesystem::path& Directory() const { return directory_; }  // the editor's working directory
    const std::string& Output() const { return output; }

    // Reads until `part` has come `times` times in all, or the timeout;
    // answers the start-up questions on the way. False on the timeout.
    bool WaitFor(std::string_view part, int timeoutMs = 10000, size_t times = 1) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Count(output, part) < times) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0 || !ReadSome(static_cast<int>(left))) return false;
        }
        return true;
    }

    void Send(std::string_view bytes) {
        if (write(input_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) ADD_FAILURE() << "write";
    }

    // Reads until nothing has come for quietMs.
    void Settle(int quietMs) {
        for (;;) {
            const size_t before = output.size();
            if (!ReadSome(quietMs) || output.size() == before) return;
        }
    }

    // Passes the title and waits for the main screen.
    bool PassTitle() {
        if (!WaitFor(kTitle)) return false;
        Send(" ");
        return WaitFor(kMainScreen);
    }

    void CloseInput() {
        close(input_);
        input_ = -1;
    }

    // Waits for the program to end and reads what it wrote until then; its
    // wait status, or -1 when it does not end within the timeout.
    int WaitForEnd(int timeoutMs = 10000) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        int status = 0;
        while (!Ended(status)) {
            if (Clock::now() > end) return -1;
            ReadSome(20);
        }
        ended_ = true;
        while (ReadSome(0)) {
        }
        return status;
    }

    Clock::time_point QuestionsTime() const { return questionsTime_; }
    Clock::time_point TitleTime() const { return titleTime_; }

private:
    // The leader of a job's session: the job in a group of its own in the
    // foreground, its process id and then its wait status to `report`; the
    // leader stays until the test ends. The job returns and goes on.
    static void RunAsAJob(int report, int terminal, std::initializer_list<int> testsEnds) {
        const pid_t job = fork();
        if (job == 0) {
            setpgid(0, 0);
            close(report);
            return;
        }
        for (int end : testsEnds) close(end);
        setpgid(job, job);
        signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(terminal, job);
        [[maybe_unused]] ssize_t ignored = write(report, &job, sizeof job);
        int status = 0;
        waitpid(job, &status, 0);
        ignored = write(report, &status, sizeof status);
        for (;;) pause();
    }

    // Whether the editor has ended, and how.
    bool Ended(int& status) {
        if (leader_ < 0) return waitpid(pid_, &status, WNOHANG) != 0;
        pollfd wait{report_, POLLIN, 0};
        return poll(&wait, 1, 0) > 0 && read(report_, &status, sizeof status) == sizeof status;
    }

    // Reads what has come within timeoutMs; false when nothing can come.
    bool ReadSome(int timeoutMs) {
        pollfd wait{output_, POLLIN, 0};
        const int ready = poll(&wait, 1, timeoutMs);
        if (ready < 0) return errno == EINTR;
        if (ready == 0) return timeoutMs > 0;
        char buffer[4096];
        const ssize_t count = read(output_, buffer, sizeof buffer);
        if (count <= 0) return false;
        output.append(buffer, static_cast<size_t>(count));
        const auto now = Clock::now();
        if (!questioned_ && output.find(kQuestionsEnd) != std::string::npos) {
            questioned_ = true;
            questionsTime_ = now;
            if (!options_.Answers.empty()) Send(options_.Answers);
        }
        if (titleTime_ == Clock::time_point{} && output.find(kTitle) != std::string::npos) titleTime_ = now;
        return true;
    }

    Options options_;
    int output_ = -1, input_ = -1;
    pid_t pid_ = -1;
    pid_t leader_ = -1;  // the session's leader, when the editor runs as a job
    int report_ = -1;    // from the leader: the editor's process id and wait status
    bool ended_ = false, questioned_ = false;
    std::string output;
    std::filesystem::path directory_;
    Clock::time_point questionsTime_{}, titleTime_{};
    static inline int runs_ = 0;
};

inline std::string Describe(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

}  // namespace ptytest
