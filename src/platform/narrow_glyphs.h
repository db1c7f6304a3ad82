// Terminals whose locale has an 8-bit character set (Latin-1 and the like):
// which byte shows each code page 437 character there, and which typed byte
// is which character. Such a terminal takes the bytes 0x80-0x9F as C1
// controls, so none of them is ever sent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// An 8-bit character set: the Unicode character of each byte 0x80-0xFF, 0
// for a byte that has none (the C1 controls among them).
struct ByteCharset {
    char32_t Upper[128] = {};
};

// The character set of ISO 8859-1 (Latin-1), for tests and as the fallback.
ByteCharset Latin1Charset();

// How an 8-bit terminal shows each code: Byte[code] is sent, from the
// terminal's line-drawing set when LineDrawing[code] (switched on with
// LineDrawingOn, off with LineDrawingOff). In order: the character itself
// when the set has it; a line, block or shade character from the terminal's
// line-drawing set where its terminfo entry gives one; otherwise the nearest
// ASCII character (+ - | for lines, # for blocks, the letter without its
// accent). Exact[code] tells which codes show as themselves.
struct NarrowGlyphs {
    char Byte[256] = {};
    bool LineDrawing[256] = {};
    bool Exact[256] = {};
    std::string LineDrawingOn;   // terminfo's smacs, or empty
    std::string LineDrawingOff;  // terminfo's rmacs, or empty
};

// The glyphs for a character set and the terminal's line-drawing set as
// terminfo describes it: acsc (pairs of a VT100 line-drawing letter and the
// byte the terminal wants for it), smacs and rmacs. Without all three, or
// when they hold C1 bytes, no line-drawing set is used.
NarrowGlyphs MakeNarrowGlyphs(const ByteCharset& charset, std::string_view acsc, std::string_view smacs,
                              std::string_view rmacs);

// The code page 437 code (1-255) of a typed byte 0x80-0xFF in the set; -1
// when the PC set lacks its character (or the byte has none).
int Cp437FromByte(const ByteCharset& charset, uint8_t byte);

}  // namespace platform
