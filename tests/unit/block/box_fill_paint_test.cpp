#include "block_test_support.h"

#include "screen/frame.h"

using namespace blocktest;

namespace {

// The pattern with the text colour taken from a cell of colour `textColor`
// (ALT-U at row 23, column 79), the character set chosen with ALT-F1..F10,
// then the block (top, left)-(bottom, right) marked and the keys given.
struct Colors {
    int TextColor = 0x1F;
    int Set = 1;  // 1-10 as the status line shows it
    int ClearColor = 7;
};

void RunOnBlock(const Colors& setup, int top, int left, int bottom, int right, const std::vector<KeyCode>& keys) {
    Start();
    DrawPattern();
    platform::DisplayMemory.Cells[23][79].Attribute = static_cast<uint8_t>(setup.TextColor);
    MoveCursor(23, 79);
    Press({Key::AltU, Key::AltF1 + setup.Set - 1});
    Editor.ClearColor = setup.ClearColor;
    MoveCursor(top, left);
    Press(Mark(top, left, bottom, right) + keys);
}

// The cell the pattern has there, but for the text colour cell at (23, 79).
Cell Drawn(int row, int column, int textColor) {
    Cell cell = PatternCell(row, column);
    if (row == 23 && column == 79) cell.Attribute = static_cast<uint8_t>(textColor);
    return cell;
}

// Checks every cell of rows 0-23: inside the block `inBlock` gives what it
// must be, outside the block the drawing is untouched.
template <typename F>
void ExpectBlock(const char* what, int top, int left, int bottom, int right, int textColor, F inBlock) {
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 80; ++column) {
            const bool in = row >= top && row <= bottom && column >= left && column <= right;
            const Cell want = in ? inBlock(row, column) : Drawn(row, column, textColor);
            ASSERT_EQ(CharAt(row, column), want.Character) << what << " at " << row << "," << column;
            ASSERT_EQ(AttrAt(row, column), want.Attribute) << what << " at " << row << "," << column;
        }
}

// The frame piece the table gives a cell of the block, or -1 inside.
int FramePiece(int row, int column, int top, int left, int bottom, int right) {
    if (column == left) return row == top ? 0 : row == bottom ? 2 : 5;
    if (column == right) return row == top ? 1 : row == bottom ? 3 : 5;
    if (row == top || row == bottom) return 4;
    return -1;
}

}  // namespace

TEST(BoxDraw, StyleOfTheCharacterSetInTextColor) {
    struct Case {
        int Set, Style;  // set as shown 1-10; style of BoxStyleTable
        KeyCode Letter;  // 'b' Box Draw, 'T' Box Text
        int Top, Left, Bottom, Right;
    } cases[] = {
        {1, 0, 'b', 3, 5, 7, 20},   {2, 1, 'b', 3, 5, 7, 20},  {3, 2, 'B', 0, 0, 23, 79}, {4, 3, 'b', 10, 70, 12, 79},
        {5, 4, 'b', 3, 5, 7, 20},   {8, 4, 'b', 3, 5, 7, 20},  {10, 4, 'b', 2, 2, 4, 4},
        {1, 0, 't', 3, 5, 7, 20},   {2, 1, 'T', 3, 5, 7, 20},  {8, 4, 't', 3, 5, 7, 20},  {4, 3, 't', 0, 0, 23, 79},
        // One row, one column, one cell.
        {1, 0, 'b', 6, 10, 6, 15},  {1, 0, 'b', 6, 10, 11, 10}, {1, 0, 'b', 6, 10, 6, 10},
        {2, 1, 't', 6, 10, 6, 15},  {2, 1, 't', 6, 10, 11, 10}, {2, 1, 't', 6, 10, 6, 10},
        {1, 0, 't', 6, 10, 7, 11},  // two by two: corners only
    };
    const int textColor = 0x1F;
    for (const Case& c : cases) {
        RunOnBlock(Colors{textColor, c.Set}, c.Top, c.Left, c.Bottom, c.Right, {c.Letter});
        const bool keep = c.Letter == 't' || c.Letter == 'T';
        ExpectBlock("box", c.Top, c.Left, c.Bottom, c.Right, textColor, [&](int row, int column) {
            const int piece = FramePiece(row, column, c.Top, c.Left, c.Bottom, c.Right);
            if (piece >= 0) return Cell{BoxStyleTable[c.Style][piece], static_cast<uint8_t>(textColor)};
            // Inside: spaces in TextColor, or for Box Text the drawing as it
            // was, free of the highlight.
            return keep ? Drawn(row, column, textColor) : Cell{' ', static_cast<uint8_t>(textColor)};
        });
    }
    // The pieces as they look: a one-row frame in style 0, ┌────┐.
    RunOnBlock(Colors{}, 6, 10, 6, 15, {'b'});
    EXPECT_EQ(RowText(6, 10, 6), "\xDA\xC4\xC4\xC4\xC4\xBF");
    RunOnBlock(Colors{0x1F, 2}, 6, 10, 8, 12, {'b'});
    EXPECT_EQ(RowText(6, 10, 3), "\xC9\xCD\xBB");  // set 2: double lines
    EXPECT_EQ(RowText(7, 10, 3), "\xBA \xBA");
    EXPECT_EQ(RowText(8, 10, 3), "\xC8\xCD\xBC");
}

