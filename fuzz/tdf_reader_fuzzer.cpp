// Runs the TheDraw font reader over any bytes: no read outside the file (the
// sanitizers watch), either fonts or an error and never both, every glyph
// within the limits, and the fonts read drawn and written back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "codec/lettering.h"
#include "codec/tdf_font.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckGlyphs(const TdfFont& font) {
    for (int index = 0; index < kFontCharacters; ++index) {
        if (!font.Present[index]) continue;
        const Glyph& glyph = font.Glyphs[index];
        Check(glyph.Width >= 1 && glyph.Width <= kMaxGlyphWidth);
        Check(glyph.Height >= 1 && glyph.Height <= kMaxGlyphHeight);
        Check(static_cast<int>(glyph.Rows.size()) <= glyph.Height);
        for (const auto& row : glyph.Rows) Check(static_cast<int>(row.size()) <= glyph.Width);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that any read past the file is caught.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const FontFileRead read = ReadFontFile(bytes);
    Check(read.Error.empty() != read.Fonts.empty());
    for (const TdfFont& font : read.Fonts) {
        Check(font.Name.size() <= kMaxFontNameLength && font.Spacing <= kMaxReadLetterSpacing);
        CheckGlyphs(font);
        const LetteredText lettered = LetterText(font, "AZ az!~\n09 {}", LetterColours{0x1e, 3});
        Check(!lettered.Images.empty() && lettered.Images.size() <= 2);
    }
    // Written again (when the glyphs fit 64 KiB unshared), the fonts read back as they were.
    std::string again, error;
    if (!read.Fonts.empty() && WriteFontFile(read.Fonts, again, error)) {
        const FontFileRead reread = ReadFontFile(again);
        Check(reread.Error.empty() && reread.Fonts.size() == read.Fonts.size());
        for (size_t i = 0; i < read.Fonts.size(); ++i) {
            Check(reread.Fonts[i].Name == read.Fonts[i].Name);
            Check(reread.Fonts[i].Characters() == read.Fonts[i].Characters());
            Check(reread.Fonts[i].Height() == read.Fonts[i].Height());
        }
    }
    return 0;
}
