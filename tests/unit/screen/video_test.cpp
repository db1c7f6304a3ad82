#include "screen/video.h"

#include <array>

#include "core/cursor.h"
#include "unit/editing_support.h"

using namespace editing;

namespace {

class Video : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ResetEditor();
        headless::ResetRecords();
        FillPattern();
        before = Snapshot();
    }
    ScreenImage before;
};

// A row of a scrolled window: where its cells come from.
constexpr int kBlank = -1;
struct RowSource {
    int Row;
    int From;  // the row whose old cells it now holds, or kBlank
};

struct ScrollCase {
    const char* Name;
    int Direction, Lines, Top, Left, Bottom, Right;
    std::vector<RowSource> Rows;  // rows of the window that are checked
};

TEST_F(Video, ScrollWindowMovesOnlyTheWindow) {
    const ScrollCase cases[] = {
        {"up one, rows 5-23", kScrollUp, 1, 5, 0, 23, 79, {{5, 6}, {14, 15}, {22, 23}, {23, kBlank}}},
        {"down one, rows 5-23", kScrollDown, 1, 5, 0, 23, 79, {{5, kBlank}, {6, 5}, {23, 22}}},
        {"0 lines blanks the window", kScrollUp, 0, 2, 0, 22, 79, {{2, kBlank}, {12, kBlank}, {22, kBlank}}},
        {"0 lines down blanks too", kScrollDown, 0, 2, 0, 22, 79, {{2, kBlank}, {22, kBlank}}},
        {"up two in a part of rows", kScrollUp, 2, 3, 10, 8, 20, {{3, 5}, {6, 8}, {7, kBlank}, {8, kBlank}}},
        {"down three in a part of rows", kScrollDown, 3, 3, 10, 8, 20, {{3, kBlank}, {5, kBlank}, {6, 3}, {8, 5}}},
        {"one-row window, up", kScrollUp, 1, 23, 0, 23, 79, {{23, kBlank}}},
        {"one-row window, down", kScrollDown, 1, 23, 0, 23, 79, {{23, kBlank}}},
        {"more lines than rows blanks it", kScrollUp, 30, 0, 0, 23, 79, {{0, kBlank}, {23, kBlank}}},
        {"a window beyond the grid moves nothing", kScrollUp, 1, 30, 0, 40, 79, {}},
        {"a window above the grid moves nothing", kScrollUp, 1, -3, 0, 5, 79, {}},
        {"a window turned inside out moves nothing", kScrollDown, 1, 9, 0, 4, 79, {}},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FillPattern();
        Editor.ClearColor = 0x1E;
        PlaceCursor(7, 9);
        ScrollWindow(c.Direction, c.Lines, c.Top, c.Left, c.Bottom, c.Right, Editor.ClearColor);
        for (const RowSource& source : c.Rows) {
            for (int column = c.Left; column <= c.Right; ++column) {
                const Cell want = source.From == kBlank ? Cell{' ', 0x1E} : PatternCell(source.From, column);
                ASSERT_TRUE(Same(CellAt(source.Row, column), want))
                    << "(" << source.Row << "," << column << ") is " << Describe(CellAt(source.Row, column));
            }
        }
        // Every cell outside the window, row 24 above all, is untouched.
        for (int row = 0; row < 25; ++row)
            for (int column = 0; column < 80; ++column) {
                // (A case that checks no rows expects nothing to move at all.)
                const bool inside = !c.Rows.empty() && row >= c.Top && row <= c.Bottom && column >= c.Left &&
                                    column <= c.Right;
                if (!inside) {
                    ASSERT_TRUE(Same(CellAt(row, column), before.Cells[row][column])) << row << "," << column;
                }
            }
        EXPECT_EQ(platform::HardwareCursor.Row, 7);
        EXPECT_EQ(platform::HardwareCursor.Column, 9);
    }
}

TEST_F(Video, ClearScreenBlanksEveryRowAndHomesBothCursors) {
    Editor.ClearColor = 0x4F;
    PlaceCursor(10, 20);
    ClearScreen();
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column) ASSERT_TRUE(Same(CellAt(row, column), Cell{' ', 0x4F}));
    EXPECT_EQ(Editor.CursorRow, 0);
    EXPECT_EQ(Editor.CursorColumn, 0);
    EXPECT_EQ(platform::HardwareCursor.Row, 0);
    EXPECT_EQ(platform::HardwareCursor.Column, 0);
}

struct RectCase {
    const char* Name;
    int Top, Left, Bottom, Right;
    size_t Bytes;  // what the buffer receives
};

