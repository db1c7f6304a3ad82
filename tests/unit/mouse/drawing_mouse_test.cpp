// The mouse on the drawing and on the status line: reports in, cursor,
// colours, highlight and the block menu out.
#include "../block/block_test_support.h"

#include "block/block_command.h"  // LastMarkedBlock
#include "block/block_menu.h"
#include "core/read_key.h"

using namespace blocktest;
using headless::Click;
using headless::MouseKey;
using headless::Release;

namespace {

KeyCode DragTo(int row, int column) { return MouseKey(MouseAction::Drag, 0, row, column); }
KeyCode RightClick(int row, int column) { return MouseKey(MouseAction::Press, 2, row, column); }
KeyCode Wheel(bool up, int row = 5, int column = 5) {
    return MouseKey(up ? MouseAction::WheelUp : MouseAction::WheelDown, -1, row, column);
}

// Every drawing cell is highlighted exactly inside the rectangle.
void ExpectHighlight(int top, int left, int bottom, int right) {
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 80; ++column) {
            const bool inside = row >= top && row <= bottom && column >= left && column <= right;
            const int drawn = PatternCell(row, column).Attribute;
            ASSERT_EQ(AttrAt(row, column), inside ? InvertAttribute(drawn) : drawn) << row << "," << column;
            ASSERT_EQ(CharAt(row, column), PatternCell(row, column).Character) << row << "," << column;
        }
}

}  // namespace

