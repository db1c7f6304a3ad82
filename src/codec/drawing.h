// A drawing as a whole, apart from the editor: pages of 24 rows of 80 cells
// (row 24 of each image is not used), and what its file said about them. The
// converter reads into one and writes from one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codec/drawing_limits.h"
#include "codec/sauce_record.h"
#include "shared/types.h"

using Pages = std::vector<ScreenImage>;
using Bytes = std::string;  // a file's bytes

constexpr int kPageRows = kLastDrawingRow + 1;

struct Drawing {
    Pages Images;             // the pages, at least one
    SauceRecord Sauce;        // the input's SAUCE record, when it had one
    bool IceColors = false;   // attribute bit 7 is a bright background, not blink
    int CutFrom = 0;          // art wider than 80 columns: the last column (from 1) that was cut, else 0
    size_t Unmapped = 0;      // UTF-8 characters without a code page 437 form, read as '?'
};

// A page of spaces in light grey on black, as a cleared screen.
ScreenImage BlankImage(uint8_t attribute = 7);
