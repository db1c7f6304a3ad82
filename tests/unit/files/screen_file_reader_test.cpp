// The screen file reader on bytes: text in, page images out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/screen_file_reader.h"
#include "codec/screen_file_writer.h"

namespace {

struct Expect {
    int page;
    int row;
    int column;
    std::string text;  // the characters from (row, column) on
    uint8_t attribute;  // of each of them
};

std::vector<ScreenImage> Decode(const std::string& text, size_t maxPages = 100) {
    return DecodeScreenText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), 0x07, maxPages);
}

std::string Repeat(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

}  // namespace

TEST(ScreenFileReader, Cases) {
    struct Case {
        const char* what;
        std::string text;
        size_t pages;
        std::vector<Expect> cells;
    };
    const std::string s85(85, 'x');
    const std::string s80(80, 'y');
    const Case cases[] = {
        {"lower-case digits", "@0e@x", 1, {{0, 0, 0, "x", 0x0E}, {0, 0, 1, " ", 0x07}}},
        {"not a code", "@1G@", 1, {{0, 0, 0, "@1G@", 0x0F}, {0, 0, 4, " ", 0x07}}},
        {"save and restore the colour", "@4E@A@00@@1F@B@FF@C", 1, {{0, 0, 0, "A", 0x4E}, {0, 0, 1, "B", 0x1F},
                                                                   {0, 0, 2, "C", 0x4E}}},
        {"restore before any save", "@1F@A@FF@B", 1, {{0, 0, 0, "A", 0x1F}, {0, 0, 1, "B", 0x0F}}},
        {"85 characters wrap", s85 + "\r\n", 1, {{0, 0, 0, std::string(80, 'x'), 0x0F},
                                                  {0, 1, 0, "xxxxx", 0x0F}, {0, 1, 5, " ", 0x07}, {0, 2, 0, " ", 0x07}}},
        {"exactly 80 then CR LF advances one row", s80 + "\r\nz\r\n", 1, {{0, 0, 0, s80, 0x0F}, {0, 1, 0, "z", 0x0F},
                                                                          {0, 2, 0, " ", 0x07}}},
        {"a code after the 80th character still applies", s80 + "@1E@\r\nz", 1,
         {{0, 0, 79, "y", 0x0F}, {0, 1, 0, "z", 0x1E}}},
        {"LF-only line ends", "ab\ncd\n\nef\n", 1, {{0, 0, 0, "ab", 0x0F}, {0, 1, 0, "cd", 0x0F}, {0, 2, 0, " ", 0x07},
                                                    {0, 3, 0, "ef", 0x0F}, {0, 4, 0, " ", 0x07}}},
        {"CR LF with a lone LF: the LF is a character", "ab\ncd\r\nef\r\n", 1,
         {{0, 0, 0, "ab\ncd", 0x0F}, {0, 1, 0, "ef", 0x0F}}},
        {"CR takes the byte after it along", "ab\rXcd\r\n", 1, {{0, 0, 0, "ab", 0x0F}, {0, 0, 2, " ", 0x07}, {0, 1, 0, "cd", 0x0F}}},
        {"last byte CR", "ab\r", 1, {{0, 0, 0, "ab", 0x0F}, {0, 0, 2, " ", 0x07}, {0, 1, 0, " ", 0x07}}},
        {"empty file", "", 1, {{0, 0, 0, std::string(80, ' '), 0x07}, {0, 23, 0, std::string(80, ' '), 0x07},
                               {0, 24, 0, std::string(80, ' '), 0x07}}},
        {"an @ near the end", "@1E@a@1E", 1, {{0, 0, 0, "a@1E", 0x1E}}},
        {"an @ three from the end", "@1E", 1, {{0, 0, 0, "@1E", 0x0F}, {0, 0, 3, " ", 0x07}}},
        {"a zero byte ends the text", std::string("ab\0cd", 5), 1, {{0, 0, 0, "ab", 0x0F}, {0, 0, 2, " ", 0x07}, {0, 1, 0, " ", 0x07}}},
        {"a zero byte after CR is passed over", std::string("ab\r\0cd\r\n", 8), 1,
         {{0, 0, 0, "ab", 0x0F}, {0, 1, 0, "cd", 0x0F}}},
        {"macros are text", "@USER@ @BBS@", 1, {{0, 0, 0, "@USER@ @BBS@", 0x0F}}},
        {"24 lines are one page", Repeat("q\r\n", 24), 1, {{0, 23, 0, "q", 0x0F}, {0, 24, 0, " ", 0x07}}},
        {"the 25th line starts page 2, colours carried", "@1E@" + Repeat("q\r\n", 24) + "r\r\n", 2,
         {{0, 23, 0, "q", 0x1E}, {0, 24, 0, " ", 0x07}, {1, 0, 0, "r", 0x1E}, {1, 0, 1, " ", 0x07},
          {1, 1, 0, " ", 0x07}}},
        {"a wrap on row 23 goes on at page 2", Repeat("\r\n", 23) + s85, 2,
         {{0, 23, 0, std::string(80, 'x'), 0x0F}, {1, 0, 0, "xxxxx", 0x0F}, {1, 0, 5, " ", 0x07}}},
        {"LF-only files page too", Repeat("\n", 24) + "w\n", 2, {{0, 0, 0, " ", 0x07}, {1, 0, 0, "w", 0x0F}}},
    };
    for (const Case& c : cases) {
        const std::vector<ScreenImage> pages = Decode(c.text);
        ASSERT_EQ(pages.size(), c.pages) << c.what;
        for (const Expect& e : c.cells) {
            for (size_t i = 0; i < e.text.size(); ++i) {
                const Cell& cell = pages[e.page].Cells[e.row][e.column + i];
                EXPECT_EQ(cell.Character, static_cast<uint8_t>(e.text[i]))
                    << c.what << " at page " << e.page << " (" << e.row << "," << e.column + i << ")";
                EXPECT_EQ(cell.Attribute, e.attribute)
                    << c.what << " at page " << e.page << " (" << e.row << "," << e.column + i << ")";
            }
        }
    }
}

