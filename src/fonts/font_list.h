// The framed font list of ALT-N: every font found, a bundle's fonts each on
// a row of its own with its name, type, height and file, the highlighted
// font's letters previewed below the list, and for outline fonts the
// outline style they are drawn in; the first font file that could not be
// read is named, with the reason, on the frame's bottom line.
#pragma once

#include "fonts/font_catalog.h"

// The list shows this many fonts at a time, screen rows 1 to 11; the
// preview takes rows 13 to 22.
constexpr int kFontListTop = 1;
constexpr int kFontListRows = 11;
constexpr int kFontPreviewTop = 13;
constexpr int kFontPreviewBottom = 22;

// The outline style outline fonts are lettered in: chosen in the list with
// Left and Right, kept from one ALT-N to the next.
extern int LetteringOutlineStyle;

// Shows the list until a font is chosen (Enter, or a second click on it)
// or the list is left (ESC); the index of the chosen font in the catalog, or
// -1. The caller puts the display back.
int PickFont(const FontCatalog& catalog);

// The characters the preview shows: up to four of "ABC123" that the font
// has, else its first four characters.
std::string PreviewText(const TdfFont& font);
