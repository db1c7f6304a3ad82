#include "block_test_support.h"
#include "unit/files/files_test_support.h"

using namespace blocktest;

class SaveBlockTest : public FilesTest {};

// S saves the marked block, free of the highlight and the menu, as a screen
// file of the block's rows; then row 24 and the cursor are as before.
TEST_F(SaveBlockTest, WritesTheBlockAsItIsDrawn) {
    Start();
    Draw(2, 5, "Hello", 0x1F);
    Draw(3, 5, "World", 0x4E);
    Draw(2, 11, "outside", 0x1F);
    Draw(4, 5, "below", 0x1F);
    MoveCursor(2, 5);
    const ScreenImage before = Snapshot();
    Press(Mark(2, 5, 3, 9) + Script("s", "BLOCK.BBS", Key::Enter));
    EXPECT_EQ(ReadFile("BLOCK.BBS"), "@1F@Hello\r\n@4E@World\r\n");
    EXPECT_EQ(CellsChanged(before), 0);
    EXPECT_EQ(Editor.CursorRow, 2);
    EXPECT_EQ(Editor.CursorColumn, 5);

    // From the one-line menu the same.
    Start();
    Draw(2, 5, "Hello", 0x1F);
    Draw(3, 5, "World", 0x4E);
    MoveCursor(2, 5);
    FailAllocationsOf(850);
    Press(Mark(2, 5, 3, 9) + Script("S", "ONELINE.BBS", Key::Enter));
    platform::AllocationFailureHook = nullptr;
    EXPECT_EQ(ReadFile("ONELINE.BBS"), "@1F@Hello\r\n@4E@World\r\n");
}

// Esc in the name field saves nothing, whatever was typed, with or without a
// proposed name.
TEST_F(SaveBlockTest, EscInTheNameFieldSavesNothing) {
    WriteFile("old.bbs", "@0E@Old\r\n");
    const struct {
        const char* what;
        bool proposed;
        std::vector<KeyCode> keys;
    } cases[] = {
        {"a typed name", false, Script("ABC", Key::Esc)},
        {"a name typed over the proposed one", true, Script("ABC", Key::Esc)},
        {"the proposed name opened with LF", true, Script(Key::CtrlEnter, "x", Key::Esc)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        if (c.proposed) std::strcpy(Editor.FileName, "old.bbs");
        Draw(2, 5, "Hello", 0x1F);
        MoveCursor(2, 5);
        const ScreenImage before = Snapshot();
        Press(Mark(2, 5, 2, 9) + Script("s") + c.keys);
        EXPECT_EQ(Entries(), std::vector<std::string>{"old.bbs"});
        EXPECT_EQ(ReadFile("old.bbs"), "@0E@Old\r\n");
        EXPECT_EQ(CellsChanged(before), 0);
    }
}
