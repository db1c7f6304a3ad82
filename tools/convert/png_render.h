// Pictures of a drawing: every page drawn with a VGA 8x16 console font and
// the VGA palette, 640x400 pixels a page, the pages stacked top to bottom.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "codec/drawing.h"

// A console font: glyphs of 8 pixels wide, and which glyph shows which
// Unicode character.
struct ConsoleFont {
    int Height = 16;
    std::vector<std::vector<uint8_t>> Glyphs;  // one byte a pixel row, bit 7 the leftmost pixel
    std::vector<std::pair<char32_t, int>> UnicodeToGlyph;  // sorted by character
    int GlyphFor(char32_t character) const;  // -1 when the font has none
};

// Where the font is looked for unless a path is given.
extern const char* const kDefaultFontPath;

// Reads a PSF (version 1 or 2, gzip-compressed or not) with its Unicode
// table; an error text when it cannot.
std::optional<ConsoleFont> LoadConsoleFont(const std::string& path, std::string& error);
// The same from the file's bytes, unpacked: every length and offset checked
// against their end; false with an error text for anything but a whole 8x16
// font with a Unicode table.
bool ParsePsfFont(const std::string& bytes, ConsoleFont& font, std::string& error);

// The RGB pixels of the pages (640 x 400 x pages, or 720 wide with cells of
// 9 dots), row by row. With iceColours bit 7 is a bright background;
// otherwise blinking cells show their colours (a picture cannot blink).
// cellWidth is 8, or 9 as a VGA's 720x400 text mode shows text: the ninth
// dot blank but for the line-drawing characters 0xC0-0xDF, which repeat
// their eighth.
std::vector<uint8_t> RenderPixels(const Pages& pages, const ConsoleFont& font, bool iceColors = false,
                                  int cellWidth = 8);

// A PNG file of the pages, drawn a page at a time.
Bytes RenderPng(const Pages& pages, const ConsoleFont& font, bool iceColors = false, int cellWidth = 8);
