#include <cstring>
#include <string>

#include "editor/quick_help.h"
#include "test_support.h"

namespace {

struct Piece {
    int row;
    int column;
    const char* text;
    int color;
};

// The help screen as the user sees it, every text at its place.
const Piece kLayout[] = {
    {1, 27, "Tessela v1.00 Quick Help Reference", 0x20},
    {4, 0, "Commands:", 15},
    {4, 40, "ESC ESC", 14}, {4, 48, "then the letter: ALT-letter", 15},
    {6, 0, "ALT-A", 14}, {6, 6, "Change Text Color", 15},
    {7, 0, "ALT-B", 14}, {7, 6, "Block Commands", 15},
    {8, 0, "ALT-C", 14}, {8, 6, "Clear Screen", 15},
    {9, 0, "ALT-D", 14}, {9, 6, "Set Default Clear Screen Color", 15},
    {10, 0, "ALT-E", 14}, {10, 6, "Page Commands", 15},
    {11, 0, "ALT-H", 14}, {11, 6, "Display Quick Help", 15},
    {12, 0, "ALT-I", 14}, {12, 6, "Insert Line", 15},
    {13, 0, "ALT-K", 14}, {13, 6, "Delete a File", 15},
    {14, 0, "ALT-L", 14}, {14, 6, "Load File", 15},
    {15, 0, "ALT-O", 14}, {15, 6, "Change Drive/Dir", 15},
    {16, 0, "ALT-P", 14}, {16, 6, "Paste Cut Block", 15},
    {17, 0, "ALT-S", 14}, {17, 6, "Save Screen to File", 15},
    {18, 0, "ALT-T", 14}, {18, 6, "Run Dos Command", 15},
    // The right column's texts start one blank after its longest name,
    // CTRL-Z; its last row is free.
    {6, 40, "ALT-U", 14}, {6, 47, "Use Color Under Cursor", 15},
    {7, 40, "ALT-W", 14}, {7, 47, "Insert WildCat Macro", 15},
    {8, 40, "ALT-X", 14}, {8, 47, "Exit Tessela", 15},
    {9, 40, "ALT-Y", 14}, {9, 47, "Delete Line", 15},
    {10, 40, "ALT-Z", 14}, {10, 47, "Shell to DOS", 15},
    {11, 40, "ALT-G", 14}, {11, 47, "Blink or Bright Backgrounds", 15},
    {12, 40, "ALT-F", 14}, {12, 47, "Flood Fill", 15},
    {13, 40, "ALT-M", 14}, {13, 47, "Cycle Mirror Mode", 15},
    {14, 40, "ALT-R", 14}, {14, 47, "Draw Line, Box or Ellipse", 15},
    {15, 40, "ALT-V", 14}, {15, 47, "Half-Block Pixels On/Off", 15},
    {16, 40, "CTRL-Z", 14}, {16, 47, "Undo", 15},
    {17, 40, "CTRL-Y", 14}, {17, 47, "Redo", 15},
    {20, 0, "PgUp", 14}, {20, 5, "Place Cursor at Row 1 Column 1", 15},
    {20, 40, "ALT F1-F10", 14}, {20, 51, "Select Character Sets 1-10", 15},
    {21, 0, "PgDn", 14}, {21, 5, "Place Cursor at Row 24 Column 80", 15},
    {21, 40, "CTRL-END", 14}, {21, 49, "Delete to End of Line", 15},
    {22, 0, "HOME", 14}, {22, 5, "Place Cursor at Start of Line", 15},
    {22, 40, "CTRL-PGUP", 14}, {22, 50, "Previous Page (if multi page)", 15},
    {23, 0, "END ", 14}, {23, 5, "Place Cursor at End of Line", 15},
    {23, 40, "CTRL-PGDN", 14}, {23, 50, "Next Page (if multi page)", 15},
    {24, 27, "Press Any Key To Return", 10},
};

// Blanks in the clear-screen colour, the green double-line title box over
// columns 25-63 of rows 0-2, then the texts.
ScreenImage ExpectedHelp(int clearColor) {
    ScreenImage image;
    for (auto& row : image.Cells)
        for (Cell& cell : row) cell = Cell{' ', static_cast<uint8_t>(clearColor)};
    for (int row = 0; row <= 2; ++row)
        for (int column = 25; column <= 63; ++column) {
            uint8_t c = ' ';
            if (row == 0) c = column == 25 ? 0xC9 : column == 63 ? 0xBB : 0xCD;
            else if (row == 2) c = column == 25 ? 0xC8 : column == 63 ? 0xBC : 0xCD;
            else if (column == 25 || column == 63) c = 0xBA;
            image.Cells[row][column] = Cell{c, 0x2F};
        }
    for (const Piece& piece : kLayout)
        for (int i = 0; piece.text[i] != '\0'; ++i)
            image.Cells[piece.row][piece.column + i] =
                Cell{static_cast<uint8_t>(piece.text[i]), static_cast<uint8_t>(piece.color)};
    return image;
}

// Starts the editor over the drawing keys, sets the clear-screen colour, and
// runs ALT-H over the keys given to it (none: the help stays up).
void RunHelp(const std::vector<KeyCode>& drawing, int clearColor, const std::vector<KeyCode>& keys) {
    RunKeys(drawing);
    Editor.ClearColor = clearColor;
    headless::SetKeys(keys);
    try {
        QuickHelp();
    } catch (const headless::ScriptEnded&) {
    }
}

std::string Difference(const ScreenImage& expected) {
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column) {
            const Cell& want = expected.Cells[row][column];
            if (want.Character != CharAt(row, column) || want.Attribute != AttrAt(row, column))
                return "first difference at (" + std::to_string(row) + ", " + std::to_string(column) + ")";
        }
    return "";
}

}  // namespace

