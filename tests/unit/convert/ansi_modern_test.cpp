// What modern ANSI files carry besides the colours of the PC: terminal
// strings, private and unknown sequences, the bright colour codes, 256 and
// 24-bit colours, and UTF-8 text.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "codec/ansi_format.h"
#include "codec/drawing.h"

namespace {

struct Read {
    Pages Images;
    AnsiReadResult Result;
};

Read ReadBytes(const std::string& art, size_t maxPages = kMaxPages) {
    Read read;
    const AnsiPageSource pageAt = [&](size_t index) -> ScreenImage* {
        while (read.Images.size() <= index) read.Images.push_back(BlankImage());
        return &read.Images[index];
    };
    read.Result = ReadAnsi(reinterpret_cast<const uint8_t*>(art.data()), art.size(), maxPages, pageAt);
    return read;
}

// The first row's characters up to its last one that is not a space.
std::string RowText(const ScreenImage& page, int row) {
    std::string text;
    for (const Cell& cell : page.Cells[row]) text += static_cast<char>(cell.Character);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// "character attribute" pairs of the cells of a row that are not blank.
std::vector<std::pair<char, int>> ShownCells(const ScreenImage& page, int row, int count) {
    std::vector<std::pair<char, int>> cells;
    for (int c = 0; c < count; ++c) cells.emplace_back(page.Cells[row][c].Character, page.Cells[row][c].Attribute);
    return cells;
}

}  // namespace

TEST(AnsiReaderStrings, TerminalStringsAndForeignSequencesDrawNothing) {
    struct Case {
        const char* name;
        std::string input;
        const char* row;  // row 0 as drawn
    } cases[] = {
        {"an OSC link to BEL", "Hi \x1b]8;;http://x.org\aLink\x1b]8;;\a end\r\n", "Hi Link end"},
        {"an OSC title to ST", "A\x1b]0;title\x1b\\B", "AB"},
        {"DCS to ST, then two-byte escapes with an intermediate", "A\x1bPqDCS\x1b\\B\x1b(0F\x1b#8G\r\n", "ABFG"},
        {"APC, PM and SOS", "1\x1b_apc\x1b\\2\x1b^pm\a3\x1bXsos\x1b\\4", "1234"},
        {"a string holding ESC [ is still one string", "A\x1b]x\x1b[31mstill\aB", "AB"},
        {"ESC ) B and ESC SP F", "A\x1b)BB\x1b F", "AB"},
        {"an unterminated string ends at the end of the file", "ok\x1b]2;never ends", "ok"},
        {"private markers ? > = <", "A\x1b[?25l\x1b[>1;2c\x1b[=5h\x1b[<0;1;2MB", "AB"},
        {"an unknown final byte", "A\x1b[5;5zB\x1b[2~C", "ABC"},
        {"CSI with an intermediate byte", "A\x1b[2 qB", "AB"},
        {"ESC ESC: the second escape begins again", "A\x1b\x1b[31mB\x1b\x1b\x1b[0mC", "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = ReadBytes(c.input);
        ASSERT_EQ(read.Images.size(), 1u);
        EXPECT_EQ(RowText(read.Images[0], 0), c.row);
        EXPECT_EQ(RowText(read.Images[0], 1), "");
        EXPECT_EQ(read.Images[0].Cells[0][0].Attribute, 0x07);
    }
}

TEST(AnsiReaderColours, BrightCodesSwitchOffAgainWhileBoldAndBlinkKeepTheirOwn) {
    const Read read = ReadBytes("\x1b[91mA\x1b[31mB\x1b[39mC\x1b[0m \x1b[101mD\x1b[41mE\x1b[49mF\r\n");
    const std::vector<std::pair<char, int>> expected = {{'A', 0x0C}, {'B', 0x04}, {'C', 0x07}, {' ', 0x07},
                                                        {'D', 0xC7}, {'E', 0x47}, {'F', 0x07}};
    EXPECT_EQ(ShownCells(read.Images[0], 0, 7), expected);

    struct Case {
        const char* name;
        std::string input;
        int attribute;
    } cases[] = {
        {"bold stays through 31", "\x1b[1;91m\x1b[31mX", 0x0C},
        {"22 ends bold, not 91", "\x1b[1;91m\x1b[22mX", 0x0C},
        {"22 after bold and 31", "\x1b[1;31m\x1b[22mX", 0x04},
        {"blink stays through 41", "\x1b[5;101m\x1b[41mX", 0xC7},
        {"25 ends blink, not 101", "\x1b[5;101m\x1b[25mX", 0xC7},
        {"25 after blink and 41", "\x1b[5;41m\x1b[25mX", 0x47},
        {"0 ends all", "\x1b[1;5;97;107m\x1b[0mX", 0x07},
        {"reverse swaps the colours, the brightness stays in front", "\x1b[7;92;44mX", 0x29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadBytes(c.input).Images[0].Cells[0][0].Attribute, c.attribute);
    }
}

TEST(AnsiReaderColours, ColoursBeyondTheSixteenTakeTheNearestVgaColour) {
    const std::string ice = [] {
        std::string record(128, '\0');
        record.replace(0, 7, "SAUCE00");
        record[94] = 1, record[95] = 1, record[96] = 80, record[105] = 1;
        return "\x1a" + record;
    }();
    struct Case {
        const char* name;
        std::string input;
        int attribute;
    } cases[] = {
        {"256: cube red is the VGA red", "\x1b[38;5;196mX", 0x04},
        {"256: a light red is bright red", "\x1b[38;5;203mX", 0x0C},
        {"256: a dark orange is brown", "\x1b[38;5;130mX", 0x06},
        {"256: grey 240 is dark grey", "\x1b[38;5;240mX", 0x08},
        {"256: grey 250 is light grey", "\x1b[38;5;250mX", 0x07},
        {"256 with colons", "\x1b[38:5:21mX", 0x01},
        {"24-bit white", "\x1b[38;2;255;255;255mX", 0x0F},
        {"24-bit near VGA brown", "\x1b[38;2;170;85;0mX", 0x06},
        {"24-bit with colons and a colour space", "\x1b[38:2::0:170:170mX", 0x03},
        {"24-bit with colons, no colour space", "\x1b[38:2:0:0:170mX", 0x01},
        {"a background takes the nearest of 8", "\x1b[48;2;255;85;85mX", 0x67},
        {"a background of 256 takes the nearest of 8", "\x1b[48;5;231mX", 0x77},
        {"with iCE colours a background takes the nearest of 16", "\x1b[48;2;255;85;85mX" + ice, 0xC7},
        {"codes after a colon colour are read", "\x1b[38:5:203;44mX", 0x1C},
        {"codes after a 24-bit colour are read", "\x1b[38;2;0;0;0;5mX", 0x80},
        {"bold brightens a 256 colour of the eight", "\x1b[1;38;5;1mX", 0x0C},
        {"a colour out of range changes nothing", "\x1b[32;38;5;300mX", 0x02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadBytes(c.input).Images[0].Cells[0][0].Attribute, c.attribute);
    }
}

TEST(AnsiReaderUtf8, Utf8TextIsReadAsItsCodePageCharacters) {
    const Read read = ReadBytes("\xe2\x96\x88\xe2\x96\x80\xe2\x96\x84 caf\xc3\xa9\r\n\xe2\x98\xba\xe2\x86\x92!");
    EXPECT_TRUE(read.Result.Utf8);
    EXPECT_EQ(read.Result.Unmapped, 0u);
    EXPECT_EQ(RowText(read.Images[0], 0), "\xdb\xdf\xdc caf\x82");
    // The glyphs of the control codes are characters, never controls: a
    // smiling face (1) and the arrow that is Ctrl-Z's code (26).
    EXPECT_EQ(RowText(read.Images[0], 1), "\x01\x1a!");
}

TEST(AnsiReaderUtf8, CharactersThePcLacksBecomeQuestionMarksAndAreCounted) {
    const Read read = ReadBytes("\xe2\x82\xac 5 \xf0\x9f\x98\x80 \xc3\xa9");
    EXPECT_TRUE(read.Result.Utf8);
    EXPECT_EQ(read.Result.Unmapped, 2u);
    EXPECT_EQ(RowText(read.Images[0], 0), "? 5 ? \x82");
}

TEST(AnsiReaderUtf8, CodePageArtStaysCodePageArt) {
    struct Case {
        const char* name;
        std::string input;
        const char* row;
    } cases[] = {
        {"box drawing bytes are no UTF-8", "\xc9\xcd\xcd\xbb", "\xc9\xcd\xcd\xbb"},
        {"one stray byte spoils UTF-8", "\xe2\x96\x88 \xb0", "\xe2\x96\x88 \xb0"},
        {"ASCII alone", "plain", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = ReadBytes(c.input);
        EXPECT_FALSE(read.Result.Utf8);
        EXPECT_EQ(RowText(read.Images[0], 0), c.row);
    }
    // A SAUCE record says the art is of the code page, whatever its bytes.
    std::string record(128, '\0');
    record.replace(0, 7, "SAUCE00");
    record[94] = 1, record[95] = 1, record[96] = 80;
    const Read withSauce = ReadBytes("caf\xc3\xa9\x1a" + record);
    EXPECT_FALSE(withSauce.Result.Utf8);
    EXPECT_EQ(RowText(withSauce.Images[0], 0), "caf\xc3\xa9");
}

TEST(AnsiReaderCost, RepeatedClearsCostNoPageOfWorkEach) {
    // A million clears of a blank page: read in a moment, where a page of
    // stores for each would take seconds.
    std::string art = "A";
    art.reserve(4'000'100);
    for (int i = 0; i < 1'000'000; ++i) art += "\x1b[2J";
    const auto start = std::chrono::steady_clock::now();
    const Read read = ReadBytes(art + "B");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 3.0);
    EXPECT_EQ(RowText(read.Images[0], 0), "B");
}

TEST(AnsiReaderCost, AClearAfterAWriteOrInAnotherColourStillClears) {
    struct Case {
        const char* name;
        std::string input;
        int row, column;
        char character;
        int attribute;
    } cases[] = {
        {"written after a clear, cleared again", "\x1b[2JA\x1b[5;5HB\x1b[2J\x1b[2JC", 4, 4, ' ', 0x07},
        {"cleared in blue after black", "x\x1b[2J\x1b[2J\x1b[44m\x1b[2J\x1b[2J", 23, 79, ' ', 0x17},
        {"a clear on another page leaves the first alone", "\x1b[2J\x1b[30;1HX\x1b[2J\x1b[1;1HY\x1b[2J", 0, 0, ' ', 0x07},
        {"written on the first page between clears of the second", "\x1b[30;1H\x1b[2J\x1b[1;1HY\x1b[30;1H\x1b[2J", 0, 0, 'Y', 0x07},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = ReadBytes(c.input);
        const Cell cell = read.Images[0].Cells[c.row][c.column];
        EXPECT_EQ(cell.Character, c.character);
        EXPECT_EQ(cell.Attribute, c.attribute);
    }
}

namespace {

std::string WriteArt(const Pages& pages, const AnsiTarget& target, bool ice = false,
                     const SauceRecord* sauce = nullptr) {
    std::vector<const ScreenImage*> images;
    for (const ScreenImage& page : pages) images.push_back(&page);
    return WriteAnsi(images.data(), images.size(), ScreenRectangle{}, sauce, ice, target);
}

void PutText(ScreenImage& page, int row, const std::string& text, uint8_t attribute = 0x07) {
    for (size_t c = 0; c < text.size(); ++c) page.Cells[row][c] = Cell{static_cast<uint8_t>(text[c]), attribute};
}

// Every cell of the two drawings alike, rows 0-23.
void ExpectSameCells(const Pages& written, const Pages& back) {
    ASSERT_EQ(back.size(), written.size());
    for (size_t p = 0; p < written.size(); ++p)
        for (int row = 0; row < kPageRows; ++row)
            for (int column = 0; column < kScreenColumns; ++column) {
                const Cell a = written[p].Cells[row][column], b = back[p].Cells[row][column];
                ASSERT_TRUE(a.Character == b.Character && a.Attribute == b.Attribute)
                    << "page " << p << " row " << row << " column " << column << ": " << int(a.Character) << "/"
                    << int(a.Attribute) << " came back as " << int(b.Character) << "/" << int(b.Attribute);
            }
}

// A drawing with every character and every colour in it, full rows, an empty
// row after a full one and a blank last page row: what the targets must carry.
Pages EveryCellDrawing(bool withControls) {
    Pages pages(2, BlankImage());
    int n = 0;
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 80; ++column, ++n) {
            uint8_t character = static_cast<uint8_t>(n * 7 % 256);
            if (character == 0 || (!withControls && (character < 32 || character == 127))) character = 'x';
            pages[0].Cells[row][column] = Cell{character, static_cast<uint8_t>(n % 256)};
        }
    PutText(pages[1], 0, std::string(80, '#'), 0x1E);  // a full row, an empty one after it
    PutText(pages[1], 2, "after", 0x4F);
    PutText(pages[1], 5, std::string(80, '='), 0x07);  // the last row shown is full
    return pages;
}

}  // namespace

TEST(AnsiWriterTargets, CrLfEndsEveryRowAndWrapLeavesFullRowsToTheWrap) {
    const std::string full(80, 'x');
    Pages pages(1, BlankImage());
    PutText(pages[0], 0, full);
    PutText(pages[0], 2, "y");
    PutText(pages[0], 3, full);
    EXPECT_EQ(WriteArt(pages, {AnsiLineEnds::CrLf, false}),
              "\x1b[0m" + full + "\r\n\r\ny\r\n" + full + "\r\n\x1b[0m");
    EXPECT_EQ(WriteArt(pages, {AnsiLineEnds::Wrap, false}), "\x1b[0m" + full + " \r\ny\r\n" + full + "\x1b[0m");
}

TEST(AnsiWriterTargets, Utf8ArtWritesGlyphsAndTheBrightCodes) {
    Pages pages(1, BlankImage());
    pages[0].Cells[0][0] = Cell{0xDB, 0x0C};  // a block in bright red
    pages[0].Cells[0][1] = Cell{0x01, 0x1F};  // a face, bright white on blue
    pages[0].Cells[0][2] = Cell{0x00, 0x9E};  // NUL, yellow on blinking blue
    pages[0].Cells[0][3] = Cell{0x82, 0x07};  // e acute
    EXPECT_EQ(WriteArt(pages, {AnsiLineEnds::Wrap, true}),
              "\x1b[0m\x1b[0;91;40m\xe2\x96\x88\x1b[0;97;44m\xe2\x98\xba\x1b[0;5;93;44m \x1b[0;37;40m\xc3\xa9\r\n"
              "\x1b[0m");
    // With iCE colours bit 7 is a bright background: 100-107, no blink.
    EXPECT_NE(WriteArt(pages, {AnsiLineEnds::Wrap, true}, true).find("\x1b[0;93;104m "), std::string::npos);
}

TEST(AnsiWriterTargets, EveryTargetReadsBackCellForCell) {
    struct Case {
        const char* name;
        AnsiTarget target;
        bool ice;
        bool controls;  // the drawing holds the codes 1-31 and 127 (only UTF-8 can carry them)
    } cases[] = {
        {"code page, wrap", {AnsiLineEnds::Wrap, false}, false, false},
        {"code page, CR LF", {AnsiLineEnds::CrLf, false}, false, false},
        {"code page, CR LF, iCE", {AnsiLineEnds::CrLf, false}, true, false},
        {"UTF-8, wrap", {AnsiLineEnds::Wrap, true}, false, true},
        {"UTF-8, CR LF", {AnsiLineEnds::CrLf, true}, false, true},
        {"UTF-8, CR LF, iCE", {AnsiLineEnds::CrLf, true}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pages pages = EveryCellDrawing(c.controls);
        const std::string art = WriteArt(pages, c.target, c.ice);
        const Read read = ReadBytes(art);
        EXPECT_EQ(read.Result.Utf8, c.target.Utf8);
        EXPECT_EQ(read.Result.Unmapped, 0u);
        ExpectSameCells(pages, read.Images);
    }
}

TEST(AnsiWriterTargets, Utf8ArtGoesWithoutASauceRecord) {
    const Pages pages = EveryCellDrawing(true);
    const SauceRecord sauce = MakeSauce("title");
    const std::string art = WriteArt(pages, {AnsiLineEnds::CrLf, true}, false, &sauce);
    EXPECT_EQ(art.find("SAUCE00"), std::string::npos);
    EXPECT_EQ(art.find('\x1a'), std::string::npos);
    EXPECT_NE(WriteArt(pages, {AnsiLineEnds::CrLf, false}, false, &sauce).find("SAUCE00"), std::string::npos);
}