TEST(DrawingMouse, ClicksAndTheWheelMoveTheCursor) {
    struct Case {
        const char* Name;
        std::vector<KeyCode> Keys;
        int Row, Column;
    } cases[] = {
        {"a left click puts the cursor there", {Click(7, 33), Release(7, 33)}, 7, 33},
        {"the last of several clicks", {Click(1, 1), Release(1, 1), Click(23, 79), Release(23, 79)}, 23, 79},
        {"a middle click does nothing", {MouseKey(MouseAction::Press, 1, 9, 9)}, 2, 3},
        {"a release alone does nothing", {Release(9, 9)}, 2, 3},
        {"a drag without a press does nothing", {DragTo(9, 9), Release(9, 9)}, 2, 3},
        {"the wheel down: three rows", {Wheel(false)}, 5, 3},
        {"the wheel up wraps as Up does", {Wheel(true)}, 23, 3},
        {"the wheel up twice", {Wheel(true), Wheel(true)}, 20, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        DrawPattern();
        MoveCursor(2, 3);
        Press(c.Keys);
        EXPECT_EQ(Editor.CursorRow, c.Row);
        EXPECT_EQ(Editor.CursorColumn, c.Column);
        EXPECT_EQ(platform::HardwareCursor.Row, c.Row);
        EXPECT_EQ(platform::HardwareCursor.Column, c.Column);
        char position[32];
        std::snprintf(position, sizeof position, "(%02d,%02d)", c.Row + 1, c.Column + 1);
        EXPECT_EQ(RowText(24, 0, 7), position);
        ExpectHighlight(-1, -1, -1, -1);  // nothing marked, nothing changed
    }
}

TEST(DrawingMouse, ARightClickTakesTheColorUnderThePointer) {
    Start();
    DrawPattern();
    platform::DisplayMemory.Cells[10][20].Attribute = 0x9C;  // blinking light red on blue
    MoveCursor(2, 3);
    Press({RightClick(10, 20), MouseKey(MouseAction::Release, 2, 10, 20)});
    EXPECT_EQ(Editor.TextColor, 0x9C);
    EXPECT_EQ(AttrAt(24, 8), 0x9C);  // the colour field shows it
    EXPECT_EQ(Editor.CursorRow, 2);  // the cursor stays
    EXPECT_EQ(Editor.CursorColumn, 3);
}

TEST(DrawingMouse, ADragMarksABlockWithTheHighlightFollowing) {
    // Each script stops in the middle of the drag, to look at its highlight.
    struct Case {
        const char* Name;
        std::vector<KeyCode> Keys;
        int Top, Left, Bottom, Right;
    } cases[] = {
        {"down and right", {Click(4, 10), DragTo(4, 11), DragTo(6, 15)}, 4, 10, 6, 15},
        {"back past the pressed cell", {Click(4, 10), DragTo(6, 15), DragTo(2, 8)}, 2, 8, 4, 10},
        {"onto the status line: held at row 23", {Click(4, 10), DragTo(24, 12)}, 4, 10, 23, 12},
        {"keys other than ESC wait", {Click(4, 10), DragTo(5, 11), 'x', Key::Down}, 4, 10, 5, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        DrawPattern();
        MoveCursor(0, 0);
        Press(c.Keys);
        ExpectHighlight(c.Top, c.Left, c.Bottom, c.Right);
    }
}

TEST(DrawingMouse, TheReleaseOpensTheBlockMenuOnTheDraggedBlock) {
    Start();
    DrawPattern();
    MoveCursor(0, 0);
    Press({Click(3, 5), DragTo(4, 7), DragTo(5, 9), Release(5, 9)});
    EXPECT_EQ(RowText(5, 32, 16), "\xB5 Block Commands");  // the boxed menu is up
    EXPECT_EQ(LastMarkedBlock().Top, 3);
    EXPECT_EQ(LastMarkedBlock().Left, 5);
    EXPECT_EQ(LastMarkedBlock().Bottom, 5);
    EXPECT_EQ(LastMarkedBlock().Right, 9);

    // F fills the block in TextColor with the character the menu asks for.
    Start();
    DrawPattern();
    MoveCursor(0, 0);
    Editor.TextColor = 0x1E;
    Press({Click(3, 5), DragTo(4, 7), DragTo(5, 9), Release(5, 9), 'f', '#'});
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 80; ++column) {
            const bool inside = row >= 3 && row <= 5 && column >= 5 && column <= 9;
            if (inside) {
                ASSERT_EQ(CharAt(row, column), '#') << row << "," << column;
                ASSERT_EQ(AttrAt(row, column), 0x1E) << row << "," << column;
            } else {
                ASSERT_EQ(CharAt(row, column), PatternCell(row, column).Character) << row << "," << column;
                ASSERT_EQ(AttrAt(row, column), PatternCell(row, column).Attribute) << row << "," << column;
            }
        }
    EXPECT_EQ(Editor.CursorRow, 3);  // the cursor where the drag began
    EXPECT_EQ(Editor.CursorColumn, 5);
    EXPECT_EQ(RowText(24, 0, 7), "(04,06)");
}

TEST(DrawingMouse, EscDuringADragMarksNothing) {
    Start();
    DrawPattern();
    MoveCursor(0, 0);
    Press({Click(3, 5), DragTo(8, 9), 'x', Key::Esc, Release(8, 9)});
    ExpectHighlight(-1, -1, -1, -1);
    EXPECT_EQ(RowText(24, 0, 7), "(04,06)");
}

TEST(DrawingMouse, StatusLineFieldsAnswerAClick) {
    struct Case {
        const char* Name;
        int Column;
        int PageNumber, CharacterSet, InsertMode;
    } cases[] = {
        {"the page field: the next page", 25, 2, 0, 0},
        {"the set field: the next set", 34, 1, 1, 0},
        {"the set's characters: the next set", 60, 1, 1, 0},
        {"the INS field: insert mode", 20, 1, 0, -1},
        {"the position field: nothing", 3, 1, 0, 0},
        {"the mode field: nothing", 15, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        DrawPattern();
        Press({Key::AltE, 'a'});  // a second page; back to page 1
        Press({Key::CtrlPgUp});
        ASSERT_EQ(Editor.PageNumber, 1);
        Press({Click(24, c.Column), Release(24, c.Column)});
        EXPECT_EQ(Editor.PageNumber, c.PageNumber);
        EXPECT_EQ(Editor.CharacterSet, c.CharacterSet);
        EXPECT_EQ(Editor.InsertMode, c.InsertMode);
    }
    // The last set goes round to the first.
    Start();
    Editor.CharacterSet = 9;
    Press({Click(24, 33)});
    EXPECT_EQ(Editor.CharacterSet, 0);
    EXPECT_EQ(RowText(24, 32, 6), "Set:01");
}

TEST(DrawingMouse, TheColorFieldOpensTheColorDialog) {
    // In the dialog, Right is the next foreground; ESC takes it.
    Start();
    Editor.TextColor = 0x1E;
    Press({Click(24, 9), Release(24, 9), Key::Right, Key::Esc});
    EXPECT_EQ(Editor.TextColor, 0x1F);
    EXPECT_EQ(AttrAt(24, 8), 0x1F);
    EXPECT_EQ(RowText(24, 8, 5), "Color");
}

TEST(BlockMarkingMouse, AClickSetsEitherCorner) {
    Start();
    DrawPattern();
    MoveCursor(1, 1);
    Press({Key::AltB, Click(3, 4)});  // the first corner
    EXPECT_EQ(RowText(24, 0, 26), "Move to Lower Right Corner");
    ExpectHighlight(3, 4, 3, 4);

    Start();
    DrawPattern();
    MoveCursor(1, 1);
    Press({Key::AltB, Click(3, 4), Click(6, 9)});  // the second: the menu opens
    EXPECT_EQ(RowText(5, 32, 16), "\xB5 Block Commands");
    EXPECT_EQ(LastMarkedBlock().Top, 3);
    EXPECT_EQ(LastMarkedBlock().Left, 4);
    EXPECT_EQ(LastMarkedBlock().Bottom, 6);
    EXPECT_EQ(LastMarkedBlock().Right, 9);

    // A second corner above or left of the first marks the rectangle between
    // the two, as a drag does; a click on the status line is no corner.
    Start();
    DrawPattern();
    MoveCursor(1, 1);
    Press({Key::AltB, Click(5, 10), Click(24, 3), Click(2, 12)});
    EXPECT_EQ(LastMarkedBlock().Top, 2);
    EXPECT_EQ(LastMarkedBlock().Bottom, 5);
    EXPECT_EQ(LastMarkedBlock().Left, 10);
    EXPECT_EQ(LastMarkedBlock().Right, 12);
}