TEST(ScreenFileReader, WorkedExampleReadsBack) {
    const std::string text = std::string("@1E@Hi @0F@!\r\n") + "\r\n" + "@07@ok\r\n";
    const std::vector<ScreenImage> pages = Decode(text);
    ASSERT_EQ(pages.size(), 1u);
    const Cell expected[] = {{'H', 0x1E}, {'i', 0x1E}, {' ', 0x1E}, {'!', 0x0F}, {' ', 0x07}};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(pages[0].Cells[0][c].Character, expected[c].Character);
        EXPECT_EQ(pages[0].Cells[0][c].Attribute, expected[c].Attribute);
    }
    EXPECT_EQ(pages[0].Cells[2][0].Character, 'o');
    EXPECT_EQ(pages[0].Cells[2][1].Attribute, 0x07);
}

TEST(ScreenFileReader, PageLimitStopsReading) {
    const std::vector<ScreenImage> pages = Decode(Repeat("\r\n", 24 * 10) + "x", 3);
    EXPECT_EQ(pages.size(), 3u);
}

TEST(ScreenFileReader, WhatTheWriterWritesReadsBack) {
    // Three pages with colours, blanks on coloured backgrounds and full rows.
    std::vector<ScreenImage> drawing(3);
    for (int p = 0; p < 3; ++p)
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c) {
                const bool visible = r < 24 && (r * 7 + c * 3 + p) % 5 != 0;
                const uint8_t attribute = static_cast<uint8_t>(0x01 + (r + c / 10 + p) % 0x7E);
                // No @ among the characters: four cells reading @, two hex
                // digits and @ would come back as a code.
                const uint8_t character = static_cast<uint8_t>((r + c + p) % 2 != 0 ? 'a' + (r + c) % 26 : 0xB0 + c % 40);
                drawing[p].Cells[r][c] = visible ? Cell{character, attribute} : Cell{' ', 0x07};
            }
    std::vector<const ScreenImage*> pointers;
    for (const ScreenImage& page : drawing) pointers.push_back(&page);
    const std::string bytes = EncodeScreenFile(pointers.data(), pointers.size(), ScreenRectangle{});
    const std::vector<ScreenImage> pages = Decode(bytes);
    ASSERT_EQ(pages.size(), 3u);
    for (int p = 0; p < 3; ++p)
        for (int r = 0; r < 24; ++r)
            for (int c = 0; c < 80; ++c) {
                ASSERT_EQ(pages[p].Cells[r][c].Character, drawing[p].Cells[r][c].Character) << p << r << c;
                ASSERT_EQ(pages[p].Cells[r][c].Attribute, drawing[p].Cells[r][c].Attribute) << p << r << c;
            }
}

TEST(ScreenFileReader, SurvivesAnyBytes) {
    // A cheap stand-in for the fuzzer: pseudo-random texts rich in @, digits,
    // CR, LF and zero bytes.
    const char alphabet[] = "@@@0F1e\r\r\n\n\0xyz";
    uint32_t seed = 12345;
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int length = static_cast<int>(seed % 600);
        for (int i = 0; i < length; ++i) {
            seed = seed * 1103515245 + 12345;
            text += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
        }
        const std::vector<ScreenImage> pages = Decode(text, 50);
        ASSERT_GE(pages.size(), 1u);
        for (const ScreenImage& page : pages)
            for (int c = 0; c < 80; ++c) ASSERT_EQ(page.Cells[24][c].Attribute, 0x07);  // row 24 is never written
    }
}
