// The shapes of ALT-R as the points they cover, on any grid of cells or
// pixels. Each shape is given by two points and covers the rectangle they
// span; points come out in no particular order, each once.
#pragma once

#include <vector>

struct GridPoint {
    int Row;
    int Column;
    bool operator==(const GridPoint&) const = default;
};

enum class ShapeKind { Line, Rectangle, FilledRectangle, Ellipse, FilledEllipse };

// A straight line from a to b, both included (Bresenham): a line of 45
// degrees is an exact diagonal, and a line is the same set of points drawn
// either way round.
std::vector<GridPoint> LinePoints(GridPoint a, GridPoint b);
// The outline of the rectangle spanned by a and b, or all of it.
std::vector<GridPoint> RectanglePoints(GridPoint a, GridPoint b, bool filled);
// The ellipse inscribed in the rectangle spanned by a and b (its corners),
// by the midpoint algorithm: its outline is closed, symmetrical about the
// centre, 8-connected, one point wide with no 2x2 square of points, and
// touches all four sides; a box of one row or column is a line, one of two
// is filled whole. Filled: the outline and, row by row, every point between
// its ends.
std::vector<GridPoint> EllipsePoints(GridPoint a, GridPoint b, bool filled);

std::vector<GridPoint> ShapePoints(ShapeKind kind, GridPoint a, GridPoint b);
