// What every command that keeps the editor's state puts back: started from
// colours that no command uses for itself (text 0x1E, clear 0x17), the
// cursor at (5, 7) in insert mode (the block cursor), each command's keys
// run through the main loop; afterwards the cursor, its shape and both
// colours are as before, and the drawing too where the command leaves it.
#include <filesystem>

#include "core/kept_state.h"
#include "editor/main_loop.h"
#include "core/read_key.h"
#include "platform/memory.h"
#include "screen/video.h"
#include "unit/dos/dos_test_support.h"

using namespace editing;

namespace {

constexpr int kTextColor = 0x1E;
constexpr int kClearColor = 0x17;
constexpr int kRow = 5, kColumn = 7;

// A fresh editor with the drawing filled on rows 0-23 and, with twoPages, a
// second page after it (page 1 current); then the colours, the cursor and
// insert mode set.
void Prepare(bool twoPages) {
    RunKeys(twoPages ? Script(Key::AltE, "a", Key::CtrlPgUp) : std::vector<KeyCode>{});
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 80; ++column) platform::DisplayMemory.Cells[row][column] = PatternCell(row, column);
    Editor.TextColor = kTextColor;
    Editor.ClearColor = kClearColor;
    Editor.CursorRow = kRow;
    Editor.CursorColumn = kColumn;
    RunFromHere({Key::Ins});  // insert mode: the block cursor
    ASSERT_EQ(Editor.CursorStartLine, 0);
}

class KeptStateTest : public DosTest {};

TEST_F(KeptStateTest, EveryCommandPutsBackTheCursorItsShapeAndBothColors) {
    WriteFile("pic.bbs", "@0C@picture\r\n");
    WriteFile("shell", "#!/bin/sh\nexit 0\n", true);
    setenv("SHELL", (Directory() / "shell").c_str(), 1);
    const std::vector<KeyCode> markOneCell = Script(Key::AltB, Key::Space, Key::Space);
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        bool drawingBack;  // the display's rows 0-23 as before
        int row = kRow, column = kColumn;  // where the command leaves the cursor
        bool twoPages = false;
        bool noPageMemory = false;  // a page image cannot be had
    };
    const Case cases[] = {
        {"ALT-S, Esc", Script(Key::AltS, Key::Esc), true},
        {"ALT-S, a new file", Script(Key::AltS, "new.bbs", Key::Enter), true},
        {"ALT-S over a file, no", Script(Key::AltS, "pic.bbs", Key::Enter, "n", Key::Enter), true},
        {"ALT-S, a failed open", Script(Key::AltS, "none/x.bbs", Key::Enter, Key::Space), true},
        {"Save Block", Then(markOneCell, Script("s", "block.bbs", Key::Enter)), true},
        {"ALT-L, Esc", Script(Key::AltL, Key::Esc), true},
        {"ALT-L, a load", Script(Key::AltL, "pic.bbs", Key::Enter), false},
        {"ALT-L, not found", Script(Key::AltL, "nothing", Key::Enter, Key::Space), true},
        {"ALT-K, no", Script(Key::AltK, "pic.bbs", Key::Enter, "n", Key::Enter), true},
        {"ALT-K, yes", Script(Key::AltK, "new.bbs", Key::Enter, "y", Key::Enter), true},
        {"ALT-T, yes and a command", Script(Key::AltT, Key::Enter, "true", Key::Enter), true},
        {"ALT-T, no: the cursor goes home", Script(Key::AltT, "n", Key::Enter, Key::Enter), false, 0, 0},
        {"ALT-Z", Script(Key::AltZ), true},
        {"ALT-X, no", Script(Key::AltX, "n", Key::Enter), true},
        {"ALT-O, a directory", Script(Key::AltO, ".", Key::Enter), true},
        {"ALT-O, no such directory", Script(Key::AltO, "nowhere", Key::Enter, Key::Space), true},
        {"ALT-C on one page: the page is cleared", Script(Key::AltC), false, 0, 0},
        {"ALT-C on two pages, current only", Script(Key::AltC, Key::Enter), false, 0, 0, true},
        {"ALT-B, Esc at the first corner", Script(Key::AltB, Key::Esc), true},
        {"ALT-B, the menu left with Esc", Then(markOneCell, Script(Key::Esc)), true},
        {"ALT-B, Paint", Then(markOneCell, Script("p", Key::Esc)), false},
        {"ALT-B, Delete", Then(markOneCell, Script("d")), false},
        {"ALT-B, Copy", Then(markOneCell, Script("c", Key::Right, Key::Enter)), false},
        {"ALT-P, the clipboard empty", Script(Key::AltP, Key::Space), true},
        {"ALT-E, Esc", Script(Key::AltE, Key::Esc), true, kRow, kColumn, true},
        {"ALT-E, add without memory", Script(Key::AltE, "a", Key::Space), true, kRow, kColumn, false, true},
        {"ALT-H", Script(Key::AltH, Key::Space), true},
        {"ALT-W, Esc", Script(Key::AltW, Key::Esc), true},
        {"ALT-W, a macro", Script(Key::AltW, Key::Enter), false},
        {"ALT-A, Esc", Script(Key::AltA, Key::Esc), true},
        {"ALT-D, Esc", Script(Key::AltD, Key::Esc), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(c.twoPages);
        const ScreenImage before = Snapshot();
        if (c.noPageMemory) platform::AllocationFailureHook = [](size_t bytes) { return bytes == sizeof(ScreenImage); };
        RunFromHere(c.keys);
        platform::AllocationFailureHook = nullptr;
        EXPECT_EQ(headless::KeysLeft(), 0u);
        EXPECT_EQ(Editor.TextColor, kTextColor);
        EXPECT_EQ(Editor.ClearColor, kClearColor);
        EXPECT_EQ(Editor.CursorRow, c.row);
        EXPECT_EQ(Editor.CursorColumn, c.column);
        EXPECT_EQ(platform::HardwareCursor.Row, c.row);
        EXPECT_EQ(platform::HardwareCursor.Column, c.column);
        EXPECT_EQ(Editor.CursorStartLine, 0);
        EXPECT_EQ(Editor.CursorEndLine, 7);
        EXPECT_EQ(platform::HardwareCursor.StartLine, 0);
        EXPECT_EQ(platform::HardwareCursor.EndLine, 7);
        EXPECT_EQ(Editor.InsertMode, -1);
        EXPECT_EQ(FirstDifference(before, 0, 23).empty(), c.drawingBack);
    }
}

