// Half-block pixels: each cell of the drawing is two pixels, its upper and
// lower half, shown with ▀ (DFh), ▄ (DCh), █ (DBh) and the blank in the
// cell's colours. These rules read the two pixels a cell shows and make the
// cell that shows two given pixels.
#pragma once

#include "core/editor_state.h"

constexpr int kUpperHalf = 0xDF;  // ▀: foreground above, background below
constexpr int kLowerHalf = 0xDC;  // ▄: background above, foreground below
constexpr int kFullBlock = 0xDB;  // █: foreground in both

// The colours (0-15) of a cell's two pixels as it shows them. Attribute bit
// 7 is a bright background only with iCE colours (brightBackgrounds); else
// it is blink and the background is 0-7. A cell of any other character
// shows its background in both halves: what it has is text, not pixels.
struct CellPixels {
    int Upper;
    int Lower;
};
CellPixels PixelsOf(int character, int attribute, bool brightBackgrounds);

// The cell that shows two pixels. Without iCE colours a background is 0-7,
// so two different bright colours cannot both be shown: then the pixel in
// half `winner` (0 upper, 1 lower) keeps its colour and the other takes the
// same colour at normal intensity, and conflict is set. Two pixels of
// clearColor's background make a blank in clearColor (so a cleared cell is
// trimmed from the saved line); a pixel cell never blinks.
Cell CellShowing(int upper, int lower, int winner, bool brightBackgrounds, int clearColor, bool& conflict);
