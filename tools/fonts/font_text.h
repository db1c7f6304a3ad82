// Our fonts in a readable text form, made into TheDraw font files at build
// time. The form, line by line:
//
//   # a comment (a line that starts with #), and blank lines, are skipped
//   font NAME TYPE SPACING   a font begins: its name (at most 12 bytes, no
//                            spaces), outline, block or colour, and the
//                            letter spacing (0-40); a file may hold several
//   colour K HH              colour fonts: the key character K stands for
//                            the attribute HH (two hexadecimal digits)
//   char C                   the letter for C, one of ! to ~, follows
//   |cells|                  one row of it: the characters between the bars
//                            (UTF-8, each one a code page 437 character)
//   |cells|keys|             a row of a colour font: a colour key per cell
//
// A letter is as wide as its longest row and as tall as its rows. Outline
// fonts are written with the outline letters A to R and @ themselves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "codec/tdf_font.h"

// The fonts of a text, or false with an error naming the line.
bool ParseFontText(std::string_view text, std::vector<TdfFont>& fonts, std::string& error);
