// ALT-R: a line, a rectangle or an ellipse between two points, in cells or,
// with pixels on, in pixels.
#pragma once

#include "draw/shapes.h"

// The two points are chosen as ALT-B chooses a block's corners: arrows and
// SPACE at each (the second in any direction from the first), or a drag
// from the first to the second, or a click at each. Then a menu picks the
// shape; in cells the message line asks for the character. ESC at any point
// draws nothing. The cursor, row 24 and the colours are as before.
void ShapeCommand();

// The shape menu's entries, in the order shown: letter (either case), label.
struct ShapeMenuEntry {
    char Letter;
    const char* Label;
    ShapeKind Kind;
};
extern const ShapeMenuEntry ShapeMenuTable[];
extern const int kShapeMenuEntries;

// Draws a shape in TextColor: in pixels (its foreground) when pixels is set,
// else in cells of character; each point also at its images under the
// mirror. True when a pixel's cell could not show both its colours.
bool DrawShape(ShapeKind kind, GridPoint first, GridPoint second, bool pixels, int character);
