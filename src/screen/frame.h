// Framed boxes of line-drawing characters.
#pragma once

#include <cstdint>

#include "shared/types.h"

// Five styles of ten characters: corners top-left, top-right, bottom-left,
// bottom-right, horizontal, vertical, then the T pieces for the left, right,
// bottom and top edges. Styles: 0 single, 1 double, 2 double horizontal,
// 3 double vertical, 4 blank.
extern const uint8_t BoxStyleTable[5][10];

// Draws a box over (top, left)-(bottom, right) inclusive in one attribute;
// the interior becomes spaces unless keepInterior. The editing cursor does
// not move; the hardware cursor is left on the last cell visited.
void DrawFrame(int top, int left, int bottom, int right, int style, int attribute, bool keepInterior);

// The same box round the drawing's rows (0 to kLastDrawingRow, every column)
// composed into an image, for a full-screen list drawn in one copy; the
// interior becomes spaces in the same attribute.
void ComposeScreenFrame(ScreenImage& image, int style, uint8_t attribute);
