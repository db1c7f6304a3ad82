#include <gtest/gtest.h>

#include "codec/ansi_format.h"
#include "formats.h"

namespace {

// The art's pages as the converter reads them.
Pages ReadArt(const Bytes& art) {
    Drawing drawing;
    std::string error;
    EXPECT_TRUE(ReadDrawing(Format::Ansi, art, drawing, error)) << error;
    return drawing.Images;
}

Bytes WriteArt(const Pages& pages, const SauceRecord* sauce = nullptr, bool ice = false) {
    std::vector<const ScreenImage*> images;
    for (const ScreenImage& page : pages) images.push_back(&page);
    return WriteAnsi(images.data(), images.size(), ScreenRectangle{}, sauce, ice);
}

SauceRecord SauceOf(const Bytes& file) {
    size_t end = 0;
    return ReadSauce(reinterpret_cast<const uint8_t*>(file.data()), file.size(), end);
}

std::string Text(const ScreenImage& page, int row, int from, int count) {
    std::string text;
    for (int c = from; c < from + count; ++c) text += static_cast<char>(page.Cells[row][c].Character);
    return text;
}

Bytes WithSauce(Bytes art, int width, bool ice) {
    Bytes record(128, '\0');
    record.replace(0, 7, "SAUCE00");
    record[94] = 1;
    record[95] = 1;
    record[96] = static_cast<char>(width & 0xFF);
    record[97] = static_cast<char>(width >> 8);
    record[105] = ice ? 1 : 0;
    return art + '\x1a' + record;
}

}  // namespace

