// The built editor on a pseudo-terminal, with this test as the terminal: the
// bytes it sends on entry and on every way out (the modes it sets and puts
// back, the user's cursor style), the start-up questions and what it does
// with the answers, or without them.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?1036s\x1b[?1036h";
constexpr std::string_view kQuestionsEnd = "\x1b[0m\x1b[c";  // the last of the start-up questions
constexpr std::string_view kTitle = "Press Any Key to Continue";
constexpr std::string_view kMainScreen = "Color";               // on the status line
constexpr std::string_view kAnswers = "\x1bP1$r4 q\x1b\\\x1b[?64;1;2;6;22c";  // steady underline; no 24-bit colour

// The bytes that put the terminal back, with the cursor style `style`.
std::string Leave(int style) {
    return "\x1b[0m\x1b[" + std::to_string(style) + " q\x1b[?25h\x1b[?1036r\x1b[?1049l";
}

size_t Count(std::string_view text, std::string_view part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

struct Options {
    std::string Term = "xterm-256color";
    std::string ColourTerm;                // empty: unset
    std::string Answers{kAnswers};         // sent when the questions have come; empty: none
    bool SeparateInput = false;            // standard input on a pseudo-terminal of its own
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
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            ioctl(outputSlave, TIOCSCTTY, 0);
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
            if (options.ColourTerm.empty()) unsetenv("COLORTERM");
            else setenv("COLORTERM", options.ColourTerm.c_str(), 1);
            unsetenv("TESSELA_COLORS");
            setenv("LANG", "C.UTF-8", 1);
            setenv("SHELL", "/bin/sh", 1);
            setenv("HOME", directory_.c_str(), 1);
            execl(TESSELA_BINARY, TESSELA_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(outputSlave);
        if (inputSlave != outputSlave) close(inputSlave);
    }

    ~EditorRun() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) close(output_);
        if (input_ >= 0 && input_ != output_) close(input_);
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    pid_t Pid() const { return pid_; }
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
        while (waitpid(pid_, &status, WNOHANG) == 0) {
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
    bool ended_ = false, questioned_ = false;
    std::string output;
    std::filesystem::path directory_;
    Clock::time_point questionsTime_{}, titleTime_{};
    static inline int runs_ = 0;
};

std::string Describe(int status) {
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

// Every way out, each with the terminal answering (the style is put back) and
// not answering (the terminal's default style, 0).
struct WayOut {
    const char* Name;
    int Signal;  // 0: the keys or the input's end below
    bool ByKeys;
    int ExpectedStatus;  // for the ways that are not signals
};

const WayOut WaysOut[] = {
    {"ALT-X, y, Enter", 0, true, 0},
    {"the terminal's input gone (status 1)", 0, false, 1},
    {"SIGTERM", SIGTERM, false, 0},   {"SIGHUP", SIGHUP, false, 0},     {"SIGINT", SIGINT, false, 0},
    {"SIGQUIT", SIGQUIT, false, 0},   {"SIGPIPE", SIGPIPE, false, 0},   {"SIGUSR1", SIGUSR1, false, 0},
    {"SIGUSR2", SIGUSR2, false, 0},   {"SIGALRM", SIGALRM, false, 0},   {"SIGVTALRM", SIGVTALRM, false, 0},
    {"SIGPROF", SIGPROF, false, 0},   {"SIGIO", SIGIO, false, 0},       {"SIGPWR", SIGPWR, false, 0},
    {"SIGXCPU", SIGXCPU, false, 0},   {"SIGSYS", SIGSYS, false, 0},     {"SIGSEGV", SIGSEGV, false, 0},
    {"SIGBUS", SIGBUS, false, 0},     {"SIGFPE", SIGFPE, false, 0},     {"SIGILL", SIGILL, false, 0},
    {"SIGABRT", SIGABRT, false, 0},   {"SIGTRAP", SIGTRAP, false, 0},
};

}  // namespace

TEST(TerminalModes, EveryWayOutPutsTheModesAndTheCursorStyleBack) {
    std::vector<std::pair<std::string, int>> ways;
    for (const WayOut& way : WaysOut) ways.emplace_back(way.Name, way.Signal);
    ways.emplace_back("SIGRTMIN+2", SIGRTMIN + 2);
    for (const auto& [name, signalNumber] : ways) {
        const WayOut* way = nullptr;
        for (const WayOut& w : WaysOut)
            if (name == w.Name) way = &w;
        for (const bool answering : {true, false}) {
            SCOPED_TRACE(name + (answering ? ", the terminal answering" : ", no answers"));
            Options options;
            options.SeparateInput = way != nullptr && way->Signal == 0 && !way->ByKeys;
            if (!answering) options.Answers.clear();
            EditorRun run(options);
            ASSERT_TRUE(run.PassTitle()) << run.Output();
            EXPECT_EQ(run.Output().substr(0, kEnter.size()), kEnter);
            if (signalNumber != 0) {
                kill(run.Pid(), signalNumber);
            } else if (way->ByKeys) {
                run.Send("\x1bx");
                ASSERT_TRUE(run.WaitFor("Exit Tessela (Y or N)?"));
                run.Send("y\r");
            } else {
                run.CloseInput();
            }
            const int status = run.WaitForEnd();
            if (signalNumber != 0) {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << Describe(status);
            } else {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == way->ExpectedStatus) << Describe(status);
            }
            const std::string leave = Leave(answering ? 4 : 0);
            const std::string& output = run.Output();
            ASSERT_GE(output.size(), leave.size());
            EXPECT_EQ(output.substr(output.size() - leave.size()), leave) << testing::PrintToString(output.substr(
                output.size() > 200 ? output.size() - 200 : 0));
            EXPECT_EQ(Count(output, kEnter), 1u);
            EXPECT_EQ(Count(output, "\x1b[?1036r"), 1u);
        }
    }
}

