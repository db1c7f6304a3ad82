#include "block_test_support.h"

using namespace blocktest;

namespace {

// Over the pattern: cut (top, left)-(bottom, right), then put the cursor at
// (row, column), clear the drawing in `blank` and press the keys.
void CutThen(int top, int left, int bottom, int right, int row, int column, const std::vector<KeyCode>& keys) {
    Start();
    DrawPattern();
    MoveCursor(top, left);
    Press(Mark(top, left, bottom, right) + std::vector<KeyCode>{'x'});
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 80; ++c) platform::DisplayMemory.Cells[r][c] = Cell{'.', 0x02};
    MoveCursor(row, column);
    Press(keys);
}

}  // namespace

TEST(CutToClipboard, KeepsTheCellsAndLeavesTheBlock) {
    Start();
    DrawPattern();
    MoveCursor(3, 4);
    const ScreenImage before = Snapshot();
    Press(Mark(3, 4, 5, 8) + std::vector<KeyCode>{'X'});
    EXPECT_EQ(CellsChanged(before), 0);  // menu and highlight gone, nothing cleared
    ASSERT_NE(Clipboard.Cells, nullptr);
    EXPECT_EQ(Clipboard.Rows, 3);
    EXPECT_EQ(Clipboard.Columns, 5);
    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE(SameCell(Clipboard.Cells[i], PatternCell(3 + i / 5, 4 + i % 5))) << i;  // no highlight

    // A second cut replaces the first.
    MoveCursor(10, 70);
    Press(Mark(10, 70, 10, 79) + std::vector<KeyCode>{'x'});
    ASSERT_NE(Clipboard.Cells, nullptr);
    EXPECT_EQ(Clipboard.Rows, 1);
    EXPECT_EQ(Clipboard.Columns, 10);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(SameCell(Clipboard.Cells[i], PatternCell(10, 70 + i))) << i;
}

TEST(CutToClipboard, NoMemoryLeavesTheClipboardEmpty) {
    ScreenImage before;
    auto run = [&](const std::vector<KeyCode>& after) {
        Start();
        DrawPattern();
        Press(Mark(0, 0, 1, 1) + std::vector<KeyCode>{'x'});  // something to lose
        EXPECT_NE(Clipboard.Cells, nullptr);
        MoveCursor(3, 4);
        before = Snapshot();
        FailAllocationsOf(3 * 5 * 2);
        Press(Mark(3, 4, 5, 8) + std::vector<KeyCode>{'x'} + after);
        platform::AllocationFailureHook = nullptr;
    };
    run({});
    EXPECT_EQ(Clipboard.Cells, nullptr);
    EXPECT_EQ(RowText(24), "Unable to Allocate Clipboard Buffer" + std::string(45, ' '));
    EXPECT_EQ(AttrAt(24, 0), 12);
    EXPECT_EQ(AttrAt(24, 34), 12);
    EXPECT_EQ(AttrAt(24, 35), 7);
    EXPECT_EQ(CellsChanged(before, 0, 0, 23, 79), 0);  // the display is already restored
    run({'q'});
    EXPECT_EQ(CellsChanged(before), 0);
    // A later ALT-P finds it empty.
    run({'q', Key::AltP});
    EXPECT_EQ(RowText(24, 0, 18), "Clipboard is Empty");
}

