// The built editor on a pseudo-terminal, with the test as the terminal: a
// run of it, the start-up questions answered, its output read back.
#pragma once

#include <poll.h>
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

#include "pty_child.h"

namespace ptytest {


using Clock = std::chrono::steady_clock;

constexpr std::string_view kEnter =
    "\x1b[22;0t\x1b[?1049h\x1b[?1036s\x1b[?1036h\x1b[?1000;1002;1003;1006s\x1b[?1002h\x1b[?1006h";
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
           (mouse ? std::string(kMouseOff) + std::string(kMouseBack) : "") + "\x1b[?1036r\x1b[H\x1b[2J\x1b[?1049l\x1b[23;0t";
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
    // Under a stand-in for a job-control shell: a session leader that runs
    // the editor as the foreground job in a process group of its own (so
    // that its stop signals are not discarded) and reports its stops and
    // continues (JobEvent). Pid() is then the editor's. The stand-in stays
    // when the editor ends, as a login shell does, so that the end hangs up
    // nothing; WaitForEnd gives the editor's own wait status.
    bool UnderShell = false;
    std::vector<std::pair<std::string, std::string>> Environment;  // set last, over the defaults below
};

// One run of the editor on a pseudo-terminal.
class EditorRun {
public:
    explicit EditorRun(const Options& options)
        : options_(options), jobs_(options.UnderShell), child_(Arguments(options), ChildOptions(options, directory_.Path, jobs_)) {
        if (options.UnderShell) editor_ = jobs_.EditorPid();
    }

    // Under a shell the editor goes first: the shell's end does not end it.
    ~EditorRun() {
        int status = 0;
        if (editor_ > 0 && !jobs_.Ended(status)) kill(editor_, SIGKILL);
    }

    pid_t Pid() const { return options_.UnderShell ? editor_ : child_.Pid(); }

    // Under a shell: the next report of the job, 'T' for a stop and 'C' for
    // a continue, or 0 when none came within timeoutMs.
    char JobEvent(int timeoutMs) { return jobs_.Next(timeoutMs); }
    const std::filesystem::path& Directory() const { return directory_.Path; }  // the editor's working directory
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
        if (!child_.Send(bytes)) ADD_FAILURE() << "write";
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

    void CloseInput() { child_.CloseInput(); }

    // Waits for the program to end and reads what it wrote until then; its
    // wait status, or -1 when it does not end within the timeout.
    int WaitForEnd(int timeoutMs = 10000) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        int status = 0;
        while (!(options_.UnderShell ? jobs_.Ended(status) : child_.Ended(status))) {
            if (Clock::now() > end) return -1;
            ReadSome(20);
        }
        while (ReadSome(0)) {
        }
        return status;
    }

    Clock::time_point QuestionsTime() const { return questionsTime_; }
    Clock::time_point TitleTime() const { return titleTime_; }

