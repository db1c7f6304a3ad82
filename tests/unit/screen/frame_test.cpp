#include "screen/frame.h"

#include "unit/editing_support.h"

using namespace editing;

namespace {

// A frame drawn as a picture: a digit is that entry of the style, a space
// is a space, '.' is a cell that keeps what it held.
struct FrameCase {
    const char* Name;
    int Top, Left, Bottom, Right, Style, Attribute;
    bool KeepInterior;
    std::vector<std::string> Picture;
};

std::vector<std::string> Box(int rows, int columns, char inside) {
    std::vector<std::string> picture;
    picture.push_back("0" + std::string(columns - 2, '4') + "1");
    for (int row = 1; row < rows - 1; ++row) picture.push_back("5" + std::string(columns - 2, inside) + "5");
    picture.push_back("2" + std::string(columns - 2, '4') + "3");
    return picture;
}

TEST(Frame, ShapesAndInteriors) {
    const FrameCase cases[] = {
        {"menu box, style 2, cleared", 5, 29, 14, 56, 2, 31, false, Box(10, 28, ' ')},
        {"three by four, single", 2, 3, 4, 6, 0, 0x0F, false, {"0441", "5  5", "2443"}},
        {"keep interior, style 3", 10, 10, 13, 14, 3, 0x1E, true, {"04441", "5...5", "5...5", "24443"}},
        {"one row", 2, 3, 2, 7, 1, 0x1F, false, {"04441"}},
        {"one row, two cells", 2, 3, 2, 4, 1, 0x1F, false, {"01"}},
        {"one column", 2, 3, 6, 3, 1, 0x1F, false, {"0", "5", "5", "5", "2"}},
        {"two rows", 0, 0, 1, 2, 0, 0x0F, false, {"041", "243"}},
        {"one cell", 12, 40, 12, 40, 0, 0x4F, false, {"0"}},
        {"style 4, cleared", 3, 3, 5, 7, 4, 0x70, false, {"     ", "     ", "     "}},
        {"style 4, interior kept", 3, 3, 5, 7, 4, 0x70, true, {"     ", " ... ", "     "}},
        {"whole drawing surface, double", 0, 0, 23, 79, 1, 0x1F, true, Box(24, 80, '.')},
        {"an unknown style draws blanks", 3, 3, 5, 5, 9, 0x70, false, {"   ", "   ", "   "}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.Name);
        headless::ResetEditor();
        FillPattern();
        const ScreenImage before = Snapshot();
        PlaceCursor(20, 20);
        DrawFrame(c.Top, c.Left, c.Bottom, c.Right, c.Style, c.Attribute, c.KeepInterior);
        ASSERT_EQ(static_cast<int>(c.Picture.size()), c.Bottom - c.Top + 1);
        const uint8_t* style = BoxStyleTable[c.Style <= 4 ? c.Style : 4];
        for (int row = 0; row < 25; ++row)
            for (int column = 0; column < 80; ++column) {
                const bool inside = row >= c.Top && row <= c.Bottom && column >= c.Left && column <= c.Right;
                const char piece = inside ? c.Picture[row - c.Top].at(column - c.Left) : '.';
                const Cell want = piece == '.'   ? before.Cells[row][column]
                                  : piece == ' ' ? Cell{' ', static_cast<uint8_t>(c.Attribute)}
                                                 : Cell{style[piece - '0'], static_cast<uint8_t>(c.Attribute)};
                ASSERT_TRUE(Same(CellAt(row, column), want))
                    << "(" << row << "," << column << ") is " << Describe(CellAt(row, column));
            }
        // The editing cursor stays; the hardware cursor is on the last cell visited.
        EXPECT_EQ(Editor.CursorRow, 20);
        EXPECT_EQ(Editor.CursorColumn, 20);
        EXPECT_EQ(platform::HardwareCursor.Row, c.Bottom);
        EXPECT_EQ(platform::HardwareCursor.Column, c.Right);
    }
}

TEST(Frame, MenuBoxCornersAreTheDoubleHorizontalPieces) {
    headless::ResetEditor();
    DrawFrame(5, 29, 14, 56, 2, 31, false);
    EXPECT_TRUE(Same(CellAt(5, 29), Cell{0xD5, 31}));   // ╒
    EXPECT_TRUE(Same(CellAt(5, 56), Cell{0xB8, 31}));   // ╕
    EXPECT_TRUE(Same(CellAt(14, 29), Cell{0xD4, 31}));  // ╘
    EXPECT_TRUE(Same(CellAt(14, 56), Cell{0xBE, 31}));  // ╛
    EXPECT_EQ(CharAt(5, 40), 0xCD);                     // ═
    EXPECT_EQ(CharAt(9, 29), 0xB3);                     // │
}

// Sets 1-4 hold frame styles 0-3 piece for piece.
TEST(Frame, LineStylesAreCharacterSetsOneToFour) {
    for (int style = 0; style < 4; ++style)
        for (int piece = 0; piece < 10; ++piece) EXPECT_EQ(BoxStyleTable[style][piece], CharacterSetTable[style][piece]);
    for (int piece = 0; piece < 10; ++piece) EXPECT_EQ(BoxStyleTable[4][piece], ' ');
}

}  // namespace
