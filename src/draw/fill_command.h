// ALT-F: flood fill at the cursor.
#pragma once

#include "core/editor_state.h"

// Fills the 4-connected region of the cursor's cell: cells that look the
// same (same character and colours; a blank matches a blank of the same
// background whatever its foreground). The message line asks for the
// character: a printable key or F1-F10 fills with it in TextColor, ENTER
// gives the region TextColor and keeps its characters, ESC fills nothing;
// a click on the drawing while it asks moves the fill to the clicked cell.
// With pixels on it fills the 4-connected pixels of the cursor's pixel's
// colour with TextColor's foreground, without asking. Under a mirror the
// images of the region are filled too.
void FillCommand();

// The fills themselves, from a point of the drawing. character 0 keeps the
// characters and changes the colour only. FillPixels is true when a pixel's
// cell could not show both its colours.
void FillCells(int row, int column, int character, int attribute);
bool FillPixels(int pixelRow, int column, int colour);

// Whether two cells look the same to the fill: the same character and
// colours, or two blanks (space, 00h or FFh) of the same background.
bool LookTheSame(const Cell& a, const Cell& b, bool brightBackgrounds);
