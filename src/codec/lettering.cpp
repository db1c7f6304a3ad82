#include "codec/lettering.h"

#include <algorithm>

#include "codec/outline_style.h"

Cell LetterCell(const TdfFont& font, Cell glyphCell, const LetterColours& colours) {
    switch (font.Type) {
    case FontType::Colour: return glyphCell;
    case FontType::Block: return Cell{glyphCell.Character, colours.Attribute};
    case FontType::Outline: return Cell{OutlineCharacter(colours.OutlineStyle, glyphCell.Character), colours.Attribute};
    }
    return glyphCell;
}

void DrawLetter(ScreenImage& image, int lastRow, const TdfFont& font, const Glyph& glyph, int row, int column,
                const LetterColours& colours) {
    for (size_t r = 0; r < glyph.Rows.size(); ++r) {
        const int y = row + static_cast<int>(r);
        if (y < 0 || y > lastRow || y >= kScreenRows) continue;
        for (size_t c = 0; c < glyph.Rows[r].size(); ++c) {
            const int x = column + static_cast<int>(c);
            if (x < 0 || x >= kScreenColumns) continue;
            image.Cells[y][x] = LetterCell(font, glyph.Rows[r][c], colours);
        }
    }
}

namespace {

// Draws a letter at a row counted over all the pages, which may stand on
// two pages; adds pages as needed.
void DrawOnPages(Pages& pages, const TdfFont& font, const Glyph& glyph, int row, int column,
                 const LetterColours& colours) {
    for (int page = row / kPageRows; page <= (row + glyph.Height - 1) / kPageRows; ++page) {
        while (static_cast<int>(pages.size()) <= page) pages.push_back(BlankImage());
        DrawLetter(pages[page], kLastDrawingRow, font, glyph, row - page * kPageRows, column, colours);
    }
}

}  // namespace

LetteredText LetterText(const TdfFont& font, std::string_view text, const LetterColours& colours) {
    LetteredText lettered;
    lettered.Images.push_back(BlankImage());
    const int height = font.Height();
    int row = 0, column = 0;
    bool lineCut = false;
    for (const char byte : text) {
        const auto character = static_cast<uint8_t>(byte);
        if (character == '\n') {
            row += height;
            column = 0;
            lineCut = false;
            continue;
        }
        if (character == ' ') {
            column += font.SpaceWidth();
            continue;
        }
        const Glyph* glyph = font.GlyphFor(character);
        if (!glyph) {
            ++lettered.Missing;
            continue;
        }
        // Past the right edge, or past the last page a drawing can have.
        if (lineCut || column + glyph->Width > kScreenColumns || row + glyph->Height > kMaxPages * kPageRows) {
            lineCut = true;
            ++lettered.Cut;
            continue;
        }
        DrawOnPages(lettered.Images, font, *glyph, row, column, colours);
        column += glyph->Width + font.Spacing;
    }
    // The last line's rows make pages even when nothing was drawn on them.
    const int rows = std::min(row + height, kMaxPages * kPageRows);
    while (static_cast<int>(lettered.Images.size()) * kPageRows < rows && lettered.Images.size() < kMaxPages)
        lettered.Images.push_back(BlankImage());
    return lettered;
}