// The guard itself: whatever the command changed comes back when it
// returns; a command can say where the cursor is to go instead; while an
// exception passes nothing is put back.
TEST_F(KeptStateTest, TheGuardPutsBackOnReturnOnly) {
    RunKeys({});
    Editor.TextColor = kTextColor;
    Editor.ClearColor = kClearColor;
    Editor.CursorRow = kRow;
    Editor.CursorColumn = kColumn;
    const auto scribble = [] {
        UsePromptColors();
        Editor.CursorRow = 24;
        Editor.CursorColumn = 3;
        Editor.CursorStartLine = 2;
        Editor.CursorEndLine = 3;
        SetCursor(24, 3);
        HideCursor();
    };
    {
        const KeptState kept;
        scribble();
        EXPECT_EQ(Editor.TextColor, 15);
        EXPECT_EQ(Editor.ClearColor, 15);
    }
    EXPECT_EQ(Editor.TextColor, kTextColor);
    EXPECT_EQ(Editor.ClearColor, kClearColor);
    EXPECT_EQ(Editor.CursorRow, kRow);
    EXPECT_EQ(Editor.CursorColumn, kColumn);
    EXPECT_EQ(platform::HardwareCursor.Row, kRow);
    EXPECT_EQ(platform::HardwareCursor.Column, kColumn);
    EXPECT_EQ(platform::HardwareCursor.StartLine, 6);
    EXPECT_EQ(platform::HardwareCursor.EndLine, 7);

    {
        KeptState kept;
        scribble();
        kept.CursorRow = 0;
        kept.CursorColumn = 0;
    }
    EXPECT_EQ(Editor.CursorRow, 0);
    EXPECT_EQ(platform::HardwareCursor.Column, 0);
    EXPECT_EQ(Editor.TextColor, kTextColor);

    struct Stop {};
    try {
        const KeptState kept;
        scribble();
        throw Stop{};
    } catch (const Stop&) {
    }
    EXPECT_EQ(Editor.TextColor, 15);
    EXPECT_EQ(Editor.CursorRow, 24);
    EXPECT_EQ(platform::HardwareCursor.StartLine, 32);
}

}  // namespace
