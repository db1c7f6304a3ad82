// The TheDraw font reader on bytes built here by hand, field by field: each
// type of font, a bundle, and every way a file can be malformed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "codec/outline_style.h"
#include "codec/tdf_font.h"

namespace {

const std::string kHeader = std::string("\x13TheDraw FONTS file\x1a", 20);
const std::string kMark("\x55\xaa\x00\xff", 4);

std::string Word(unsigned value) { return {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)}; }

// One font's bytes. Glyphs are given as their raw bytes (width, height,
// rows, NUL), laid out one after another in the order of their characters;
// the data size and the mark can be set to wrong values.
struct FontBytes {
    std::string name = "Test";
    uint8_t type = 1;
    uint8_t spacing = 1;
    std::map<char, std::string> glyphs;
    int nameLength = -1;   // the name's length byte; -1: the name's own length
    int dataSize = -1;     // -1: the size of the glyph data
    std::map<char, unsigned> offsets;  // offsets set by hand
    std::string mark = kMark;

    std::string Bytes() const {
        std::string data, table;
        for (int c = '!'; c <= '~'; ++c) {
            const auto glyph = glyphs.find(static_cast<char>(c));
            const auto offset = offsets.find(static_cast<char>(c));
            if (offset != offsets.end()) table += Word(offset->second);
            else table += Word(glyph == glyphs.end() ? 0xffff : static_cast<unsigned>(data.size()));
            if (glyph != glyphs.end()) data += glyph->second;
        }
        std::string bytes = mark;
        bytes.push_back(static_cast<char>(nameLength < 0 ? name.size() : nameLength));
        bytes += name + std::string(12 - name.size(), '\0') + std::string(4, '\0');
        bytes.push_back(static_cast<char>(type));
        bytes.push_back(static_cast<char>(spacing));
        bytes += Word(dataSize < 0 ? static_cast<unsigned>(data.size()) : static_cast<unsigned>(dataSize));
        return bytes + table + data;
    }
};

FontBytes MakeFont(const std::string& name, uint8_t type, uint8_t spacing) {
    FontBytes font;
    font.name = name;
    font.type = type;
    font.spacing = spacing;
    return font;
}

std::string File(const std::vector<FontBytes>& fonts, const std::string& end = std::string(1, '\0')) {
    std::string bytes = kHeader;
    for (const FontBytes& font : fonts) bytes += font.Bytes();
    return bytes + end;
}

std::string RowText(const std::vector<Cell>& row) {
    std::string text;
    for (const Cell& cell : row) text.push_back(static_cast<char>(cell.Character));
    return text;
}

// A 2x2 block letter: "ab" over "cd".
const std::string kBlockAB{"\x02\x02" "ab\r" "cd\0", 8};

}  // namespace