TEST(FillBlock, PromptThenTheCharacterInTextColor) {
    struct Case {
        const char* What;
        int Set;
        std::vector<KeyCode> Keys;
        int Character;
    } cases[] = {
        {"a typed character", 1, {'*'}, '*'},
        {"F3 on set 6", 6, {Key::F3}, 0xB2},
        {"F1 on set 1", 1, {Key::F1}, 0xDA},
        {"F10 on set 10", 10, {Key::F10}, 0xFC},
        {"Tab", 1, {Key::Tab}, 9},
        {"Backspace", 1, {Key::Backspace}, 8},
        {"Ctrl-Enter", 1, {Key::CtrlEnter}, 10},
        {"character 255", 1, {255}, 255},
        {"keys without a character are passed over", 1, {Key::Up, Key::AltB, Key::Del, Key::AltF1, 'z'}, 'z'},
    };
    const int textColor = 0x5E;
    for (const Case& c : cases) {
        RunOnBlock(Colors{textColor, c.Set}, 2, 3, 4, 9, std::vector<KeyCode>{'f'} + c.Keys);
        ExpectBlock(c.What, 2, 3, 4, 9, textColor, [&](int, int) {
            return Cell{static_cast<uint8_t>(c.Character), static_cast<uint8_t>(textColor)};
        });
    }
    // The prompt, with the cursor visible on its last cell.
    RunOnBlock(Colors{textColor, 1}, 2, 3, 4, 9, {'F', Key::Up});
    EXPECT_EQ(RowText(24), "Enter Char to Fill Marked Block" + std::string(49, ' '));
    EXPECT_EQ(AttrAt(24, 0), 15);
    EXPECT_EQ(AttrAt(24, 32), 15);
    EXPECT_EQ(AttrAt(24, 33), 7);
    EXPECT_EQ(platform::HardwareCursor.Row, 24);
    EXPECT_EQ(platform::HardwareCursor.Column, 32);
    EXPECT_EQ(platform::HardwareCursor.StartLine, 6);
    // The highlight is still on while the prompt waits.
    EXPECT_EQ(AttrAt(2, 3), InvertAttribute(PatternCell(2, 3).Attribute));
}

// Enter and ESC are never fill characters: they cancel, and the display
// comes back without the highlight.
TEST(FillBlock, EnterAndEscCancel) {
    for (KeyCode key : {Key::Enter, Key::Esc}) {
        RunOnBlock(Colors{}, 2, 3, 4, 9, {'f', key});
        ExpectBlock("cancelled", 2, 3, 4, 9, 0x1F, [](int row, int column) { return Drawn(row, column, 0x1F); });
    }
}

TEST(DeleteBlock, SpacesInClearColor) {
    RunOnBlock(Colors{0x1F, 1, 0x2A}, 10, 0, 23, 79, {'D'});
    ExpectBlock("delete", 10, 0, 23, 79, 0x1F, [](int, int) { return Cell{' ', 0x2A}; });
}