TEST(QuickHelp, ScreenCellForCell) {
    for (int clearColor : {7, 0x17}) {
        RunHelp(Script("drawing", Key::Down), clearColor, {});
        EXPECT_EQ(Difference(ExpectedHelp(clearColor)), "") << "clear colour " << clearColor;
        EXPECT_EQ(platform::HardwareCursor.StartLine, 32);  // no cursor on the help screen
    }
}

TEST(QuickHelp, AnyKeyEndsItAndPutsEverythingBack) {
    const std::vector<KeyCode> drawing = Script("Hello", Key::Down, Key::F3, "xy", Key::Ins, Key::Left);
    for (KeyCode key : {Key::F1, Key::Esc, KeyCode{'a'}, Key::Enter, Key::AltH, Key::Down}) {
        RunKeys(drawing);
        ScreenImage before;
        std::memcpy(&before, &platform::DisplayMemory, sizeof before);
        const auto cursor = platform::HardwareCursor;
        const int row = Editor.CursorRow, column = Editor.CursorColumn;

        // Through the main loop: the key ends the help and does nothing else.
        RunKeys(drawing + Script(Key::AltH, key));
        EXPECT_EQ(Difference(before), "") << "key " << key;  // status line included
        EXPECT_EQ(Editor.CursorRow, row);
        EXPECT_EQ(Editor.CursorColumn, column);
        EXPECT_EQ(platform::HardwareCursor.Row, cursor.Row);
        EXPECT_EQ(platform::HardwareCursor.Column, cursor.Column);
        EXPECT_EQ(platform::HardwareCursor.StartLine, cursor.StartLine);
        EXPECT_EQ(platform::HardwareCursor.EndLine, cursor.EndLine);
        EXPECT_EQ(Editor.ClearColor, 7);
    }
}

TEST(QuickHelp, BlueClearColorDoesNotLast) {
    RunHelp(Script("abc"), 0x17, Script(Key::F1));
    EXPECT_EQ(RowText(0, 0, 4), "abc ");
    EXPECT_EQ(AttrAt(0, 3), 7);  // the drawing's own blanks come back, not the help's
    EXPECT_EQ(AttrAt(10, 10), 7);
    EXPECT_EQ(Editor.CursorColumn, 3);
    EXPECT_EQ(platform::HardwareCursor.Column, 3);
}