TEST(TdfFontReader, ReadsEachTypeOfFontInABundle) {
    FontBytes colour = MakeFont("Fire", 2, 3);
    // 'A' is 3x2: "xy" in 1E and 4F, then a row of one cell; '~' is 1x1.
    colour.glyphs['A'] = std::string("\x03\x02" "x\x1e" "y\x4f" "\r" "z\x07" "\0", 10);
    colour.glyphs['~'] = std::string("\x01\x01" "q\x0c" "\r\0", 6);  // a CR before the NUL ends the last row
    FontBytes block = MakeFont("TwelveLetter", 1, 0);
    block.glyphs['!'] = kBlockAB;
    FontBytes outline = MakeFont("Line", 0, 40);
    outline.glyphs['O'] = std::string("\x02\x03" "EF\r" "CD\r" "KL\0", 11);

    const FontFileRead read = ReadFontFile(File({colour, block, outline}));
    ASSERT_EQ(read.Error, "");
    ASSERT_EQ(read.Fonts.size(), 3u);

    const TdfFont& fire = read.Fonts[0];
    EXPECT_EQ(fire.Name, "Fire");
    EXPECT_EQ(fire.Type, FontType::Colour);
    EXPECT_EQ(fire.Spacing, 3);
    EXPECT_EQ(fire.Characters(), "A~");
    EXPECT_EQ(fire.Height(), 2);
    EXPECT_EQ(fire.SpaceWidth(), 2);  // half of the widest, 3, rounded up
    const Glyph* a = fire.GlyphFor('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Width, 3);
    ASSERT_EQ(a->Rows.size(), 2u);
    EXPECT_EQ(RowText(a->Rows[0]), "xy");
    EXPECT_EQ(a->Rows[0][0].Attribute, 0x1e);
    EXPECT_EQ(a->Rows[0][1].Attribute, 0x4f);
    EXPECT_EQ(RowText(a->Rows[1]), "z");
    ASSERT_NE(fire.GlyphFor('~'), nullptr);
    EXPECT_EQ(fire.GlyphFor('~')->Rows.size(), 1u);
    EXPECT_EQ(fire.GlyphFor('B'), nullptr);
    EXPECT_EQ(fire.GlyphFor(' '), nullptr);
    EXPECT_EQ(fire.GlyphFor(0x7f), nullptr);

    EXPECT_EQ(read.Fonts[1].Name, "TwelveLetter");  // all 12 bytes of the name
    EXPECT_EQ(read.Fonts[1].Type, FontType::Block);
    EXPECT_EQ(read.Fonts[1].Characters(), "!");
    EXPECT_EQ(RowText(read.Fonts[1].GlyphFor('!')->Rows[1]), "cd");
    EXPECT_EQ(read.Fonts[1].GlyphFor('!')->Rows[1][0].Attribute, 0);

    EXPECT_EQ(read.Fonts[2].Type, FontType::Outline);
    EXPECT_EQ(read.Fonts[2].Spacing, 40);
    EXPECT_EQ(read.Fonts[2].Height(), 3);
    EXPECT_EQ(RowText(read.Fonts[2].GlyphFor('O')->Rows[2]), "KL");
}

TEST(TdfFontReader, TheEndOfTheBundle) {
    FontBytes font;
    font.glyphs['A'] = kBlockAB;
    struct Case {
        const char* what;
        std::string end;
        size_t fonts;
    };
    const Case cases[] = {
        {"a NUL after the last font", std::string(1, '\0'), 1},
        {"the file's end after the last font", "", 1},
        {"bytes after the NUL are not read", std::string("\0\x55garbage", 9), 1},
        {"a second font", font.Bytes(), 2},
    };
    for (const Case& c : cases) {
        const FontFileRead read = ReadFontFile(File({font}, c.end));
        EXPECT_EQ(read.Error, "") << c.what;
        EXPECT_EQ(read.Fonts.size(), c.fonts) << c.what;
    }
}

TEST(TdfFontReader, RefusesMalformedFiles) {
    const auto withGlyph = [](const std::string& glyph, uint8_t type = 1) {
        FontBytes font = MakeFont("Test", type, 1);
        font.glyphs['A'] = glyph;
        return font;
    };
    FontBytes good = withGlyph(kBlockAB);
    FontBytes badName = good;
    badName.nameLength = 13;
    FontBytes badType = good;
    badType.type = 3;
    FontBytes badSpacing = good;
    badSpacing.spacing = 42;
    FontBytes badMark = good;
    badMark.mark = std::string("\x55\xaa\x00\xfe", 4);
    FontBytes sizeTooLarge = good;
    sizeTooLarge.dataSize = 9;
    FontBytes offsetPastData = good;
    offsetPastData.offsets['B'] = 8;  // the data is 8 bytes long
    // The glyph's NUL lies beyond its font's data, in the bytes that follow.
    FontBytes sizeTooSmall = good;
    sizeTooSmall.dataSize = 7;
    const std::string goodFont = good.Bytes();

    struct Case {
        const char* what;
        std::string bytes;
        std::string error;  // a part of the message
    };
    const Case cases[] = {
        {"an empty file", "", "not a TheDraw font file"},
        {"a header cut short", kHeader.substr(0, 19), "not a TheDraw font file"},
        {"another header", "\x13TheDraw FONTS filf\x1a", "not a TheDraw font file"},
        {"a screen file", "@1F@Hello\r\n", "not a TheDraw font file"},
        {"no fonts", kHeader + '\0', "holds no fonts"},
        {"no fonts and no end", kHeader, "holds no fonts"},
        {"a wrong font mark", File({badMark}), "font 1 does not start with the font mark"},
        {"a font header cut short", kHeader + goodFont.substr(0, 100), "font 1 its header is cut short"},
        {"a name longer than 12", File({badName}), "name of 13 bytes"},
        {"an unknown type", File({badType}), "unknown type 3"},
        {"a letter spacing over 41", File({badSpacing}), "letter spacing of 42 (at most 41)"},
        {"glyph data past the end of the file", File({sizeTooLarge}, ""), "says its glyph data is 9 bytes, but the file ends after 8"},
        {"an offset past the glyph data", File({offsetPastData}), "'B' at offset 8, past the end of its 8 bytes"},
        {"a glyph that ends beyond its font's data", File({sizeTooSmall}), "'A' that has no end"},
        {"a glyph 31 wide", File({withGlyph(std::string("\x1f\x01" "a\0", 4))}), "'A' that is 31 columns wide"},
        {"a glyph 0 wide", File({withGlyph(std::string("\x00\x01" "a\0", 4))}), "is 0 columns wide"},
        {"a glyph 13 tall", File({withGlyph(std::string("\x01\x0d" "a\0", 4))}), "is 13 rows tall"},
        {"a glyph 0 tall", File({withGlyph(std::string("\x01\x00" "a\0", 4))}), "is 0 rows tall"},
        {"a glyph without its NUL", File({withGlyph(std::string("\x02\x01" "ab", 4))}, ""), "has no end"},
        {"a glyph cut inside its size", File({withGlyph(std::string("\x02", 1))}, ""), "ends inside its size"},
        {"a colour cell without its attribute", File({withGlyph(std::string("\x02\x01" "a\x07" "b", 5), 2)}, ""),
         "runs out inside a cell"},
        {"a row wider than the glyph", File({withGlyph(std::string("\x02\x01" "abc\0", 6))}), "row wider than its width of 2"},
        {"more rows than the glyph's height", File({withGlyph(std::string("\x02\x01" "ab\rcd\0", 8))}),
         "more rows than its height of 1"},
        {"a good font, then a bad one", File({good, badType}), "font 2 has an unknown type 3"},
        {"a file too large", kHeader + goodFont + std::string(kMaxFontFileBytes, '\0'), "larger than 4 MiB"},
    };
    for (const Case& c : cases) {
        const FontFileRead read = ReadFontFile(c.bytes);
        EXPECT_NE(read.Error.find(c.error), std::string::npos) << c.what << ": " << read.Error;
        EXPECT_TRUE(read.Fonts.empty()) << c.what;
    }
}

// Fonts made elsewhere have spacings up to 41 (29h); ours are written with 0
// to 40.
TEST(TdfFontSpacing, ReadUpTo41WrittenUpTo40) {
    struct Case {
        int spacing;
        bool read;
        bool written;
    };
    const Case cases[] = {
        {0, true, true}, {1, true, true}, {40, true, true}, {41, true, false}, {42, false, false}, {255, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        FontBytes bytes = MakeFont("Test", 1, static_cast<uint8_t>(c.spacing));
        bytes.glyphs['A'] = kBlockAB;
        const FontFileRead read = ReadFontFile(File({bytes}));
        EXPECT_EQ(read.Error.empty(), c.read) << read.Error;
        if (c.read) {
            EXPECT_EQ(read.Fonts.at(0).Spacing, c.spacing);
        }

        TdfFont font;
        font.Spacing = c.spacing;
        font.Present['A' - '!'] = true;
        font.Glyphs['A' - '!'] = Glyph{1, 1, {{{'x', 0}}}};
        std::string written, error;
        EXPECT_EQ(WriteFontFile({font}, written, error), c.written) << error;
    }
}

TEST(TdfFontWriter, WritesWhatTheReaderReadsBack) {
    TdfFont font;
    font.Name = "Round";
    font.Type = FontType::Colour;
    font.Spacing = 2;
    const int a = 'A' - '!', tilde = '~' - '!';
    font.Present[a] = font.Present[tilde] = true;
    font.Glyphs[a] = Glyph{3, 2, {{{'x', 0x1e}, {'y', 0x00}, {'z', 0xff}}, {{'w', 0x07}}}};
    font.Glyphs[tilde] = Glyph{1, 3, {{{'q', 0x4c}}}};
    TdfFont block = font;
    block.Type = FontType::Block;
    for (Cell& cell : block.Glyphs[a].Rows[0]) cell.Attribute = 0;  // block fonts keep no colours
    block.Glyphs[a].Rows[1][0].Attribute = 0;
    block.Glyphs[tilde].Rows[0][0].Attribute = 0;

    std::string bytes, error;
    ASSERT_TRUE(WriteFontFile({font, block}, bytes, error)) << error;
    const FontFileRead read = ReadFontFile(bytes);
    ASSERT_EQ(read.Error, "");
    ASSERT_EQ(read.Fonts.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const TdfFont& expected = i == 0 ? font : block;
        const TdfFont& got = read.Fonts[i];
        EXPECT_EQ(got.Name, expected.Name);
        EXPECT_EQ(got.Type, expected.Type);
        EXPECT_EQ(got.Spacing, expected.Spacing);
        EXPECT_EQ(got.Characters(), "A~");
        for (const int index : {a, tilde}) {
            EXPECT_EQ(got.Glyphs[index].Width, expected.Glyphs[index].Width);
            EXPECT_EQ(got.Glyphs[index].Height, expected.Glyphs[index].Height);
            ASSERT_EQ(got.Glyphs[index].Rows.size(), expected.Glyphs[index].Rows.size());
            for (size_t r = 0; r < got.Glyphs[index].Rows.size(); ++r)
                for (size_t c = 0; c < got.Glyphs[index].Rows[r].size(); ++c) {
                    EXPECT_EQ(got.Glyphs[index].Rows[r][c].Character, expected.Glyphs[index].Rows[r][c].Character);
                    EXPECT_EQ(got.Glyphs[index].Rows[r][c].Attribute, expected.Glyphs[index].Rows[r][c].Attribute);
                }
        }
    }

    // What the format cannot hold is refused, not written wrongly.
    TdfFont wide = font;
    wide.Glyphs[a].Width = 31;
    EXPECT_FALSE(WriteFontFile({wide}, bytes, error));
    TdfFont longName = font;
    longName.Name = "ThirteenChars";
    EXPECT_FALSE(WriteFontFile({longName}, bytes, error));
    TdfFont carriageReturn = font;
    carriageReturn.Glyphs[a].Rows[0][0].Character = 13;
    EXPECT_FALSE(WriteFontFile({carriageReturn}, bytes, error));
}

TEST(OutlineStyle, PartsBecomeLinesOfTheStyle) {
    struct Case {
        int style;
        uint8_t part;
        uint8_t character;
    };
    const Case cases[] = {
        {0, 'A', 0xC4}, {0, 'B', 0xC4}, {0, 'C', 0xB3}, {0, 'D', 0xB3},  // ─ ─ │ │
        {0, 'E', 0xDA}, {0, 'F', 0xBF}, {0, 'G', 0xDA}, {0, 'H', 0xBF},  // ┌ ┐ ┌ ┐
        {0, 'I', 0xC0}, {0, 'J', 0xD9}, {0, 'K', 0xC0}, {0, 'L', 0xD9},  // └ ┘ └ ┘
        {0, 'M', 0xB4}, {0, 'N', 0xC3},                                  // ┤ ├
        {1, 'A', 0xCD}, {1, 'B', 0xC4}, {1, 'E', 0xD5}, {1, 'G', 0xDA},  // A doubled: ═ ─ ╒ ┌
        {1, 'J', 0xBE}, {1, 'M', 0xB5},                                  // ╛ ╡
        {4, 'C', 0xBA}, {4, 'D', 0xB3}, {4, 'E', 0xD6}, {4, 'H', 0xB7},  // C doubled: ║ │ ╓ ╖
        {4, 'K', 0xD3}, {4, 'F', 0xBF},                                  // ╙ ┐
        {10, 'N', 0xCC}, {10, 'L', 0xBC}, {10, 'G', 0xC9},               // B and D doubled: ╠ ╝ ╔
        {15, 'E', 0xC9}, {15, 'F', 0xBB}, {15, 'I', 0xC8}, {15, 'L', 0xBC},  // ╔ ╗ ╚ ╝
        {0, 'O', ' '}, {7, 'R', ' '}, {3, '@', ' '},                     // blanks inside a letter
        {0, 'S', 'S'}, {0, 0xDB, 0xDB}, {0, 'a', 'a'},                   // any other byte as itself
        {16, 'A', 0xC4}, {-1, 'E', 0xDA},                                // a style out of range is the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutlineCharacter(c.style, c.part), c.character) << "style " << c.style << " part " << c.part;
}
