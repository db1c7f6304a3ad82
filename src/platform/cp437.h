// Code page 437, the PC's character set, and Unicode: what each of the 256
// codes looks like on a terminal, and which typed Unicode characters the PC
// set has.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The Unicode character each code shows as. Codes 1-31 and 127 are the PC's
// glyphs (☺ ☻ ♥ ... ▲ ▼, ⌂), never control codes; code 0 shows as a blank.
extern const char32_t Cp437Table[256];

// The UTF-8 bytes of a code's glyph (1 to 3 bytes).
std::string_view Cp437Utf8(uint8_t code);

// The code (128-255) of a typed character that the PC set has beyond ASCII,
// or -1. A few look-alikes that keyboards produce count as the PC's own
// character (Greek beta for the sharp s, the micro sign's Greek mu, ...).
int Cp437FromUnicode(char32_t character);

}  // namespace platform
