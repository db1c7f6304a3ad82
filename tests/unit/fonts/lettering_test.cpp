// Lettering a text in a font, against cells drawn here by hand; the fonts'
// text form they are written in; and the converter's lettering output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/lettering.h"
#include "font_lettering.h"
#include "font_text.h"
#include "formats.h"
#include "platform/cp437.h"

namespace {

// A block font: H three wide, i one wide, - with a row of spaces, v with a
// short second row, | five rows tall (which makes the font five tall).
const char* const kBlockFont = R"(# a test font
font Tiny block 1
char H
|█ █|
|█▀█|
char i
|▄|
|█|
char -
|  |
|▀▀|
char v
|▀▄|
|▄|
char |
|█|
|█|
|█|
|█|
|▀|
)";

const char* const kColourFont = R"(font Hue colour 0
colour r 4C
colour y 0E
char A
|▄▀▄|yry|
|█▀█|rrr|
)";

const char* const kOutlineFont = R"(font Line outline 2
char O
|EAF|
|C@D|
|KBL|
)";

TdfFont Parse(const char* text) {
    std::vector<TdfFont> fonts;
    std::string error;
    EXPECT_TRUE(ParseFontText(text, fonts, error)) << error;
    return fonts.empty() ? TdfFont{} : fonts.front();
}

// The characters of a row of an image, as UTF-8, from a column on.
std::string Row(const ScreenImage& image, int row, int from = 0, int count = 80) {
    std::string text;
    for (int column = from; column < from + count; ++column)
        text += platform::Cp437Utf8(image.Cells[row][column].Character);
    return text;
}

// The attributes of a row as letters: '.' for 07, others by the legend.
std::string Colours(const ScreenImage& image, int row, int count) {
    std::string text;
    for (int column = 0; column < count; ++column) {
        switch (image.Cells[row][column].Attribute) {
            case 0x07: text += '.'; break;
            case 0x1E: text += 't'; break;  // the text colour of the cases
            case 0x4C: text += 'r'; break;
            case 0x0E: text += 'y'; break;
            default: text += '?';
        }
    }
    return text;
}

}  // namespace

TEST(Lettering, TextDrawnInABlockFont) {
    const TdfFont font = Parse(kBlockFont);
    ASSERT_EQ(font.Height(), 5);
    ASSERT_EQ(font.SpaceWidth(), 2);
    const LetterColours colours{0x1E, 0};
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> rows;     // rows 0 on, 13 columns
        std::vector<std::string> colours;  // the same rows' attributes
        int missing = 0;
        int cut = 0;
    };
    const Case cases[] = {
        {"letters one spacing apart; the spaces of a letter are drawn", "Hi-H",
         {"█ █ ▄    █ █", "█▀█ █ ▀▀ █▀█", "            "},
         {"ttt.t.tt.ttt", "ttt.t.tt.ttt", "............"}},
        {"a space advances the space width after the spacing", "H H",
         {"█ █   █ █   ", "█▀█   █▀█   "}, {"ttt...ttt...", "ttt...ttt..."}},
        {"a short row leaves the rest of the letter's box", "vH",
         {"▀▄ █ █      ", "▄  █▀█      "}, {"tt.ttt......", "t..ttt......"}},
        {"a letter the font lacks is left out, with no space", "HxH",
         {"█ █ █ █     "}, {"ttt.ttt....."}, 1, 0},
        {"a character outside ! to ~ is lacking too", "H\tH\xC4",
         {"█ █ █ █     "}, {"ttt.ttt....."}, 2, 0},
        {"the next line is the font's height below, at column 0", "i\nH",
         {"▄           ", "█           ", "            ", "            ", "            ", "█ █         ",
          "█▀█         "},
         {"t...........", "t...........", "............", "............", "............", "ttt.........",
          "ttt........."}},
        {"an empty text is a blank page", "", {"            "}, {"............"}},
    };
    for (const Case& c : cases) {
        const LetteredText lettered = LetterText(font, c.text, colours);
        ASSERT_EQ(lettered.Images.size(), 1u) << c.what;
        for (size_t row = 0; row < c.rows.size(); ++row) {
            EXPECT_EQ(Row(lettered.Images[0], static_cast<int>(row), 0, 12), c.rows[row]) << c.what << ", row " << row;
            EXPECT_EQ(Colours(lettered.Images[0], static_cast<int>(row), 12), c.colours[row]) << c.what << ", row " << row;
        }
        EXPECT_EQ(lettered.Missing, c.missing) << c.what;
        EXPECT_EQ(lettered.Cut, c.cut) << c.what;
    }
}

