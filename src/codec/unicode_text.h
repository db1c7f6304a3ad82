// Text files stored as UTF-8 and the PC's character set: whether bytes are
// UTF-8 with characters beyond ASCII, and the code page 437 code of a
// Unicode character (the whole set: the glyphs of codes 1-31 and 127 too).
#pragma once

#include <cstddef>
#include <cstdint>

// True when the bytes are well-formed UTF-8 and hold at least one character
// of two bytes or more (pure ASCII reads the same either way).
bool IsUtf8WithMultiByte(const uint8_t* bytes, size_t size);

// The code whose glyph is the character, or -1 when the PC set lacks it. A
// space is 32 (code 0 shows as a blank too, but is never the answer).
int Cp437CodeOf(char32_t character);