// Without memory for the prepared block, the cells are written one by one
// with the same result.
TEST(FillBlockCells, CellByCellWithoutMemory) {
    struct Case {
        KeyCode Letter;
        std::vector<KeyCode> More;
        Cell Want;
    } cases[] = {{'d', {}, Cell{' ', 7}}, {'f', {'%'}, Cell{'%', 0x1F}}};
    for (const Case& c : cases) {
        // The block is 3 x 7 cells: 42 bytes.
        Start();
        DrawPattern();
        platform::DisplayMemory.Cells[23][79].Attribute = 0x1F;
        MoveCursor(23, 79);
        Press({Key::AltU});
        MoveCursor(2, 3);
        FailAllocationsOf(42);
        Press(Mark(2, 3, 4, 9) + std::vector<KeyCode>{c.Letter} + c.More);
        platform::AllocationFailureHook = nullptr;
        ExpectBlock("cell by cell", 2, 3, 4, 9, 0x1F, [&](int, int) { return c.Want; });
        EXPECT_EQ(Editor.CursorRow, 2);
        EXPECT_EQ(platform::HardwareCursor.Row, 2);
        EXPECT_EQ(platform::HardwareCursor.Column, 3);
    }
}

// Paint gives every cell of the block the chosen colour in the page's image
// and on the display; characters stay, and so does TextColor.
TEST(Paint, ColorsTheBlockKeepsCharactersAndTextColor) {
    struct Case {
        const char* What;
        int TextColor;
        std::vector<KeyCode> DialogKeys;  // ESC ends the colour dialog
        int Painted;
    } cases[] = {
        {"left at once: the text colour", 0x1C, {Key::Esc}, 0x1C},
        {"on light grey", 0x0F, {Key::F3, Key::Esc}, 0x7F},
        {"blinking", 0x0F, {Key::F5, Key::Esc}, 0x8F},
        {"next foreground", 0x1C, {Key::F2, Key::Esc}, 0x1D},
        {"blink off", 0x9E, {Key::F5, Key::Down, Key::Esc}, 0x2E},
    };
    for (const Case& c : cases) {
        Start();
        DrawPattern();
        Draw(3, 4, "\x03", 0x8E);  // a blinking cell in the block
        platform::DisplayMemory.Cells[23][79].Attribute = static_cast<uint8_t>(c.TextColor);
        MoveCursor(23, 79);
        Press({Key::AltU});
        MoveCursor(2, 3);
        const ScreenImage before = Snapshot();
        Press(Mark(2, 3, 4, 9) + std::vector<KeyCode>{'p'} + c.DialogKeys);
        for (int row = 0; row < 24; ++row)
            for (int column = 0; column < 80; ++column) {
                const bool in = row >= 2 && row <= 4 && column >= 3 && column <= 9;
                const Cell& was = before.Cells[row][column];
                ASSERT_EQ(CharAt(row, column), was.Character) << c.What;
                ASSERT_EQ(AttrAt(row, column), in ? c.Painted : was.Attribute) << c.What << " " << row << "," << column;
                const Cell& kept = Editor.CurrentPage->Buffer->Cells[row][column];
                ASSERT_EQ(kept.Character, was.Character) << c.What;
                ASSERT_EQ(kept.Attribute, in ? c.Painted : was.Attribute) << c.What << " " << row << "," << column;
            }
        EXPECT_EQ(Editor.TextColor, c.TextColor) << c.What;
        EXPECT_EQ(CellsChanged(before, 24, 0, 24, 79), 0) << c.What;  // the status line's colour too
        EXPECT_EQ(Editor.ClearColor, 7) << c.What;
    }
}

// Insert Line and Delete Line scroll the block's rows only.
TEST(BlockLines, InsertAndDeleteLineInsideTheBlock) {
    struct Case {
        KeyCode Letter;
        int Top, Left, Bottom, Right;
    } cases[] = {{'i', 5, 10, 9, 19}, {'Y', 5, 10, 9, 19}, {'I', 7, 30, 7, 50}, {'y', 7, 30, 7, 50},
                 {'i', 0, 0, 23, 79},  {'y', 0, 0, 23, 79}};
    for (const Case& c : cases) {
        RunOnBlock(Colors{0x1F, 1, 0x61}, c.Top, c.Left, c.Bottom, c.Right, {c.Letter});
        const bool insert = c.Letter == 'i' || c.Letter == 'I';
        ExpectBlock("lines", c.Top, c.Left, c.Bottom, c.Right, 0x1F, [&](int row, int column) {
            // Insert: the top row comes free and each row shows the one above.
            // Delete: the bottom row comes free and each shows the one below.
            if (insert ? row == c.Top : row == c.Bottom) return Cell{' ', 0x61};
            return Drawn(insert ? row - 1 : row + 1, column, 0x1F);
        });
    }
}
