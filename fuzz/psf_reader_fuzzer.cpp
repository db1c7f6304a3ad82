// Runs the console font reader of the converter's pictures over any bytes:
// no read outside them (the sanitizers watch), and a font read whole has
// 8x16 glyphs and a table that names only glyphs it has.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "png_render.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ConsoleFont font;
    std::string error;
    const bool read = ParsePsfFont(std::string(reinterpret_cast<const char*>(data), size), font, error);
    Check(read == error.empty());
    if (!read) return 0;
    Check(font.Height == 16 && !font.Glyphs.empty());
    for (const auto& glyph : font.Glyphs) Check(glyph.size() == 16);
    for (const auto& [character, glyph] : font.UnicodeToGlyph)
        Check(glyph >= 0 && static_cast<size_t>(glyph) < font.Glyphs.size() && font.GlyphFor(character) >= 0);
    return 0;
}