private:
    // Reads what has come within timeoutMs; false when nothing can come.
    bool ReadSome(int timeoutMs) {
        const long count = child_.Read(output, timeoutMs);
        if (count < 0) return false;
        if (count == 0) return timeoutMs > 0;
        const auto now = Clock::now();
        if (!questioned_ && output.find(kQuestionsEnd) != std::string::npos) {
            questioned_ = true;
            questionsTime_ = now;
            if (!options_.Answers.empty()) Send(options_.Answers);
        }
        if (titleTime_ == Clock::time_point{} && output.find(kTitle) != std::string::npos) titleTime_ = now;
        return true;
    }

    // The editor's command line: the program and the test's arguments.
    static std::vector<std::string> Arguments(const Options& options) {
        std::vector<std::string> arguments{TESSELA_BINARY};
        arguments.insert(arguments.end(), options.Arguments.begin(), options.Arguments.end());
        return arguments;
    }

    // The run's own directory, made before the editor starts and removed
    // after it has been ended.
    struct RunDirectory {
        std::filesystem::path Path = std::filesystem::temp_directory_path() /
                                     ("tessela-pty-" + std::to_string(getpid()) + "-" + std::to_string(runs_++));
        RunDirectory() { std::filesystem::create_directories(Path); }
        ~RunDirectory() {
            std::error_code ignored;
            std::filesystem::remove_all(Path, ignored);
        }
    };

    // The reports of the stand-in shell: the editor's pid, then a byte for
    // each stop and continue.
    class JobReports {
    public:
        explicit JobReports(bool wanted) {
            if (wanted && pipe(pipe_) != 0) pipe_[0] = pipe_[1] = -1;
        }
        ~JobReports() {
            for (int fd : pipe_)
                if (fd >= 0) close(fd);
        }
        JobReports(const JobReports&) = delete;
        JobReports& operator=(const JobReports&) = delete;

        // In the child, the session leader: starts the editor as its
        // foreground job and reports on it until it ends. Returns only in
        // the editor's process.
        void RunShell() const {
            const pid_t editor = fork();
            if (editor == 0) {
                close(pipe_[0]);
                close(pipe_[1]);
                setpgid(0, 0);
                signal(SIGTTOU, SIG_IGN);
                tcsetpgrp(0, getpid());
                signal(SIGTTOU, SIG_DFL);
                return;  // on to the exec
            }
            setpgid(editor, editor);
            if (write(pipe_[1], &editor, sizeof editor) < 0) _exit(125);
            for (;;) {
                int status = 0;
                if (waitpid(editor, &status, WUNTRACED | WCONTINUED) < 0) _exit(0);
                const char event = WIFSTOPPED(status) ? 'T' : WIFCONTINUED(status) ? 'C' : 'E';
                if (write(pipe_[1], &event, 1) < 0) _exit(125);
                if (event != 'E') continue;
                // The editor has ended: its status, and the shell stays.
                if (write(pipe_[1], &status, sizeof status) < 0) _exit(125);
                for (;;) pause();
            }
        }

        // Whether the editor has ended ('E' among the reports), with its
        // wait status.
        bool Ended(int& status) {
            if (ended_) return true;
            for (char event = Next(0); event != 0; event = Next(0)) {
                if (event != 'E') continue;
                ended_ = read(pipe_[0], &status, sizeof status) == static_cast<ssize_t>(sizeof status);
                return ended_;
            }
            return false;
        }

        // In the test, once the child is started.
        pid_t EditorPid() {
            close(pipe_[1]);
            pipe_[1] = -1;
            pid_t editor = -1;
            if (read(pipe_[0], &editor, sizeof editor) != static_cast<ssize_t>(sizeof editor)) return -1;
            return editor;
        }

        char Next(int timeoutMs) {
            pollfd wait{pipe_[0], POLLIN, 0};
            char event = 0;
            if (poll(&wait, 1, timeoutMs) != 1 || read(pipe_[0], &event, 1) != 1) return 0;
            return event;
        }

    private:
        int pipe_[2] = {-1, -1};
        bool ended_ = false;
    };

    // The child starts in the run's own directory, which is its home too,
    // with the terminal's names and none of the editor's own settings.
    static pty::ChildOptions ChildOptions(const Options& options, const std::filesystem::path& directory,
                                          const JobReports& jobs) {
        pty::ChildOptions child;
        child.SeparateInput = options.SeparateInput;
        child.Setup = [options, directory, &jobs] {
            if (options.UnderShell) jobs.RunShell();
            if (chdir(directory.c_str()) != 0) _exit(126);
            setenv("TERM", options.Term.c_str(), 1);
            if (options.ColorTerm.empty()) unsetenv("COLORTERM");
            else setenv("COLORTERM", options.ColorTerm.c_str(), 1);
            unsetenv("TESSELA_COLORS");
            unsetenv("TESSELA_MOUSE");
            setenv("LANG", "C.UTF-8", 1);
            setenv("SHELL", "/bin/sh", 1);
            setenv("HOME", directory.c_str(), 1);
            unsetenv("TESSELA_META");
            unsetenv("TMUX");
            unsetenv("STY");
            for (const auto& [name, value] : options.Environment) setenv(name.c_str(), value.c_str(), 1);
        };
        return child;
    }

    Options options_;
    RunDirectory directory_;  // before the child: it outlives it
    JobReports jobs_;         // before the child: its pipe is the child's
    pty::Child child_;
    pid_t editor_ = -1;       // under a shell: the editor's pid
    bool questioned_ = false;
    std::string output;
    Clock::time_point questionsTime_{}, titleTime_{};
    static inline int runs_ = 0;
};

inline std::string Describe(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

}  // namespace ptytest