TEST(Lettering, TheRightEdgeAndFurtherPages) {
    const TdfFont font = Parse(kBlockFont);
    // Twenty H's fill columns 0-78 (each 3 wide and 1 apart); a 21st would
    // start at column 80: it and the rest of its line are left out, and the
    // next line starts again.
    const LetteredText edge = LetterText(font, std::string(21, 'H') + "i\ni", LetterColours{0x1E, 0});
    EXPECT_EQ(edge.Cut, 2);
    EXPECT_EQ(Row(edge.Images[0], 0, 72, 8), "█ █ █ █ ");
    EXPECT_EQ(edge.Images[0].Cells[0][79].Attribute, 0x07);
    EXPECT_EQ(Row(edge.Images[0], 5, 0, 2), "▄ ");

    // Lines five rows apart: the fifth line (rows 20-24) runs onto a second
    // page, its last row at the top of it.
    const LetteredText pages = LetterText(font, "|\n|\n|\n|\n|", LetterColours{0x1E, 0});
    ASSERT_EQ(pages.Images.size(), 2u);
    EXPECT_EQ(Row(pages.Images[0], 20, 0, 2), "█ ");
    EXPECT_EQ(Row(pages.Images[0], 23, 0, 2), "█ ");
    EXPECT_EQ(Row(pages.Images[1], 0, 0, 2), "▀ ");
    EXPECT_EQ(Row(pages.Images[1], 1, 0, 2), "  ");
    EXPECT_EQ(Row(pages.Images[0], 24, 0, 2), "  ");  // row 24 of a page is never drawn

    // Empty lines at the end still take their rows.
    EXPECT_EQ(LetterText(font, "i\n\n\n\n\n", LetterColours{}).Images.size(), 2u);
}

TEST(Lettering, ColourFontsKeepTheirColoursOutlineFontsTakeAStyle) {
    const LetteredText colour = LetterText(Parse(kColourFont), "AA", LetterColours{0x1E, 0});
    EXPECT_EQ(Row(colour.Images[0], 0, 0, 7), "▄▀▄▄▀▄ ");  // spacing 0
    EXPECT_EQ(Colours(colour.Images[0], 0, 7), "yryyry.");
    EXPECT_EQ(Colours(colour.Images[0], 1, 7), "rrrrrr.");

    const TdfFont outline = Parse(kOutlineFont);
    const LetteredText single = LetterText(outline, "OO", LetterColours{0x1E, 0});
    EXPECT_EQ(Row(single.Images[0], 0, 0, 9), "┌─┐  ┌─┐ ");
    EXPECT_EQ(Row(single.Images[0], 1, 0, 9), "│ │  │ │ ");
    EXPECT_EQ(Row(single.Images[0], 2, 0, 9), "└─┘  └─┘ ");
    EXPECT_EQ(Colours(single.Images[0], 1, 9), "ttt..ttt.");
    const LetteredText doubled = LetterText(outline, "O", LetterColours{0x1E, 15});
    EXPECT_EQ(Row(doubled.Images[0], 0, 0, 3), "╔═╗");
    EXPECT_EQ(Row(doubled.Images[0], 2, 0, 3), "╚═╝");
}