// ALT-Z hands the terminal to the shell in the user's own modes and takes it
// back afterwards with the editor's.
TEST(TerminalModes, TheShellGetsTheTerminalsOwnModesAndTheEditorTakesItsOwnBack) {
    EditorRun run(Options{});
    ASSERT_TRUE(run.PassTitle());
    run.Send("\x1bz");
    ASSERT_TRUE(run.WaitFor("to Return to"));
    const size_t handedOver = run.Output().size();
    EXPECT_EQ(Count(run.Output(), Leave(4)), 1u);
    EXPECT_LT(run.Output().find(Leave(4)), run.Output().find("to Return to"));
    run.Send("exit\r");
    ASSERT_TRUE(run.WaitFor(kEnter, 10000, 2)) << testing::PrintToString(run.Output().substr(handedOver));
    ASSERT_TRUE(run.WaitFor(kMainScreen, 10000, 2));
    run.Send("\x1bx");
    ASSERT_TRUE(run.WaitFor("Exit Tessela (Y or N)?"));
    run.Send("y\r");
    const int status = run.WaitForEnd();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Describe(status);
    EXPECT_EQ(Count(run.Output(), Leave(4)), 2u);
    EXPECT_EQ(run.Output().substr(run.Output().size() - Leave(4).size()), Leave(4));
}

// ALT-T shows the command inside the editor's own screen: the editor keeps the
// terminal and its modes throughout.
TEST(TerminalModes, ACommandRunsInsideTheEditorsModes) {
    EditorRun run(Options{});
    ASSERT_TRUE(run.PassTitle());
    run.Send("\x1bt");
    ASSERT_TRUE(run.WaitFor("(Y or N)"));
    run.Send("\r");
    ASSERT_TRUE(run.WaitFor("Enter DOS Command Below"));
    // Typed, shown in the field, then Enter: the command's output is the
    // second "ran-the-command".
    run.Send("echo ran-the-command");
    ASSERT_TRUE(run.WaitFor("ran-the-command"));
    run.Send("\r");
    ASSERT_TRUE(run.WaitFor("ran-the-command", 10000, 2));
    ASSERT_TRUE(run.WaitFor(kMainScreen, 10000, 2)) << testing::PrintToString(run.Output());
    EXPECT_EQ(Count(run.Output(), "\x1b[?1036r"), 0u);
    EXPECT_EQ(Count(run.Output(), "\x1b[?1049l"), 0u);
    run.Send("\x1bx");
    ASSERT_TRUE(run.WaitFor("Exit Tessela (Y or N)?"));
    run.Send("y\r");
    const int status = run.WaitForEnd();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Describe(status);
    EXPECT_EQ(Count(run.Output(), kEnter), 1u);
    EXPECT_EQ(run.Output().substr(run.Output().size() - Leave(4).size()), Leave(4));
}