TEST(AnsiReader, ColorsAndCursorMovement) {
    struct Case {
        const char* name;
        Bytes input;
        int row, column;
        const char* text;
        int attribute;
    } cases[] = {
        {"plain text", "Hi", 0, 0, "Hi", 0x07},
        {"SGR fg bg bold", "\x1b[1;34;43mX", 0, 0, "X", 0x6 << 4 | 0x9},
        {"SGR blink and reset", "\x1b[5;31mA\x1b[0mB", 0, 0, "A", 0x84},
        {"reverse", "\x1b[7;32;44mR", 0, 0, "R", 0x2 << 4 | 0x1},
        {"bright 90-97", "\x1b[96mC", 0, 0, "C", 0x0B},
        {"bright background 100-107", "\x1b[101mC", 0, 0, "C", 0x80 | 0x40 | 7},
        {"39 and 49 defaults", "\x1b[31;44m\x1b[39;49mD", 0, 0, "D", 0x07},
        {"22 bold off", "\x1b[1;33m\x1b[22mE", 0, 0, "E", 0x06},
        {"CUP", "\x1b[5;10HZ", 4, 9, "Z", 0x07},
        {"HVP", "\x1b[3;2fY", 2, 1, "Y", 0x07},
        {"CUF and CUD", "\x1b[3C\x1b[2BQ", 2, 3, "Q", 0x07},
        {"CUU and CUB", "\x1b[9;9H\x1b[2A\x1b[3DW", 6, 5, "W", 0x07},
        {"save and restore", "\x1b[2;2H\x1b[s\x1b[10;10H\x1b[uS", 1, 1, "S", 0x07},
        {"CR LF", "ab\r\ncd", 1, 0, "cd", 0x07},
        {"TAB", "\tT", 0, 8, "T", 0x07},
        {"wrap at 80", std::string(80, 'x') + "w", 1, 0, "w", 0x07},
        {"80 then CR LF is one row", std::string(80, 'x') + "\r\nn", 1, 0, "n", 0x07},
        {"EL to end", "abcdef\x1b[1;3H\x1b[K", 0, 0, "ab  ", 0x07},
        {"ED 2 clears and homes", "junk\x1b[2JOK", 0, 0, "OK  ", 0x07},
        {"unknown sequences are swallowed", "\x1b[?7h\x1b[=5lA", 0, 0, "A", 0x07},
        {"Ctrl-Z ends the text", "AB\x1a" "CD", 0, 0, "AB  ", 0x07},
        {"38;5 and 48;5 of the 16 colours", "\x1b[38;5;12;48;5;3mX", 0, 0, "X", 0x6 << 4 | 0x9},
        {"48;5 bright background", "\x1b[48;5;9mX", 0, 0, "X", 0x80 | 0x40 | 7},
        {"38;5 beyond 16: the 5 is no blink", "\x1b[31m\x1b[38;5;200mX", 0, 0, "X", 0x0D},
        {"38;2 24-bit: none of r g b is an SGR", "\x1b[38;2;5;1;7mX", 0, 0, "X", 0x00},
        {"CNL: down and to column 1", "\x1b[3;9Hab\x1b[2Ec", 4, 0, "c", 0x07},
        {"CPL: up and to column 1", "\x1b[5;9Hab\x1b[3Fc", 1, 0, "c", 0x07},
        {"CHA: to the column", "ab\x1b[5Gc", 0, 0, "ab  c", 0x07},
        {"HPA: to the column", "ab\x1b[5`c", 0, 4, "c", 0x07},
        {"VPA: to the line, the column kept", "abc\x1b[4dd", 3, 3, "d", 0x07},
        {"ECH erases from the cursor, stays", "abcdef\x1b[1;2H\x1b[3XZ", 0, 0, "aZ  ef", 0x07},
        {"ECH takes the colour in force", "abcdef\x1b[1;2H\x1b[44m\x1b[2X", 0, 1, "  ", 0x17},
        {"CHA beyond the line stops at 80", "\x1b[200GZ", 0, 79, "Z", 0x07},
        {"a cut 38 at the end", "\x1b[1;38mX", 0, 0, "X", 0x0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pages pages = ReadArt(c.input);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(Text(pages[0], c.row, c.column, static_cast<int>(strlen(c.text))), c.text);
        EXPECT_EQ(pages[0].Cells[c.row][c.column].Attribute, c.attribute);
    }
}

TEST(AnsiReader, LongArtBecomesPagesOf24Rows) {
    Bytes art;
    for (int row = 0; row < 30; ++row) art += "row " + std::to_string(row) + "\r\n";
    const Pages pages = ReadArt(art);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(Text(pages[0], 23, 0, 6), "row 23");
    EXPECT_EQ(Text(pages[1], 0, 0, 6), "row 24");
    EXPECT_EQ(Text(pages[1], 5, 0, 6), "row 29");
}

TEST(AnsiReader, CursorMovesStayInsideBoundsAndRowsAreCapped) {
    // The last row a drawing of 9999 pages has, reached by a cursor move.
    const Pages pages = ReadArt("\x1b[239976;999999999HX\x1b[99999999AY\x1b[99999999DZ");
    ASSERT_EQ(pages.size(), 9999u);
    EXPECT_EQ(pages.back().Cells[23][79].Character, 'X');
    EXPECT_EQ(pages[0].Cells[0][0].Character, 'Z');
    EXPECT_EQ(pages[0].Cells[0][80 - 1].Character, 'Y');
    // One row further is refused, whether reached by a move or by line ends.
    for (const Bytes& art : {Bytes("\x1b[239977;1HX"), Bytes("\x1b[999999999;1HX"), Bytes(240000, '\n') + "X"}) {
        Drawing drawing;
        std::string error;
        EXPECT_FALSE(ReadDrawing(Format::Ansi, art, drawing, error));
        EXPECT_NE(error.find("more than 9999 pages"), std::string::npos) << error;
    }
}

// Where a file without any CR has each LF end its line; with CRs about, LF
// moves down in the same column, as a terminal does.
TEST(AnsiReader, LineFeedsWithAndWithoutCarriageReturns) {
    struct Case {
        const char* name;
        Bytes input;
        int row, column;
        const char* text;
    } cases[] = {
        {"LF only: column 0", "AB\nCD\n", 1, 0, "CD"},
        {"LF only, third line", "A\nB\nC", 2, 0, "C"},
        {"LF only after a full line", std::string(80, 'x') + "\nN", 1, 0, "N"},
        {"LF with CRs elsewhere keeps the column", "AB\r\nC\nD", 2, 1, "D"},
        {"CR LF", "AB\r\nCD", 1, 0, "CD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pages pages = ReadArt(c.input);
        EXPECT_EQ(Text(pages[0], c.row, c.column, static_cast<int>(strlen(c.text))), c.text);
        EXPECT_EQ(pages[0].Cells[c.row][0].Character == ' ', c.column > 0);
    }
}

TEST(AnsiReader, SauceRecordIsReadAndNotShown) {
    const Bytes art = WithSauce("0123456789ABCDEF", 10, true);
    const SauceRecord sauce = SauceOf(art);
    EXPECT_TRUE(sauce.Present);
    EXPECT_EQ(sauce.Width, 10);
    EXPECT_TRUE(sauce.IceColors);
    const Pages pages = ReadArt(art);
    EXPECT_EQ(Text(pages[0], 0, 0, 11), "0123456789 ");  // wrapped at the SAUCE width
    EXPECT_EQ(Text(pages[0], 1, 0, 7), "ABCDEF ");
    EXPECT_EQ(Text(pages[0], 2, 0, 5), "     ");  // nothing of the record itself
}

TEST(AnsiWriter, RoundTripKeepsEveryAttributeAndCharacter) {
    Pages pages(2, BlankImage());
    int n = 0;
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 80; ++column, ++n) {
            uint8_t character = static_cast<uint8_t>(33 + n % 200);
            if (character == 27 || character == 26) character = 'x';
            pages[n / 1920 % 2].Cells[row][column] = Cell{character, static_cast<uint8_t>(n % 256)};
            pages[1].Cells[row][column] = Cell{static_cast<uint8_t>('A' + row), static_cast<uint8_t>(255 - n % 256)};
        }
    const Pages back = ReadArt(WriteArt(pages));
    ASSERT_EQ(back.size(), 2u);
    for (int p = 0; p < 2; ++p)
        for (int row = 0; row < 24; ++row)
            for (int column = 0; column < 80; ++column) {
                const Cell a = pages[p].Cells[row][column], b = back[p].Cells[row][column];
                ASSERT_EQ(a.Character, b.Character) << p << " " << row << " " << column;
                ASSERT_EQ(a.Attribute, b.Attribute) << p << " " << row << " " << column;
            }
}

TEST(AnsiWriter, SauceIsOptional) {
    const Pages pages(1, BlankImage());
    const Bytes plain = WriteArt(pages);
    EXPECT_EQ(plain.find("SAUCE00"), Bytes::npos);
    const SauceRecord made = MakeSauce("Title");
    const Bytes withSauce = WriteArt(pages, &made);
    ASSERT_GE(withSauce.size(), 129u);
    EXPECT_EQ(withSauce[withSauce.size() - 129], '\x1a');
    const SauceRecord sauce = SauceOf(withSauce);
    EXPECT_TRUE(sauce.Present);
    EXPECT_EQ(sauce.Title, "Title");
    EXPECT_EQ(sauce.Width, 80);
    EXPECT_FALSE(sauce.IceColors);
}

namespace {

// What a viewer that wraps at once after column 80 (as DOS did) shows of the
// characters of the art: rows of text, escape sequences passed over.
std::vector<std::string> ShownByWrappingViewer(const Bytes& art) {
    std::vector<std::string> rows(1);
    size_t column = 0;
    for (size_t at = 0; at < art.size(); ++at) {
        const char b = art[at];
        if (b == '\x1b') {
            while (at < art.size() && !std::isalpha(static_cast<unsigned char>(art[at]))) ++at;
        } else if (b == '\r') {
            column = 0;
        } else if (b == '\n') {
            rows.emplace_back(column, ' ');
        } else {
            rows.back().resize(std::max(rows.back().size(), column + 1), ' ');
            rows.back()[column++] = b;
            if (column == 80) rows.emplace_back(), column = 0;
        }
    }
    for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1 == 0 ? 0 : row.find_last_not_of(' ') + 1);
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

void PutText(ScreenImage& page, int row, const std::string& text) {
    for (size_t c = 0; c < text.size(); ++c) page.Cells[row][c] = Cell{static_cast<uint8_t>(text[c]), 0x07};
}

}  // namespace

TEST(AnsiWriter, FullRowsEndByTheirWrapAlone) {
    const std::string full(80, 'x');
    Pages pages(1, BlankImage());
    PutText(pages[0], 0, full);  // a full row, then an empty one
    PutText(pages[0], 2, "y");
    PutText(pages[0], 3, full);  // a full row, then text
    PutText(pages[0], 4, "z");
    PutText(pages[0], 5, full);  // the last row shown is full
    const Bytes art = WriteArt(pages);
    EXPECT_EQ(art, "\x1b[0m" + full + " \r\ny\r\n" + full + "z\r\n" + full + "\x1b[0m");
    const std::vector<std::string> expected = {full, "", "y", full, "z", full};
    EXPECT_EQ(ShownByWrappingViewer(art), expected);
    const Pages back = ReadArt(art);
    ASSERT_EQ(back.size(), 1u);
    for (int row = 0; row < 6; ++row) EXPECT_EQ(Text(back[0], row, 0, 80), Text(pages[0], row, 0, 80)) << row;
}

TEST(AnsiWriter, PageCountIsKeptWithBlankPages) {
    struct Case {
        const char* name;
        int pages;
        int textPage;  // the page holding a word, or -1
        int textRow;
    } cases[] = {
        {"one blank page", 1, -1, 0},
        {"a blank last page", 2, 0, 5},
        {"three blank pages", 3, -1, 0},
        {"text on the last row of page 1, page 2 blank", 2, 0, 23},
        {"text on the last page only", 3, 2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pages pages(static_cast<size_t>(c.pages), BlankImage());
        if (c.textPage >= 0) PutText(pages[static_cast<size_t>(c.textPage)], c.textRow, "word");
        const Bytes art = WriteArt(pages);
        const Pages back = ReadArt(art);
        ASSERT_EQ(back.size(), pages.size());
        if (c.textPage >= 0) {
            EXPECT_EQ(Text(back[static_cast<size_t>(c.textPage)], c.textRow, 0, 4), "word");
        }
        EXPECT_EQ(WriteArt(back), art);
    }
}
