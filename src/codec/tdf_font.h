// TheDraw fonts (.tdf): a file holds one or more fonts, each a set of big
// letters for the characters '!' to '~', every letter a small picture of
// characters (and, in a colour font, their colours). The reader trusts no
// length or offset of the file; the writer makes the files of our own fonts.
//
// The file: a 20-byte header (the byte 19, "TheDraw FONTS file", Ctrl-Z),
// then the fonts one after another, then a NUL byte (or the file's end).
// A font: the mark 55 AA 00 FF, a name (a length byte and 12 bytes), 4
// reserved bytes, the type (0 outline, 1 block, 2 colour), the letter
// spacing (0-40 written, 0-41 read), the size of its glyph data (16 bits, low byte first), 94
// offsets into that data for '!' to '~' (0xFFFF: no such letter), and the
// data. A glyph: its width (1-30) and height (1-12), then its rows, each
// ended by CR, the glyph by NUL; a row is characters, or in a colour font
// character and attribute pairs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/types.h"

enum class FontType : uint8_t { Outline = 0, Block = 1, Colour = 2 };

constexpr int kFirstFontCharacter = '!';
constexpr int kFontCharacters = 94;     // '!' to '~'
constexpr int kMaxGlyphWidth = 30;
constexpr int kMaxGlyphHeight = 12;
// The letter spacing the writer puts in a file is 0 to 40. Fonts made
// elsewhere give the byte as 01h-29h, so the reader takes 0 to 41.
constexpr int kMaxLetterSpacing = 40;
constexpr int kMaxReadLetterSpacing = 41;
constexpr size_t kMaxFontNameLength = 12;
// The largest font file read: far above any bundle of fonts (each font's
// data is at most 64 KiB), small enough to read whole.
constexpr size_t kMaxFontFileBytes = 4u * 1024 * 1024;

// One letter: Rows[r] holds the cells of row r as the file gives them, at
// most Width of them (a shorter row leaves the rest of the letter's box
// untouched when drawn). In block and outline fonts the attributes are 0.
struct Glyph {
    int Width = 0;
    int Height = 0;
    std::vector<std::vector<Cell>> Rows;
};

struct TdfFont {
    std::string Name;  // the name's bytes (code page 437), at most 12
    FontType Type = FontType::Block;
    int Spacing = 0;   // columns between two letters
    std::array<Glyph, kFontCharacters> Glyphs;  // '!' to '~'; Width 0: missing
    std::array<bool, kFontCharacters> Present{};

    // The letter for a character, or nullptr when the font lacks it.
    const Glyph* GlyphFor(uint8_t character) const;
    // The height of the font: that of its tallest letter (0 when it has none).
    int Height() const;
    // How far a space advances: half the width of the widest letter,
    // rounded up, and at least 1.
    int SpaceWidth() const;
    // The characters it has, in order ("!0123ABC").
    std::string Characters() const;
};

// The name of a type as the lists show it: "outline", "block", "colour".
const char* FontTypeName(FontType type);

// The fonts of a file, or an error that says what is wrong and where (and
// then no fonts at all).
struct FontFileRead {
    std::vector<TdfFont> Fonts;
    std::string Error;  // empty when the file was read
};
FontFileRead ReadFontFile(std::string_view bytes);

// The bytes of a file of these fonts, as ReadFontFile reads them back. Each
// font must fit the format (name, spacing and glyph sizes within their
// limits, at most 64 KiB of glyph data); false with an error otherwise.
bool WriteFontFile(const std::vector<TdfFont>& fonts, std::string& bytes, std::string& error);
