// A drawing as the converter sees it: pages of 24 rows of 80 cells (row 24 of
// each image is not used).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/types.h"

using Pages = std::vector<ScreenImage>;
using Bytes = std::string;

constexpr int kPageRows = 24;

// A page of spaces in light grey on black, as a cleared screen.
ScreenImage BlankImage(uint8_t attribute = 7);

// A cell that the screen-file formats leave out at the end of a line: a space
// on a black background.
inline bool IsBlankCell(const Cell& cell) { return cell.Character == ' ' && (cell.Attribute & 0x70) == 0; }