// ALT-P at the cursor, clipped to rows 0-23 and columns 0-79; the cursor
// stays, and the clipboard can be pasted again.
TEST(PasteClipboard, ClippedToTheDrawingSurface) {
    struct Case {
        const char* What;
        int Top, Left, Bottom, Right;  // the block cut
        int Row, Column;               // where it is pasted
    } cases[] = {
        {"whole", 0, 0, 9, 19, 5, 30},
        {"10 rows at row 20", 0, 0, 9, 19, 20, 30},
        {"20 columns at column 75", 0, 0, 9, 19, 5, 75},
        {"both at the corner", 0, 0, 9, 19, 23, 79},
        {"one cell", 7, 7, 7, 7, 0, 0},
        {"the whole surface over itself shifted", 0, 0, 23, 79, 1, 1},
    };
    for (const Case& c : cases) {
        CutThen(c.Top, c.Left, c.Bottom, c.Right, c.Row, c.Column, {Key::AltP});
        const int rows = c.Bottom - c.Top + 1;
        const int columns = c.Right - c.Left + 1;
        for (int row = 0; row < 24; ++row)
            for (int column = 0; column < 80; ++column) {
                const bool pasted = row >= c.Row && row < c.Row + rows && column >= c.Column && column < c.Column + columns;
                const Cell want = pasted ? PatternCell(c.Top + row - c.Row, c.Left + column - c.Column) : Cell{'.', 0x02};
                ASSERT_TRUE(SameCell(CellAt(row, column), want)) << c.What << " at " << row << "," << column;
            }
        EXPECT_EQ(RowText(24, 8, 6), "Color ") << c.What;  // the status line untouched
        EXPECT_EQ(Editor.CursorRow, c.Row) << c.What;
        EXPECT_EQ(Editor.CursorColumn, c.Column) << c.What;
        EXPECT_EQ(platform::HardwareCursor.Row, c.Row) << c.What;
        EXPECT_EQ(platform::HardwareCursor.Column, c.Column) << c.What;
        EXPECT_EQ(Editor.CurrentPage->Buffer->Cells[c.Row][c.Column].Character, PatternCell(c.Row, c.Column).Character)
            << "the page image is left alone: " << c.What;
    }
}

TEST(PasteClipboard, TwiceAtDifferentPlaces) {
    CutThen(2, 2, 3, 4, 10, 10, {Key::AltP, Key::Down, Key::Down, Key::Down, Key::Right, Key::AltP});
    for (int i = 0; i < 6; ++i) {
        const Cell want = PatternCell(2 + i / 3, 2 + i % 3);
        EXPECT_TRUE(SameCell(CellAt(10 + i / 3, 10 + i % 3), want)) << i;
        EXPECT_TRUE(SameCell(CellAt(13 + i / 3, 11 + i % 3), want)) << i;
    }
    EXPECT_EQ(CharAt(12, 10), '.');
    EXPECT_EQ(Editor.CursorRow, 13);
    EXPECT_EQ(Editor.CursorColumn, 11);
    ASSERT_NE(Clipboard.Cells, nullptr);
}

// ALT-P before any cut: a message on grey-on-black row 24 until a key, then
// row 24, the cursor and ClearColor as they were.
TEST(PasteClipboard, EmptyClipboardMessage) {
    for (bool rowSaveFails : {false, true}) {
        ScreenImage before;
        auto run = [&](const std::vector<KeyCode>& keys) {
            Start();
            DrawPattern();
            Editor.ClearColor = 0x5D;
            MoveCursor(8, 9);
            before = Snapshot();
            if (rowSaveFails) FailAllocationsOf(160);
            Press(keys);
            platform::AllocationFailureHook = nullptr;
        };
        run({Key::AltP});
        EXPECT_EQ(RowText(24), "Clipboard is Empty" + std::string(62, ' '));
        EXPECT_EQ(AttrAt(24, 0), 12);
        EXPECT_EQ(AttrAt(24, 17), 12);
        EXPECT_EQ(AttrAt(24, 18), 7);
        EXPECT_EQ(AttrAt(24, 79), 7);
        EXPECT_EQ(platform::HardwareCursor.Row, 24);
        run({Key::AltP, Key::F5});  // F5 only ends the message
        EXPECT_EQ(CellsChanged(before), 0) << rowSaveFails;
        EXPECT_EQ(Editor.ClearColor, 0x5D);
        EXPECT_EQ(Editor.CursorRow, 8);
        EXPECT_EQ(Editor.CursorColumn, 9);
        EXPECT_EQ(platform::HardwareCursor.Row, 8);
        EXPECT_EQ(platform::HardwareCursor.Column, 9);
    }
}
