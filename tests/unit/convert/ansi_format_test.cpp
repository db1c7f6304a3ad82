#include <gtest/gtest.h>

#include "ansi_format.h"

namespace {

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pages pages = ReadAnsi(c.input);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(Text(pages[0], c.row, c.column, static_cast<int>(strlen(c.text))), c.text);
        EXPECT_EQ(pages[0].Cells[c.row][c.column].Attribute, c.attribute);
    }
}

TEST(AnsiReader, LongArtBecomesPagesOf24Rows) {
    Bytes art;
    for (int row = 0; row < 30; ++row) art += "row " + std::to_string(row) + "\r\n";
    const Pages pages = ReadAnsi(art);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(Text(pages[0], 23, 0, 6), "row 23");
    EXPECT_EQ(Text(pages[1], 0, 0, 6), "row 24");
    EXPECT_EQ(Text(pages[1], 5, 0, 6), "row 29");
}

TEST(AnsiReader, CursorMovesStayInsideBounds) {
    const Pages pages = ReadAnsi("\x1b[999999999;999999999HX\x1b[99999999AY\x1b[99999999DZ");
    EXPECT_LE(pages.size(), 2000u);
    EXPECT_EQ(pages.back().Cells[23][79].Character, 'X');
}

TEST(AnsiReader, SauceRecordIsReadAndNotShown) {
    const Bytes art = WithSauce("0123456789ABCDEF", 10, true);
    const SauceRecord sauce = ReadSauce(art);
    EXPECT_TRUE(sauce.Present);
    EXPECT_EQ(sauce.Width, 10);
    EXPECT_TRUE(sauce.IceColors);
    const Pages pages = ReadAnsi(art);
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
    const Pages back = ReadAnsi(WriteAnsi(pages, false));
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
    const Bytes plain = WriteAnsi(pages, false);
    EXPECT_EQ(plain.find("SAUCE00"), Bytes::npos);
    const Bytes withSauce = WriteAnsi(pages, true, "Title");
    ASSERT_GE(withSauce.size(), 129u);
    EXPECT_EQ(withSauce[withSauce.size() - 129], '\x1a');
    const SauceRecord sauce = ReadSauce(withSauce);
    EXPECT_TRUE(sauce.Present);
    EXPECT_EQ(sauce.Title, "Title");
    EXPECT_EQ(sauce.Width, 80);
    EXPECT_FALSE(sauce.IceColors);
}
