// The converter's lettering: a text drawn in a TheDraw font as a drawing
// (--tdf FONT[:N] --text TEXT OUTPUT), and the list of a font file's fonts
// (--tdf FONT --list).
#pragma once

#include <string>
#include <vector>

#include "codec/drawing.h"
#include "codec/lettering.h"
#include "codec/tdf_font.h"

// "FONT" or "FONT:N": the file and the number of the font in it, from 1.
// Digits after the last colon are the number, so a file whose name ends so
// is named with its number given ("a:2:1" is font 1 of the file "a:2").
struct FontChoice {
    std::string Path;
    int Number = 1;
};
bool ParseFontChoice(const std::string& text, FontChoice& choice, std::string& error);

// The fonts of a file; false with a message (the file's name and what is
// wrong) when it cannot be read or is not a whole font file.
bool LoadFontFile(const std::string& path, std::vector<TdfFont>& fonts, std::string& error);

// The lines of --list: number, name, type, height and the characters of
// each font, the name shown as its code page 437 characters.
std::string FontListing(const std::vector<TdfFont>& fonts);

// The lines of a --text: a newline, or the two characters \n, ends a line;
// \\ is one backslash; any other backslash is itself.
std::string LetteringLines(const std::string& text);

// The drawing of a text (as --text gives it) in a font; notice tells of characters the font
// lacks and letters cut at the right edge (empty when none).
Drawing LetteringDrawing(const TdfFont& font, const std::string& text, const LetterColours& colours,
                         std::string& notice);