// The questions come right after the modes; a terminal that answers nothing
// delays the title by the short wait only.
TEST(StartupQuestions, ATerminalThatDoesNotAnswerCostsOnlyTheShortWait) {
    Options options;
    options.Answers.clear();
    EditorRun run(options);
    ASSERT_TRUE(run.WaitFor(kTitle));
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(run.TitleTime() - run.QuestionsTime()).count();
    RecordProperty("title_after_questions_ms", static_cast<int>(waited));
    EXPECT_LT(waited, 500) << "the wait is 50 ms; 500 allows for a loaded machine";
    EXPECT_EQ(run.Output().find("\x1bP+q524742"), kEnter.size());
}

// What the answers decide: 24-bit colour from the colour read back (xterm over
// SSH, where COLORTERM is lost), also when it comes late; none inside GNU
// screen, which is not asked; keys typed with the answers are kept.
TEST(StartupQuestions, AnswersDecideTheColoursAndKeysTypedMeanwhileAreKept) {
    const std::string trueColour = "\x1bP1$r0;48:2::1:2:3m\x1b\\";
    const std::string attributes = "\x1b[?64;1;2;6;22c";
    struct Case {
        const char* Name;
        const char* Term;
        const char* ColourTerm;
        std::string Answers;
        bool Questions;      // the questions are sent
        bool TrueColour;     // the title in 24-bit colour
    };
    const Case cases[] = {
        {"xterm over SSH, answering", "xterm-256color", "", trueColour + attributes, true, true},
        {"xterm over SSH, the answer a 256-colour one", "xterm-256color", "", "\x1bP1$r0;48:5:16m\x1b\\" + attributes,
         true, false},
        {"RGB by XTGETTCAP", "xterm-256color", "", "\x1bP1+r524742\x1b\\" + attributes, true, true},
        {"a terminal saying nothing", "xterm-256color", "", attributes, true, false},
        {"COLORTERM", "xterm-256color", "truecolor", attributes, true, true},
        {"GNU screen in a true-colour terminal", "screen.xterm-256color", "truecolor", trueColour + attributes, false,
         false},
        {"the Linux console", "linux", "", trueColour + attributes, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Options options;
        options.Term = c.Term;
        options.ColourTerm = c.ColourTerm;
        options.Answers = c.Answers;
        EditorRun run(options);
        ASSERT_TRUE(run.WaitFor(kTitle));
        EXPECT_EQ(run.Output().find("\x1bP$q q") != std::string::npos, c.Questions);
        EXPECT_EQ(run.Output().find("38;2;255;255;255") != std::string::npos, c.TrueColour)
            << testing::PrintToString(run.Output().substr(0, 300));
    }

    // A late answer: the screen is drawn again in 24-bit colour.
    {
        Options options;
        options.Answers = attributes;
        EditorRun run(options);
        ASSERT_TRUE(run.WaitFor(kTitle));
        EXPECT_EQ(run.Output().find("38;2;"), std::string::npos);
        run.Send(trueColour);
        ASSERT_TRUE(run.WaitFor("38;2;255;255;255"));
        EXPECT_GT(run.Output().rfind("\x1b[2J"), run.Output().find(kTitle));
    }

    // A key typed before the answers are all in passes the title.
    {
        Options options;
        options.Answers = "\x1bP1$r2 q\x1b\\ " + attributes;
        EditorRun run(options);
        ASSERT_TRUE(run.WaitFor(kMainScreen)) << testing::PrintToString(run.Output());
        kill(run.Pid(), SIGTERM);
        run.WaitForEnd();
        EXPECT_EQ(run.Output().substr(run.Output().size() - Leave(2).size()), Leave(2));
    }
}
