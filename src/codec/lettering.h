// Lettering: text drawn in a TheDraw font, letter by letter. Colour fonts
// keep their own colours; block and outline fonts take the given colour,
// outline fonts drawing their outline in the given style.
#pragma once

#include <cstdint>
#include <string_view>

#include "codec/drawing.h"
#include "codec/tdf_font.h"

struct LetterColours {
    uint8_t Attribute = 7;  // the colour of block and outline letters
    int OutlineStyle = 0;   // see codec/outline_style.h
};

// The cell a glyph's cell is drawn as.
Cell LetterCell(const TdfFont& font, Cell glyphCell, const LetterColours& colours);

// Draws a letter with its top left corner at (row, column) of an image:
// every cell its rows give (a shorter row leaves the rest as it was).
// Cells outside rows 0 to lastRow and the 80 columns are left out.
void DrawLetter(ScreenImage& image, int lastRow, const TdfFont& font, const Glyph& glyph, int row, int column,
                const LetterColours& colours);

// A whole text: lines split on '\n', each line the font's height below the
// one before, starting at column 0 of the first row; a letter advances by
// its width plus the font's letter spacing, a space by the font's space
// width. The rows go on over as many pages as they need (at least one), on
// pages of spaces in light grey. A character the font lacks is left out; a
// letter that would run past column 80 is not drawn (nor the rest of its
// line). Both are counted.
struct LetteredText {
    Pages Images;
    int Missing = 0;  // characters the font lacks
    int Cut = 0;      // letters left out at the right edge
};
LetteredText LetterText(const TdfFont& font, std::string_view text, const LetterColours& colours);