// Both paths (whole rows in one copy, a row at a time otherwise) fill the
// buffer in the same packed layout, and put back exactly what they took.
TEST_F(Video, SaveRectAndRestoreRectShareOnePackedLayout) {
    const RectCase cases[] = {
        {"whole rows 23-24", 23, 0, 24, 79, 320},
        {"whole screen", 0, 0, 24, 79, 4000},
        {"menu box 5,29-21,53", 5, 29, 21, 53, 850},
        {"a part of rows 23-24", 23, 1, 24, 79, 316},
        {"one cell", 12, 40, 12, 40, 2},
        {"column 79 only", 3, 79, 6, 79, 8},
        {"left = right + 1 past column 79", 7, 80, 7, 79, 0},
        {"left = right + 1 inside the row", 7, 10, 9, 9, 0},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FillPattern();
        std::array<uint8_t, 4002> buffer;
        buffer.fill(0xEE);
        auto* cells = reinterpret_cast<Cell*>(buffer.data());
        SaveRect(c.Top, c.Left, c.Bottom, c.Right, cells);
        size_t written = 0;
        while (written < buffer.size() && buffer[written] != 0xEE) ++written;
        EXPECT_EQ(written, c.Bytes);
        const int width = c.Right - c.Left + 1;
        for (int row = c.Top; width > 0 && row <= c.Bottom; ++row)
            for (int column = c.Left; column <= c.Right; ++column)
                ASSERT_TRUE(Same(cells[(row - c.Top) * width + (column - c.Left)], PatternCell(row, column)));
        EXPECT_EQ(FirstDifference(before), "");  // saving changes nothing

        // Draw over everything, then put the rectangle back.
        for (auto& line : platform::DisplayMemory.Cells)
            for (Cell& cell : line) cell = Cell{'#', 0x70};
        RestoreRect(c.Top, c.Left, c.Bottom, c.Right, cells);
        for (int row = 0; row < 25; ++row)
            for (int column = 0; column < 80; ++column) {
                const bool inside = row >= c.Top && row <= c.Bottom && column >= c.Left && column <= c.Right;
                ASSERT_TRUE(Same(CellAt(row, column), inside ? PatternCell(row, column) : Cell{'#', 0x70}))
                    << row << "," << column;
            }
    }
}

TEST_F(Video, SaveScreenAndRestoreScreenCarryRow24) {
    ScreenImage image{};
    PlaceCursor(4, 5);
    SaveScreen(image);
    EXPECT_EQ(std::memcmp(&image, &before, sizeof image), 0);
    ClearScreen();
    PlaceCursor(4, 5);
    RestoreScreen(image);
    EXPECT_EQ(FirstDifference(before), "");
    EXPECT_EQ(Editor.CursorRow, 4);
    EXPECT_EQ(Editor.CursorColumn, 5);
}

struct PutTextCase {
    const char* Name;
    int Row, Column;
    const char* Text;
    int LastRow, LastColumn;  // the hardware cursor afterwards
    int Written;              // cells written from (Row, Column)
};

TEST_F(Video, PutTextWritesOneRowCellByCell) {
    const PutTextCase cases[] = {
        {"an empty text writes nothing and leaves the cursor", 3, 3, "", 7, 9, 0},
        {"a word", 3, 3, "Hi!", 3, 5, 3},
        {"control codes as glyphs", 24, 0, "\x01\x07\x0D\x1B", 24, 3, 4},
        {"no wrap past column 79", 2, 78, "abcd", 2, 79, 2},
        {"no wrap through the column's low byte", 2, 250, "abcdefgh", 7, 9, 0},
    };
    for (const PutTextCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FillPattern();
        PlaceCursor(7, 9);
        PutText(c.Row, c.Column, 0x1F, c.Text);
        for (int i = 0; i < c.Written; ++i)
            EXPECT_TRUE(Same(CellAt(c.Row, c.Column + i), Cell{static_cast<uint8_t>(c.Text[i]), 0x1F}));
        // Nothing else changed: compare everything with those cells put back.
        for (int i = 0; i < c.Written; ++i) platform::DisplayMemory.Cells[c.Row][c.Column + i] = PatternCell(c.Row, c.Column + i);
        EXPECT_EQ(FirstDifference(before), "");
        EXPECT_EQ(platform::HardwareCursor.Row, c.LastRow);
        EXPECT_EQ(platform::HardwareCursor.Column, c.LastColumn);
        EXPECT_EQ(Editor.CursorRow, 7);
        EXPECT_EQ(Editor.CursorColumn, 9);
    }
}

TEST_F(Video, WriteCellShowsControlCodesAsGlyphsWithoutActingOnThem) {
    for (int code : {0, 7, 8, 10, 13, 27}) {
        SCOPED_TRACE(code);
        FillPattern();
        SetCursor(1, 1);
        WriteCell(code, 0x0F);
        EXPECT_TRUE(Same(CellAt(1, 1), Cell{static_cast<uint8_t>(code), 0x0F}));
        EXPECT_EQ(platform::HardwareCursor.Row, 1);  // the cursor does not move
        EXPECT_EQ(platform::HardwareCursor.Column, 1);
        platform::DisplayMemory.Cells[1][1] = PatternCell(1, 1);
        EXPECT_EQ(FirstDifference(before), "");
    }
    EXPECT_EQ(headless::BellCount(), 0);  // code 7 is a glyph, not a bell
}

TEST_F(Video, ReadCellGivesZeroExtendedBytesIntoEditorFields) {
    platform::DisplayMemory.Cells[4][4] = Cell{0xDB, 0x8C};  // a blinking full block
    SetCursor(4, 4);
    int character = -1;
    ReadCell(character, Editor.TextColor);
    EXPECT_EQ(character, 0xDB);
    EXPECT_EQ(Editor.TextColor, 0x8C);
    EXPECT_GE(Editor.TextColor, 128);
    EXPECT_EQ(FirstDifference(before, 0, 3), "");  // reading writes nothing
}

TEST_F(Video, CursorShapeAndBell) {
    Editor.CursorStartLine = 0;
    Editor.CursorEndLine = 7;
    HideCursor();
    EXPECT_EQ(platform::HardwareCursor.StartLine, 32);
    RestoreCursorShape();
    EXPECT_EQ(platform::HardwareCursor.StartLine, 0);
    EXPECT_EQ(platform::HardwareCursor.EndLine, 7);
    SetCursorShape(6, 7);
    EXPECT_EQ(platform::HardwareCursor.StartLine, 6);
    Beep();
    EXPECT_EQ(headless::BellCount(), 1);
    EXPECT_EQ(FirstDifference(before), "");
}

}  // namespace
