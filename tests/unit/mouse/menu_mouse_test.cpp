// The mouse in the block menu, the page menu and the colour dialog: a click
// on an entry is its letter, a click outside is ESC, a swatch click composes
// the colour.
#include "../block/block_test_support.h"

#include "block/block_menu.h"

using namespace blocktest;
using headless::Click;
using headless::MouseKey;

namespace {

// ALT-B with the block (3,4)-(5,8) marked, the menu up.
const std::vector<KeyCode> kMarked = Mark(3, 4, 5, 8);

}  // namespace

TEST(BlockMenuMouse, AClickOnAnEntryRunsItAndOutsideIsEsc) {
    // Entries stand on rows 7-19 of the box (rows 5-21, columns 29-53), in
    // the table's order: B C D F I M P S T X Y, a blank row, ESC.
    struct Case {
        const char* Name;
        std::vector<KeyCode> Keys;
        const char* Row24;  // the start of row 24 afterwards
    } cases[] = {
        {"F: the fill prompt", {Click(10, 40)}, "Enter Char to Fill"},
        {"M: the move prompt", {Click(12, 31)}, "MOVE Block"},
        {"C: the copy prompt", {Click(8, 52)}, "COPY Block"},
        {"the frame is no entry", {Click(10, 29), Click(12, 31)}, "MOVE Block"},
        {"the blank row is no entry", {Click(18, 40), Click(12, 31)}, "MOVE Block"},
        {"the title row is no entry", {Click(5, 40), Click(12, 31)}, "MOVE Block"},
        {"the wheel and other buttons are not clicks",
         {MouseKey(MouseAction::WheelDown, -1, 10, 40), MouseKey(MouseAction::Press, 2, 10, 40), Click(12, 31)},
         "MOVE Block"},
        {"ESC Aborts", {Click(19, 33)}, "(04,05)"},
        {"outside the box", {Click(2, 2)}, "(04,05)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        DrawPattern();
        MoveCursor(3, 4);
        Press(kMarked + c.Keys);
        EXPECT_EQ(RowText(24, 0, static_cast<int>(std::strlen(c.Row24))), c.Row24);
    }
    // ESC by the mouse leaves the drawing as it was.
    Start();
    DrawPattern();
    MoveCursor(3, 4);
    Press(kMarked + std::vector<KeyCode>{Click(2, 2)});
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 80; ++column)
            ASSERT_TRUE(SameCell(CellAt(row, column), PatternCell(row, column))) << row << "," << column;
}

TEST(BlockMenuMouse, TheOneLineMenuTakesClicksOnItsWords) {
    struct Case {
        int Column;
        const char* Row24;
    } cases[] = {{2, "[B]ox Draw"}, {33, "MOVE Block"}, {15, "COPY Block"}, {42, "Enter Char to Fill"}};
    for (const Case& c : cases) {
        Start();
        DrawPattern();
        MoveCursor(3, 4);
        // No memory for what the box covers: the menu is the one line.
        platform::AllocationFailureHook = [](size_t bytes) { return bytes == kMenuSaveCells * sizeof(Cell); };
        Press(kMarked + std::vector<KeyCode>{Click(24, c.Column)});
        platform::AllocationFailureHook = nullptr;
        if (std::strcmp(c.Row24, "[B]ox Draw") == 0) {
            // Box Draw runs at once and the command ends: a box is drawn.
            EXPECT_NE(CharAt(3, 4), PatternCell(3, 4).Character);
        } else {
            EXPECT_EQ(RowText(24, 0, static_cast<int>(std::strlen(c.Row24))), c.Row24) << c.Column;
        }
    }
}

TEST(PageMenuMouse, AClickOnAnEntryRunsItAndOutsideIsEsc) {
    struct Case {
        const char* Name;
        std::vector<KeyCode> Keys;
        int PageNumber, PageCount;
    } cases[] = {
        {"A: a page added", {Click(7, 40)}, 2, 2},
        {"the frame, then A", {Click(7, 29), Click(7, 40)}, 2, 2},
        {"the blank row, then N", {Click(11, 40), Click(9, 40)}, 1, 1},
        {"ESC Aborts", {Click(12, 33)}, 1, 1},
        {"outside", {Click(20, 5)}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        Press(std::vector<KeyCode>{Key::AltE} + c.Keys);
        EXPECT_EQ(Editor.PageNumber, c.PageNumber);
        EXPECT_EQ(Editor.PageCount, c.PageCount);
        EXPECT_EQ(RowText(5, 35, 15), std::string(15, ' '));  // the menu is gone
    }
}

TEST(ColorDialogMouse, SwatchClicksComposeTheColor) {
    // Swatch k of a row takes columns 33 + 4k to 35 + 4k: foreground row 4,
    // background row 9; the toggles sit at columns 20-25 (Blink) and 55-60
    // (Bright) of rows 14-17.
    struct Case {
        const char* Name;
        bool ClearScreenColor;
        std::vector<KeyCode> Keys;
        int TextColor, ClearColor;
    } cases[] = {
        {"a foreground swatch", false, {Click(4, 45)}, 0x1B, 7},
        {"a background swatch", false, {Click(9, 57)}, 0x6E, 7},
        {"both, then ESC To Return", false, {Click(4, 33), Click(9, 35), Click(23, 36)}, 0x08, 7},
        {"Blink and Bright", false, {Click(14, 22), Click(17, 58)}, 0x96, 7},
        {"Bright twice", false, {Click(15, 57), Click(16, 56)}, 0x1E, 7},
        {"the gaps between swatches", false, {Click(4, 36), Click(9, 40), Click(3, 40)}, 0x1E, 7},
        {"outside the dialog: ESC", false, {Click(4, 5), Click(4, 45)}, 0x1E, 7},
        {"the status row: ESC", false, {Click(24, 40), Click(4, 45)}, 0x1E, 7},
        {"clear colour: a background swatch", true, {Click(9, 49)}, 0x1E, 0x47},
        {"clear colour: no foreground swatches, no toggles", true, {Click(4, 45), Click(14, 22)}, 0x1E, 0x17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        Editor.TextColor = 0x1E;
        Editor.ClearColor = 0x17;
        if (!c.ClearScreenColor) Editor.ClearColor = 7;
        Press(std::vector<KeyCode>{c.ClearScreenColor ? Key::AltD : Key::AltA} + c.Keys + std::vector<KeyCode>{Key::Esc});
        EXPECT_EQ(Editor.TextColor, c.TextColor);
        EXPECT_EQ(Editor.ClearColor, c.ClearColor);
    }
}

TEST(ColorDialogMouse, AClickedSwatchMovesItsMarkerAndTheSample) {
    Start();
    Editor.TextColor = 0x1E;
    Press({Key::AltA, Click(4, 45)});  // swatch 3, cyan
    EXPECT_EQ(CharAt(5, 46), 24);      // the marker under it
    EXPECT_EQ(CharAt(5, 58), ' ');     // gone from under swatch 6
    EXPECT_EQ(AttrAt(20, 30), 0x1B);   // the sample in the composed colour (bright kept)
}
