// The screen file writer on page images: cells in, bytes out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/screen_file_writer.h"

namespace {

ScreenImage BlankImage(uint8_t attribute = 7) {
    ScreenImage image;
    for (auto& row : image.Cells)
        for (auto& cell : row) cell = Cell{' ', attribute};
    return image;
}

void Put(ScreenImage& image, int row, int column, const std::string& text, uint8_t attribute) {
    for (size_t i = 0; i < text.size(); ++i)
        image.Cells[row][column + i] = Cell{static_cast<uint8_t>(text[i]), attribute};
}

std::string Encode(const std::vector<const ScreenImage*>& pages, ScreenRectangle rectangle = {}) {
    return EncodeScreenFile(pages.data(), pages.size(), rectangle);
}

std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "\r\n";
    return text;
}

}  // namespace

TEST(ScreenFileWriter, WorkedExample) {
    ScreenImage image = BlankImage(7);
    Put(image, 0, 0, "Hi ", 0x1E);
    Put(image, 0, 3, "!", 0x0F);
    Put(image, 2, 0, "ok", 0x07);
    const std::string bytes = Encode({&image});
    const std::string expected = std::string("@1E@Hi @0F@!\r\n") + "\r\n" + "@07@ok\r\n" + Lines(21);
    EXPECT_EQ(bytes, expected);
}

TEST(ScreenFileWriter, BlankDrawingsAre48BytesAPage) {
    const ScreenImage blank = BlankImage(7);
    const ScreenImage blinking = BlankImage(0x87);  // blink and foreground do not make a blank show
    EXPECT_EQ(Encode({&blank}), Lines(24));
    EXPECT_EQ(Encode({&blank, &blinking, &blank}), Lines(72));
}

TEST(ScreenFileWriter, RowsThatEndInAVisibleCell) {
    struct Case {
        const char* what;
        std::string cells;      // row 0 from column 0, one attribute per character below
        std::vector<uint8_t> attributes;
        std::string expectedRow0;
        std::string expectedRow1;  // row 1 holds "B" in 0x0F
    };
    const Case cases[] = {
        {"blue space at the end is kept", "A ", {0x07, 0x17}, "@07@A@17@ \r\n", "@0F@B\r\n"},
        {"blinking black space at the end is cut", "A ", {0x07, 0x87}, "@07@A\r\n", "@0F@B\r\n"},
        {"colour change among blanks before a visible cell", "A  B", {0x07, 0x0F, 0x0F, 0x0E},
         "@07@A@0F@  @0E@B\r\n", "@0F@B\r\n"},
        {"colour change only among trailing blanks", "A  ", {0x07, 0x0F, 0x0F}, "@07@A\r\n", "@0F@B\r\n"},
        {"trailing blanks in the next line's colour need no code there", "A  ", {0x0F, 0x07, 0x07}, "@0F@A\r\n",
         "B\r\n"},
        {"attribute 00 at the start needs no code", "A", {0x00}, "A\r\n", "@0F@B\r\n"},
    };
    for (const Case& c : cases) {
        ScreenImage image = BlankImage(7);
        for (size_t i = 0; i < c.cells.size(); ++i)
            image.Cells[0][i] = Cell{static_cast<uint8_t>(c.cells[i]), c.attributes[i]};
        Put(image, 1, 0, "B", 0x0F);
        const std::string bytes = Encode({&image});
        EXPECT_EQ(bytes, c.expectedRow0 + c.expectedRow1 + Lines(22)) << c.what;
    }
}

TEST(ScreenFileWriter, OnlyColumn79VisibleWritesTheWholeRow) {
    ScreenImage image = BlankImage(7);
    Put(image, 0, 79, "X", 0x0E);
    const std::string expected = "@07@" + std::string(79, ' ') + "@0E@X\r\n" + Lines(23);
    EXPECT_EQ(Encode({&image}), expected);
}

TEST(ScreenFileWriter, EveryByteButNulAndCtrlZIsStoredAsItIs) {
    ScreenImage image = BlankImage(0);
    for (int c = 0; c < 80; ++c) image.Cells[0][c] = Cell{static_cast<uint8_t>(c + 176), 0};
    image.Cells[1][0] = Cell{0, 0};
    image.Cells[1][1] = Cell{13, 0};
    image.Cells[1][2] = Cell{10, 0};
    const std::string bytes = Encode({&image});
    ASSERT_EQ(bytes.size(), 80u + 2 + 5 + 22 * 2);
    for (int c = 0; c < 80; ++c)
        EXPECT_EQ(static_cast<uint8_t>(bytes[c]), c + 176);
    // NUL would end the text for a reader: it goes out as the blank it shows.
    EXPECT_EQ(bytes.substr(82, 5), std::string(" \r\n\r\n", 5));
}

