// Code page 437, the PC's character set, and Unicode: what each of the 256
// codes looks like on a terminal, and which typed Unicode characters the PC
// set has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/cp437_text.h"

namespace platform {

// The Unicode character each code shows as (☺ ☻ ♥ ... ▲ ▼, ⌂ for 1-31 and 127;
// code 0 a blank).
inline constexpr const char32_t (&Cp437Table)[256] = kCp437Unicode;

// The UTF-8 bytes of a code's glyph (1 to 3 bytes).
std::string_view Cp437Utf8(uint8_t code);

// The code (128-255) of a typed character that the PC set has beyond ASCII,
// or -1. A few look-alikes that keyboards produce count as the PC's own
// character (Greek beta for the sharp s, the micro sign's Greek mu, ...).
int Cp437FromUnicode(char32_t character);

// The code (1-31 or 127) whose glyph is this character (☺ 1, ▼ 31, ⌂ 127),
// or -1; one the PC set also has beyond ASCII is not among them (the bullet
// is the PC's 249).
int Cp437ControlGlyphFromUnicode(char32_t character);

using ::DecodeUtf8;
using ::Utf8Character;

// The code page 437 glyph that stands for the character of a text at its
// front, and the bytes it takes: printable ASCII as itself, a UTF-8
// character the PC set has as its code, and anything else (a control byte,
// each byte of a malformed stretch, a character the set lacks) as the
// stand-in block, code 254.
struct TextGlyph {
    uint8_t Code;
    size_t Length;
};
constexpr uint8_t kStandInGlyph = 254;  // ■
TextGlyph GlyphOfText(std::string_view text);

}  // namespace platform
