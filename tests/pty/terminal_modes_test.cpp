// The built editor on a pseudo-terminal, with this test as the terminal: the
// bytes it sends on entry and on every way out (the modes it sets and puts
// back, the user's cursor style), the start-up questions and what it does
// with the answers, or without them.
#include <fstream>

#include "editor_run.h"

namespace {

using namespace ptytest;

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
            EXPECT_EQ(output.find("\x1b]4;"), std::string::npos) << "the palette is left alone unless asked for";
            EXPECT_EQ(output.find("\x1b]104"), std::string::npos);
            // The window title: the drawing's, the user's own kept and put back.
            EXPECT_NE(output.find("\x1b]2;(unnamed) - Tessela\x1b\\"), std::string::npos);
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
    // The mouse is the terminal's while the command runs: its reports are off
    // before the command's output and on again after it.
    const std::string& shown = run.Output();
    const size_t off = shown.find(kMouseOff), ran = shown.rfind("ran-the-command");
    ASSERT_NE(off, std::string::npos);
    EXPECT_LT(off, ran);
    EXPECT_GT(shown.rfind(kMouseOn), ran);
    EXPECT_EQ(Count(shown, kMouseOn), 2u);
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
TEST(StartupQuestions, AnswersDecideTheColorsAndKeysTypedMeanwhileAreKept) {
    const std::string trueColor = "\x1bP1$r0;48:2::1:2:3m\x1b\\";
    const std::string attributes = "\x1b[?64;1;2;6;22c";
    struct Case {
        const char* Name;
        const char* Term;
        const char* ColorTerm;
        std::string Answers;
        bool Questions;      // the questions are sent
        bool TrueColor;     // the title in 24-bit colour
    };
    const Case cases[] = {
        {"xterm over SSH, answering", "xterm-256color", "", trueColor + attributes, true, true},
        {"xterm over SSH, the answer a 256-colour one", "xterm-256color", "", "\x1bP1$r0;48:5:16m\x1b\\" + attributes,
         true, false},
        {"RGB by XTGETTCAP", "xterm-256color", "", "\x1bP1+r524742\x1b\\" + attributes, true, true},
        {"a terminal saying nothing", "xterm-256color", "", attributes, true, false},
        {"COLORTERM", "xterm-256color", "truecolor", attributes, true, true},
        {"GNU screen in a true-colour terminal", "screen.xterm-256color", "truecolor", trueColor + attributes, false,
         false},
        {"the Linux console", "linux", "", trueColor + attributes, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Options options;
        options.Term = c.Term;
        options.ColorTerm = c.ColorTerm;
        options.Answers = c.Answers;
        EditorRun run(options);
        ASSERT_TRUE(run.WaitFor(kTitle));
        EXPECT_EQ(run.Output().find("\x1bP$q q") != std::string::npos, c.Questions);
        EXPECT_EQ(run.Output().find("38;2;255;255;255") != std::string::npos, c.TrueColor)
            << testing::PrintToString(run.Output().substr(0, 300));
    }

    // A late answer: the screen is drawn again in 24-bit colour.
    {
        Options options;
        options.Answers = attributes;
        EditorRun run(options);
        ASSERT_TRUE(run.WaitFor(kTitle));
        EXPECT_EQ(run.Output().find("38;2;"), std::string::npos);
        run.Send(trueColor);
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

// --no-mouse: the reports are never switched on, so never off either; the
// other modes are as always.
TEST(TerminalModes, NoMouseLeavesTheMouseReportsAlone) {
    Options options;
    options.Arguments = {"--no-mouse"};
    EditorRun run(options);
    ASSERT_TRUE(run.PassTitle()) << run.Output();
    kill(run.Pid(), SIGTERM);
    run.WaitForEnd();
    const std::string& output = run.Output();
    EXPECT_EQ(Count(output, kMouseOn), 0u);
    EXPECT_EQ(Count(output, kMouseOff), 0u);
    EXPECT_EQ(Count(output, "\x1b[?1036s\x1b[?1036h"), 1u);
    EXPECT_EQ(output.substr(output.size() - Leave(4, false).size()), Leave(4, false));
}

// The opt-in VGA palette mode: the 16 palette entries set on entry, drawn with
// 16-colour codes, reset on every way out and for the shell.
TEST(VgaPalette, SetOnEntryAndResetOnEveryWayOut) {
    const std::string reset = "\x1b]104\x1b\\";
    const std::string leave = "\x1b[0m\x1b[4 q\x1b[?25h" + reset + std::string(kMouseOff) + std::string(kMouseBack) +
                              "\x1b[?1036r\x1b[H\x1b[2J\x1b[?1049l\x1b[23;0t";
    for (const int signalNumber : {0, SIGTERM, SIGSEGV}) {
        SCOPED_TRACE(signalNumber);
        Options options;
        options.ColorTerm = "truecolor";
        options.Arguments = {"--colors", "palette"};
        EditorRun run(options);
        ASSERT_TRUE(run.PassTitle());
        const std::string& output = run.Output();
        EXPECT_EQ(output.find(std::string(kEnter) + "\x1b]4;0;rgb:00/00/00\x1b\\"), 0u);
        EXPECT_EQ(Count(output, "\x1b]4;"), 16u);
        for (const char* entry : {"\x1b]4;1;rgb:aa/00/00\x1b\\", "\x1b]4;4;rgb:00/00/aa\x1b\\",
                                  "\x1b]4;3;rgb:aa/55/00\x1b\\", "\x1b]4;14;rgb:55/ff/ff\x1b\\"})
            EXPECT_NE(output.find(entry), std::string::npos) << testing::PrintToString(std::string(entry));
        EXPECT_EQ(output.find("38;2;"), std::string::npos) << "16-colour codes despite COLORTERM";
        EXPECT_NE(output.find("\x1b[0;97;40m"), std::string::npos);
        if (signalNumber == 0) {
            // The shell gets the terminal's own palette back, the editor its own again afterwards.
            run.Send("\x1bz");
            ASSERT_TRUE(run.WaitFor("to Return to"));
            EXPECT_EQ(Count(run.Output(), leave), 1u);
            run.Send("exit\r");
            ASSERT_TRUE(run.WaitFor(kMainScreen, 10000, 2));
            EXPECT_EQ(Count(run.Output(), "\x1b]4;"), 32u);
            run.Send("\x1bx");
            ASSERT_TRUE(run.WaitFor("Exit Tessela (Y or N)?"));
            run.Send("y\r");
        } else {
            kill(run.Pid(), signalNumber);
        }
        run.WaitForEnd();
        ASSERT_GE(run.Output().size(), leave.size());
        EXPECT_EQ(run.Output().substr(run.Output().size() - leave.size()), leave);
    }
}

// --colors takes its four values only; the rest is a file name as before.
TEST(VgaPalette, ColorsOptionTakesSixteenTwentyFourTwoFiftySixOrPalette) {
    for (const char* value : {"8", "truecolor", "", "255"}) {
        SCOPED_TRACE(value);
        Options options;
        options.Arguments = {"--colors", value};
        EditorRun run(options);
        const int status = run.WaitForEnd();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << Describe(status);
        EXPECT_NE(run.Output().find("--colors takes 16, 24, 256 or palette"), std::string::npos) << run.Output();
        EXPECT_EQ(run.Output().find("\x1b[?1049h"), std::string::npos);
    }
    Options options;
    options.Arguments = {"--colors", "16"};
    options.ColorTerm = "truecolor";
    EditorRun run(options);
    ASSERT_TRUE(run.WaitFor(kTitle));
    EXPECT_EQ(run.Output().find("38;2;"), std::string::npos);
    EXPECT_EQ(run.Output().find("\x1b]4;"), std::string::npos);
}

// A burst of SIGTSTP (a user's repeated Ctrl-Z reaching the job, a script)
// stops the editor once: after the shell continues it, it stays running and
// takes keys, burst after burst.
TEST(JobControl, ABurstOfStopSignalsStopsTheEditorOnce) {
    Options options;
    options.UnderShell = true;
    EditorRun run(options);
    ASSERT_GT(run.Pid(), 0);
    ASSERT_TRUE(run.PassTitle()) << run.Output();
    for (int burst = 0; burst < 8; ++burst) {
        SCOPED_TRACE("burst " + std::to_string(burst));
        for (int i = 0; i < 40; ++i) kill(run.Pid(), SIGTSTP);
        ASSERT_EQ(run.JobEvent(5000), 'T');
        run.Settle(50);
        kill(run.Pid(), SIGCONT);
        ASSERT_EQ(run.JobEvent(5000), 'C');
        EXPECT_EQ(run.JobEvent(300), 0) << "stopped again after the continue";
        if (HasFailure()) return;
        const std::string typed(1, static_cast<char>('a' + burst));
        const size_t seen = Count(run.Output(), typed);
        run.Send(typed);
        ASSERT_TRUE(run.WaitFor(typed, 5000, seen + 1)) << "no key taken after the continue";
    }
}

// The window title follows the drawing: "* NAME - Tessela" once it has
// unsaved changes, "NAME - Tessela" again after a save; the Linux console
// takes no title, so it gets none and no title stack.
TEST(TerminalModes, TheWindowTitleShowsUnsavedWorkWhereTheTerminalTakesATitle) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tessela-title-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    { std::ofstream(folder / "art.bbs") << "@1E@saved\r\n"; }
    Options options;
    options.Arguments = {(folder / "art.bbs").string()};
    EditorRun run(options);
    ASSERT_TRUE(run.PassTitle());
    ASSERT_TRUE(run.WaitFor("\x1b]2;art.bbs - Tessela\x1b\\"));
    run.Send("x");
    ASSERT_TRUE(run.WaitFor("\x1b]2;* art.bbs - Tessela\x1b\\"));
    run.Send("\x1bs\r");
    ASSERT_TRUE(run.WaitFor("OverWrite"));
    run.Send("y\r");
    ASSERT_TRUE(run.WaitFor("\x1b]2;art.bbs - Tessela\x1b\\", 10000, 2));
    run.Send("\x1bxy\r");
    EXPECT_EQ(run.WaitForEnd(), 0);
    EXPECT_EQ(run.Output().substr(run.Output().size() - 7), "\x1b[23;0t");
    std::filesystem::remove_all(folder);

    Options console;
    console.Term = "linux";
    console.Answers.clear();
    EditorRun onConsole(console);
    ASSERT_TRUE(onConsole.PassTitle());
    onConsole.Send("x");
    onConsole.Settle(200);
    onConsole.Send("\x1bxy\r");
    onConsole.WaitForEnd();
    EXPECT_EQ(onConsole.Output().find("\x1b]2;"), std::string::npos);
    EXPECT_EQ(onConsole.Output().find("\x1b[22;0t"), std::string::npos);
    EXPECT_EQ(onConsole.Output().find("\x1b[23;0t"), std::string::npos);
}