TEST(ScreenFileWriter, NulAndCtrlZCellsAreWrittenAsSpacesInTheirColour) {
    // The cells in every column, so that both the 16-at-a-time and the
    // cell-by-cell ends of the row see them; the colour stays.
    struct Case {
        const char* name;
        int column;
        uint8_t character;
    } cases[] = {{"NUL first", 0, 0}, {"NUL in the middle", 37, 0}, {"Ctrl-Z in the middle", 40, 26},
                 {"NUL last, on blue", 79, 0}, {"Ctrl-Z last", 79, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenImage image = BlankImage(7);
        Put(image, 0, 0, std::string(80, 'x'), 0x07);
        image.Cells[0][c.column] = Cell{c.character, 0x1E};
        std::string expected = c.column > 0 ? "@07@" + std::string(static_cast<size_t>(c.column), 'x') : "";
        expected += "@1E@ ";
        if (c.column < 79) expected += "@07@" + std::string(static_cast<size_t>(79 - c.column), 'x');
        EXPECT_EQ(Encode({&image}), expected + "\r\n" + Lines(23));
        for (const ColorCodeStyle style : {ColorCodeStyle::WildCat, ColorCodeStyle::PCBoard}) {
            const ScreenImage* pages[] = {&image};
            const std::string bytes = EncodeScreenFile(pages, 1, ScreenRectangle{}, style);
            EXPECT_EQ(bytes.find('\0'), std::string::npos);
            EXPECT_EQ(bytes.find('\x1a'), std::string::npos);
        }
    }
}

TEST(ScreenFileWriter, ColorIsCarriedAcrossPages) {
    ScreenImage first = BlankImage(7);
    ScreenImage second = BlankImage(7);
    Put(first, 0, 0, "A", 0x4E);
    Put(second, 0, 0, "B", 0x4E);
    Put(second, 23, 0, "C", 0x1F);
    EXPECT_EQ(Encode({&first, &second}), "@4E@A\r\n" + Lines(23) + "B\r\n" + Lines(22) + "@1F@C\r\n");
}

TEST(ScreenFileWriter, BlockSaveWritesTheBlockRowsAndColumnsOnly) {
    ScreenImage image = BlankImage(7);
    Put(image, 4, 0, std::string(80, 'x'), 7);   // above the block
    Put(image, 5, 0, std::string(80, 'a'), 7);
    Put(image, 6, 12, "b", 0x1F);
    Put(image, 7, 19, "c", 7);
    Put(image, 7, 20, "d", 7);  // right of the block
    const std::string bytes = Encode({&image}, ScreenRectangle{5, 10, 7, 19});
    EXPECT_EQ(bytes, "@07@aaaaaaaaaa\r\n  @1F@b\r\n@07@         c\r\n");
}

TEST(ScreenFileWriter, RectangleOutsideTheImageIsClipped) {
    ScreenImage image = BlankImage(7);
    Put(image, 24, 79, "z", 7);
    EXPECT_EQ(Encode({&image}, ScreenRectangle{20, -5, 40, 200}), Lines(4) + "@07@" + std::string(79, ' ') + "z\r\n");
    EXPECT_EQ(Encode({&image}, ScreenRectangle{5, 0, 4, 79}), "");
    EXPECT_TRUE(IsWholeDrawing(ScreenRectangle{0, 0, 23, 79}));
    EXPECT_FALSE(IsWholeDrawing(ScreenRectangle{0, 0, 23, 78}));
}

// Which pages hold a cell in 00 or FF, wherever it stands; characters 00 and
// FF do not count.
TEST(ScreenFileWriter, HoldsCodeColorsFindsTheTwoColoursAnywhere) {
    ScreenImage page;
    for (auto& row : page.Cells)
        for (Cell& cell : row) cell = Cell{0xFF, 0x07};
    page.Cells[3][3].Character = 0x00;
    EXPECT_FALSE(HoldsCodeColors(page));
    for (int row : {0, 11, 24})
        for (int column : {0, 1, 2, 3, 78, 79})
            for (uint8_t color : {uint8_t{0x00}, uint8_t{0xFF}}) {
                ScreenImage with = page;
                with.Cells[row][column].Attribute = color;
                EXPECT_TRUE(HoldsCodeColors(with)) << row << "," << column << " " << int{color};
            }
    for (uint8_t color : {uint8_t{0x80}, uint8_t{0x7F}, uint8_t{0x01}, uint8_t{0xFE}}) {
        ScreenImage with = page;
        with.Cells[5][5].Attribute = color;
        EXPECT_FALSE(HoldsCodeColors(with)) << int{color};
        EXPECT_EQ(WritableColor(color), color);
    }
    EXPECT_EQ(WritableColor(0x00), 0x80);
    EXPECT_EQ(WritableColor(0xFF), 0x7F);
}

// The copy with writable colours: every attribute as WritableColor makes it,
// every character as it was.
TEST(ScreenFileWriter, CopyWritableChangesOnlyTheTwoColours) {
    ScreenImage page;
    int n = 0;
    for (auto& row : page.Cells)
        for (Cell& cell : row) {
            cell = Cell{static_cast<uint8_t>(n * 7), static_cast<uint8_t>(n)};
            ++n;
        }
    ScreenImage writable;
    CopyWritable(page, writable);
    for (int row = 0; row < kScreenRows; ++row)
        for (int column = 0; column < kScreenColumns; ++column) {
            const Cell& before = page.Cells[row][column];
            const Cell& after = writable.Cells[row][column];
            ASSERT_EQ(after.Character, before.Character) << row << "," << column;
            ASSERT_EQ(after.Attribute, WritableColor(before.Attribute)) << row << "," << column;
        }
}
