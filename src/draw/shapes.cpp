#include "draw/shapes.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

struct Box {
    int Top, Left, Bottom, Right;
};

Box Spanned(GridPoint a, GridPoint b) {
    return {std::min(a.Row, b.Row), std::min(a.Column, b.Column), std::max(a.Row, b.Row), std::max(a.Column, b.Column)};
}

}  // namespace

std::vector<GridPoint> LinePoints(GridPoint a, GridPoint b) {
    // Always from the upper (then left) end, so both orders give one line.
    if (std::pair(b.Row, b.Column) < std::pair(a.Row, a.Column)) std::swap(a, b);
    const int dx = std::abs(b.Column - a.Column);
    const int dy = -std::abs(b.Row - a.Row);
    const int stepX = a.Column < b.Column ? 1 : -1;
    const int stepY = a.Row < b.Row ? 1 : -1;
    int error = dx + dy;
    std::vector<GridPoint> points;
    for (GridPoint p = a;;) {
        points.push_back(p);
        if (p == b) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.Column += stepX;
        }
        if (twice <= dx) {
            error += dx;
            p.Row += stepY;
        }
    }
    return points;
}

std::vector<GridPoint> RectanglePoints(GridPoint a, GridPoint b, bool filled) {
    const Box box = Spanned(a, b);
    std::vector<GridPoint> points;
    for (int row = box.Top; row <= box.Bottom; ++row)
        for (int column = box.Left; column <= box.Right; ++column)
            if (filled || row == box.Top || row == box.Bottom || column == box.Left || column == box.Right)
                points.push_back({row, column});
    return points;
}

// The ellipse inscribed in the box, by the midpoint test: a point belongs to
// the filled ellipse when its centre lies on or inside the ellipse that
// touches the middle of each side of the box (in integers, scaled by two so
// that even sizes centre between two points). Each row is then one run,
// symmetrical by construction. The outline is the filled points with a
// neighbour above, below, left or right outside the ellipse: closed, and no
// wider than it needs to be to stay connected. In a box of three by three or
// more the corner points are outside (the ellipse passes inside them).
std::vector<GridPoint> EllipsePoints(GridPoint a, GridPoint b, bool filled) {
    const Box box = Spanned(a, b);
    // Up to two rows or columns the ellipse is the whole box: nothing
    // narrower touches all four sides.
    if (box.Bottom - box.Top < 2 || box.Right - box.Left < 2) return RectanglePoints(a, b, true);
    const long long width = box.Right - box.Left + 1;
    const long long height = box.Bottom - box.Top + 1;
    auto inside = [&](long long row, long long column) {
        if (row < 0 || row >= height || column < 0 || column >= width) return false;
        const bool corner = (row == 0 || row == height - 1) && (column == 0 || column == width - 1);
        if (corner && width >= 3 && height >= 3) return false;
        const long long dx = 2 * column - (width - 1);
        const long long dy = 2 * row - (height - 1);
        return dx * dx * height * height + dy * dy * width * width <= width * width * height * height;
    };
    std::vector<GridPoint> points;
    for (long long row = 0; row < height; ++row) {
        for (long long column = 0; column < width; ++column) {
            if (!inside(row, column)) continue;
            const bool edge = !inside(row - 1, column) || !inside(row + 1, column) || !inside(row, column - 1) ||
                              !inside(row, column + 1);
            if (filled || edge)
                points.push_back({box.Top + static_cast<int>(row), box.Left + static_cast<int>(column)});
        }
    }
    return points;
}

std::vector<GridPoint> ShapePoints(ShapeKind kind, GridPoint a, GridPoint b) {
    switch (kind) {
        case ShapeKind::Line: return LinePoints(a, b);
        case ShapeKind::Rectangle: return RectanglePoints(a, b, false);
        case ShapeKind::FilledRectangle: return RectanglePoints(a, b, true);
        case ShapeKind::Ellipse: return EllipsePoints(a, b, false);
        case ShapeKind::FilledEllipse: return EllipsePoints(a, b, true);
    }
    return {};
}
