// A drawing as the converter sees it: pages of 24 rows of 80 cells (row 24 of
// each image is not used), and what its file said about them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/types.h"
#include "codec/sauce_record.h"

using Pages = std::vector<ScreenImage>;
using Bytes = std::string;

constexpr int kPageRows = 24;

// The most pages a drawing may have, as in the editor (four digits on its
// status line); a longer input is refused.
constexpr size_t kMostDrawingPages = 9999;

struct Drawing {
    Pages Images;             // the pages, at least one
    SauceRecord Sauce;         // the input's SAUCE record, when it had one
    bool IceColors = false;   // attribute bit 7 is a bright background, not blink
    int CutFrom = 0;          // art wider than 80 columns: the last column (from 1) that was cut, else 0
    size_t Unmapped = 0;      // UTF-8 characters without a code page 437 form, read as '?'
};

// A page of spaces in light grey on black, as a cleared screen.
ScreenImage BlankImage(uint8_t attribute = 7);

// A cell that the screen-file formats leave out at the end of a line: a space
// on a black background.
inline bool IsBlankCell(const Cell& cell) { return cell.Character == ' ' && (cell.Attribute & 0x70) == 0; }
