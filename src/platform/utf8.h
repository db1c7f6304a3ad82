// The one UTF-8 decoder: the key decoder reads typed characters with it, the
// file picker the names of files, the converter the glyph table of a font.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// One character read from the start of some bytes.
struct Utf8Character {
    enum class Outcome {
        Whole,       // a well-formed character of Length bytes
        Malformed,   // not a character: the first Length bytes are to be passed over
        Incomplete,  // the bytes end before the character does (Length: all of them)
    };
    Outcome Result = Outcome::Malformed;
    size_t Length = 1;
    char32_t Value = 0;  // the code point, when Whole
};

// Overlong forms, surrogates and values beyond U+10FFFF are malformed; a
// sequence cut short by a byte that does not continue it is malformed up to
// that byte. Empty bytes are incomplete.
Utf8Character ReadUtf8(std::string_view bytes);

}  // namespace platform