TEST(Lettering, DrawLetterKeepsToTheImageAndLeavesWhatItDoesNotCover) {
    const TdfFont font = Parse(kBlockFont);
    ScreenImage image = BlankImage();
    for (auto& row : image.Cells)
        for (Cell& cell : row) cell = Cell{'x', 0x07};
    // v at the right edge: its second column is cut; its short row leaves 'x'.
    DrawLetter(image, 23, font, *font.GlyphFor('v'), 0, 79, LetterColours{0x1E, 0});
    EXPECT_EQ(Row(image, 0, 78, 2), "x▀");
    EXPECT_EQ(Row(image, 1, 78, 2), "x▄");
    // | from row 21 on: rows past the last row given are left out.
    DrawLetter(image, 22, font, *font.GlyphFor('|'), 21, 0, LetterColours{0x1E, 0});
    EXPECT_EQ(Row(image, 21, 0, 1) + Row(image, 22, 0, 1) + Row(image, 23, 0, 1), "██x");
    // Above the image and left of it: nothing is drawn there, the rest is.
    DrawLetter(image, 23, font, *font.GlyphFor('H'), -1, -2, LetterColours{0x1E, 0});
    EXPECT_EQ(Row(image, 0, 0, 2), "█x");
}

TEST(FontText, RefusesWhatItCannotMakeAFontOf) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "no font line"},
        {"# only a comment\n", "no font line"},
        {"font Tiny block\n", "line 1: a font line is"},
        {"font ThirteenChars block 1\n", "longer than 12"},
        {"font Tiny serif 1\n", "outline, block or colour"},
        {"font Tiny block 41\n", "spacing is 0 to 40"},
        {"font Tiny block -1\n", "spacing is 0 to 40"},
        {"char A\n|x|\n", "line 1: a letter before any font line"},
        {"font Tiny block 1\n|x|\n", "line 2: a row before any char line"},
        {"font Tiny block 1\nchar AB\n", "char C, C one of ! to ~"},
        {"font Tiny block 1\nchar  \n", "char C, C one of ! to ~"},
        {"font Tiny block 1\nchar A\n|x|\nchar A\n|y|\n", "line 4: the letter A is drawn twice"},
        {"font Tiny block 1\nchar A\n|x\n", "a row is ended by |"},
        {"font Tiny block 1\nchar A\n|x|y\n", "text after the row's closing |"},
        {"font Tiny block 1\nchar A\n|€|\n", "not in code page 437"},
        {"font Tiny block 1\nchar A\n|\t|\n", "not in code page 437"},
        {"font Tiny block 1\nchar A\n|♪|\n", "code 13"},
        {"font Tiny block 1\nchar A\n||\n", "the letter A has no cells"},
        {"font Tiny block 1\nchar A\n|1234567890123456789012345678901|\n", "wider than 30"},
        {"font Tiny block 1\nchar A\n|x|\n|x|\n|x|\n|x|\n|x|\n|x|\n|x|\n|x|\n|x|\n|x|\n|x|\n|x|\n|x|\n",
         "line 15: a letter taller than 12"},
        {"font Tiny block 1\ncolour a 0E\n", "colour keys are for colour fonts"},
        {"font Hue colour 1\ncolour a 0G\n", "colour K HH"},
        {"font Hue colour 1\nchar A\n|xy|\n", "a colour row is |cells|keys|"},
        {"font Hue colour 1\ncolour a 0E\nchar A\n|xy|a|\n", "a key per cell"},
        {"font Hue colour 1\ncolour a 0E\nchar A\n|xy|ab|\n", "the colour key b has no colour line"},
        {"font Tiny block 1\nwidth 3\n", "unknown line"},
    };
    for (const Case& c : cases) {
        std::vector<TdfFont> fonts;
        std::string error;
        EXPECT_FALSE(ParseFontText(c.text, fonts, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
    }
}

TEST(FontText, ABundleWithCrLfLines) {
    std::vector<TdfFont> fonts;
    std::string error;
    ASSERT_TRUE(ParseFontText("font One block 0\r\nchar ~\r\n|░▒▓|\r\n\r\nfont Two outline 3\nchar !\n|AB|\n", fonts,
                              error))
        << error;
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].Name, "One");
    const Glyph* tilde = fonts[0].GlyphFor('~');
    ASSERT_NE(tilde, nullptr);
    ASSERT_EQ(tilde->Rows.size(), 1u);
    EXPECT_EQ(tilde->Rows[0][0].Character, 0xB0);
    EXPECT_EQ(tilde->Rows[0][2].Character, 0xB2);
    EXPECT_EQ(fonts[1].Type, FontType::Outline);
    EXPECT_EQ(fonts[1].Spacing, 3);
    EXPECT_EQ(fonts[1].Characters(), "!");
}

