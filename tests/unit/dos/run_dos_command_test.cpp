// ALT-T: one command line run in a terminal of its own whose screen is the
// display. With Y the drawing comes back afterwards; with N the output stays.
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "unit/dos/dos_test_support.h"

using namespace editing;

namespace {

// ALT-T answered N (the proposed Y rubbed out), then the command line.
std::vector<KeyCode> KeepOutput(const char* line) {
    return Then(Drawing(), Script(Key::AltT, Key::Backspace, "n", Key::Enter, line, Key::Enter));
}

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

class RunDosCommandTest : public DosTest {};

TEST_F(RunDosCommandTest, TheTwoPrompts) {
    RunKeys(Then(Drawing(), Script(Key::AltT)));
    EXPECT_EQ(RowText(24), std::string("Save and Restore Current Screen (Y or N) Y") + std::string(38, ' '));
    EXPECT_EQ(AttrAt(24, 0), 14);
    EXPECT_EQ(AttrAt(24, 41), 0x0F);
    EXPECT_EQ(RowText(23, 79, 1), "z");  // row 23 is still the drawing's
    EXPECT_EQ(platform::HardwareCursor.Row, 24);
    EXPECT_EQ(platform::HardwareCursor.Column, 42);

    RunKeys(Then(Drawing(), Script(Key::AltT, Key::Enter, "ls")));
    EXPECT_EQ(RowText(23), std::string("Enter DOS Command Below") + std::string(57, ' '));
    EXPECT_EQ(AttrAt(23, 0), 14);
    EXPECT_EQ(AttrAt(23, 79), 0x0F);
    EXPECT_EQ(RowText(24), "ls" + std::string(78, ' '));
    EXPECT_EQ(AttrAt(24, 0), 15);
    EXPECT_EQ(AttrAt(24, 79), 0x0F);
}

TEST_F(RunDosCommandTest, YesBringsTheDrawingCursorAndStatusLineBack) {
    RunKeys(Drawing());
    const ScreenImage before = Snapshot();
    struct Case {
        const char* name;
        std::vector<KeyCode> answer;
        const char* line;
    };
    const Case cases[] = {
        {"Enter on the proposed Y", Script(Key::Enter), "echo ran > ran; ls -l /; printf 'a\\nb\\nc\\n'"},
        {"Esc on the proposed Y", Script(Key::Esc), "echo ran > ran; printf '\\033[2J\\033[41mred'"},
        {"y typed", Script(Key::Backspace, "y", Key::Enter), "echo ran > ran; seq 1 100"},
        {"a failing command", Script(Key::Enter), "echo ran > ran; no-such-command-here; exit 3"},
        {"a hidden cursor", Script(Key::Enter), "echo ran > ran; printf '\\033[?25l'"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("ran");
        const headless::RunResult result =
            RunKeys(Then(Drawing(), Then(Then(Script(Key::AltT), c.answer), Script(c.line, Key::Enter))));
        EXPECT_FALSE(result.Exited) << c.name;
        EXPECT_TRUE(Exists("ran")) << c.name;
        ExpectDrawingBack(before, c.name);
        EXPECT_EQ(platform::HardwareCursor.StartLine, 6) << c.name;
    }
}

TEST_F(RunDosCommandTest, NoKeepsTheOutputInTheDrawing) {
    RunKeys(Drawing());
    const ScreenImage before = Snapshot();
    RunKeys(KeepOutput("printf 'one\\ntwo\\n'"));
    // The output starts on row 24, where the line was typed, and scrolls the
    // drawing up as a terminal scrolls.
    EXPECT_EQ(Trimmed(RowText(22)), "one");
    EXPECT_EQ(Trimmed(RowText(23)), "two");
    EXPECT_EQ(AttrAt(23, 0), 7);
    EXPECT_EQ(RowText(21), std::string("Enter DOS Command Below") + std::string(57, ' '));
    EXPECT_EQ(AttrAt(21, 0), 14);
    for (int row = 0; row <= 19; ++row)
        for (int column = 0; column < 80; ++column)
            ASSERT_TRUE(Same(CellAt(row, column), before.Cells[row + 3][column])) << row << "," << column;
    EXPECT_EQ(RowText(24, 0, 19), "(01,01) Color Text ");  // the status line drawn again
    EXPECT_EQ(Editor.CursorRow, 0);
    EXPECT_EQ(Editor.CursorColumn, 0);
    EXPECT_EQ(platform::HardwareCursor.Row, 0);
    EXPECT_EQ(platform::HardwareCursor.Column, 0);
    EXPECT_EQ(Editor.TextColor, 15);
    EXPECT_EQ(Editor.ClearColor, 7);
}

TEST_F(RunDosCommandTest, NoWithAnEmptyCommandLeavesThePromptInTheDrawing) {
    // The proposed Y rubbed out first, or replaced by the typed letter.
    for (const std::vector<KeyCode>& no : {Script(Key::Backspace, "N"), Script("N"), Script("n")}) {
        SCOPED_TRACE(::testing::PrintToString(no));
        RunKeys(Drawing());
        const ScreenImage before = Snapshot();
        RunKeys(Then(Drawing(), Then(Then(Script(Key::AltT), no), Script(Key::Enter, Key::Enter, "Q"))));
        EXPECT_EQ(RowText(23), std::string("Enter DOS Command Below") + std::string(57, ' '));
        EXPECT_EQ(AttrAt(23, 0), 14);
        EXPECT_EQ(AttrAt(23, 79), 0x0F);
        EXPECT_EQ(FirstDifference(before, 1, 22), "");
        EXPECT_EQ(RowText(0, 0, 4), "Qbc ");  // typing goes on at (0, 0)
        EXPECT_EQ(Editor.CursorRow, 0);
        EXPECT_EQ(Editor.CursorColumn, 1);
    }
}

TEST_F(RunDosCommandTest, ColorsAndCharactersBecomeCells) {
    WriteFile("colours",
              "\x1b[31mR\x1b[1;32mG\x1b[0;44mB\x1b[38;5;196mX\x1b[38;2;0;0;170mY\x1b[5mK\x1b[0m"
              "\x1b[7mV\x1b[0m\u2500\u00e9\u263a\u4e2d.\x1b]0;title\x07\n");
    RunKeys(KeepOutput("cat colours"));
    EXPECT_EQ(Trimmed(RowText(23)), "RGBXYKV\xC4\x82\x01? .");
    struct Expected {
        int column, attribute;
    };
    const Expected cells[] = {
        {0, 0x04},   // red
        {1, 0x0A},   // bold green: the bright one
        {2, 0x17},   // default on blue
        {3, 0x14},   // a red of the 256 on blue: the nearest is red
        {4, 0x11},   // RGB dark blue on blue
        {5, 0x91},   // blinking
        {6, 0x70},   // reversed default
        {7, 0x07},   // box drawing, e acute, smiley in the default colour
        {10, 0x07},  // a double-width character: "?" and a blank
        {12, 0x07},
    };
    for (const Expected& e : cells) EXPECT_EQ(AttrAt(23, e.column), e.attribute) << e.column;
    EXPECT_EQ(CharAt(23, 11), ' ');
    EXPECT_EQ(CharAt(23, 12), '.');
}

TEST_F(RunDosCommandTest, AFailingCommandIsNotReported) {
    const headless::RunResult result = RunKeys(Then(KeepOutput("no-such-command-here"), Script("Q")));
    EXPECT_FALSE(result.Exited);
    EXPECT_NE(RowText(23).find("not found"), std::string::npos) << RowText(23);
    EXPECT_EQ(CharAt(0, 0), 'Q');
}

TEST_F(RunDosCommandTest, TheCommandHasATerminalOfItsOwn) {
    RunKeys(KeepOutput("echo $TERM $(stty size) $(tty)"));
    EXPECT_EQ(RowText(23, 0, 30), "xterm-256color 25 80 /dev/pts/");
}

TEST_F(RunDosCommandTest, TypedKeysGoToTheCommand) {
    headless::SetChildInput("drawn\r");
    RunKeys(KeepOutput("read answer; echo \"got $answer\""));
    EXPECT_EQ(Trimmed(RowText(22)), "drawn");  // the terminal's echo
    EXPECT_EQ(Trimmed(RowText(23)), "got drawn");
}

TEST_F(RunDosCommandTest, CtrlCStopsTheCommandNotTheEditor) {
    headless::SetChildInput("\x03");
    const auto start = std::chrono::steady_clock::now();
    const headless::RunResult result = RunKeys(Then(KeepOutput("sleep 100; echo slept > slept"), Script("Q")));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_FALSE(result.Exited);
    EXPECT_FALSE(Exists("slept"));
    EXPECT_EQ(CharAt(0, 0), 'Q');
}

// A command that stops itself has nobody to continue it but the editor,
// which waits for it to end.
TEST_F(RunDosCommandTest, AStoppedCommandIsContinued) {
    const auto start = std::chrono::steady_clock::now();
    const headless::RunResult result =
        RunKeys(Then(KeepOutput("kill -STOP $$; echo continued > continued"), Script("Q")));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_FALSE(result.Exited);
    EXPECT_TRUE(Exists("continued"));
    EXPECT_EQ(CharAt(0, 0), 'Q');
}

TEST_F(RunDosCommandTest, InterruptsDoNotReachTheEditorWhileItWaits) {
    struct sigaction before {};
    sigaction(SIGINT, nullptr, &before);
    // An interrupt sent to the editor itself, then one to the command's shell,
    // which has the default handling and ends of it.
    RunKeys(KeepOutput("kill -INT $PPID; echo alive; kill -INT $$; echo survived"));
    EXPECT_EQ(Trimmed(RowText(23)), "alive");
    struct sigaction after {};
    sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(RunDosCommandTest, WithoutMemoryForItsScreenTheCommandDoesNotRun) {
    RunKeys(Drawing());
    const ScreenImage before = Snapshot();
    platform::AllocationFailureHook = [](size_t) { return true; };
    headless::SetKeys(Script(Key::Enter, "echo ran > ran", Key::Enter));
    Press({Key::AltT});
    platform::AllocationFailureHook = nullptr;
    EXPECT_FALSE(Exists("ran"));
    EXPECT_EQ(FirstDifference(before, 0, 23), "");
    EXPECT_EQ(Editor.CursorRow, 1);
    EXPECT_EQ(Editor.CursorColumn, 1);
}

}  // namespace