TEST(ConvertLettering, FontChoiceAndListing) {
    struct Case {
        const char* text;
        const char* path;
        int number;
    };
    const Case good[] = {{"fonts.tdf", "fonts.tdf", 1}, {"fonts.tdf:3", "fonts.tdf", 3},
                         {"a:2:1", "a:2", 1},           {"dir:x/f.tdf", "dir:x/f.tdf", 1},
                         {"f.tdf:", "f.tdf:", 1}};
    for (const Case& c : good) {
        FontChoice choice;
        std::string error;
        ASSERT_TRUE(ParseFontChoice(c.text, choice, error)) << c.text;
        EXPECT_EQ(choice.Path, c.path);
        EXPECT_EQ(choice.Number, c.number);
    }
    for (const char* bad : {"", "f.tdf:0", ":2", "f.tdf:99999"}) {
        FontChoice choice;
        std::string error;
        EXPECT_FALSE(ParseFontChoice(bad, choice, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }

    std::vector<TdfFont> fonts;
    std::string error;
    ASSERT_TRUE(ParseFontText((std::string(kOutlineFont) + kColourFont).c_str(), fonts, error)) << error;
    fonts[1].Name = "\x01Hue";  // a name byte that is a control code shows as its glyph
    EXPECT_EQ(FontListing(fonts),
              " 1  Line          outline   3  O\n"
              " 2  ☺Hue          colour    2  A\n");
}

TEST(ConvertLettering, WritesTheLettersInTheOutputFormat) {
    const TdfFont font = Parse(kColourFont);
    std::string notice;
    const Drawing drawing = LetteringDrawing(font, "A?A", LetterColours{}, notice);
    EXPECT_EQ(notice, "1 character(s) the font lacks were left out");
    Bytes out;
    std::string error;
    ASSERT_TRUE(WriteDrawing(Format::WildCat, drawing, ConvertOptions{}, out, error, notice)) << error;
    // Two rows of letters in their colours, then the blank rows of the page.
    std::string expected = "@0E@\xDC@4C@\xDF@0E@\xDC\xDC@4C@\xDF@0E@\xDC\r\n@4C@\xDB\xDF\xDB\xDB\xDF\xDB\r\n";
    for (int row = 2; row < 24; ++row) expected += "\r\n";
    EXPECT_EQ(out.substr(0, expected.size()), expected);

    std::string cut;
    LetteringDrawing(font, std::string(27, 'A') + "~", LetterColours{}, cut);
    EXPECT_EQ(cut, "1 character(s) the font lacks were left out; 1 letter(s) past column 80 were left out");
}

TEST(ConvertLettering, LinesOfTheText) {
    struct Case {
        std::string text;
        std::string lines;
    };
    const Case cases[] = {
        {"AB\nCD", "AB\nCD"},     {"AB\\nCD", "AB\nCD"}, {"A\\\\nB", "A\\nB"},
        {"A\\B", "A\\B"},         {"AB\\", "AB\\"},     {"\\\\\\n", "\\\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(LetteringLines(c.text), c.lines) << c.text;
}
