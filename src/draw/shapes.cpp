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

namespace {

// A point of the ellipse as its offset from the centre, doubled so that the
// centre of an even size (between two points) still gives whole numbers: X
// runs over the parity of width - 1, Y over that of height - 1, so a step to
// the next point is 2.
struct Offset {
    long long X, Y;
};

// One quarter of the ellipse, right of and above the centre, traced by the
// midpoint algorithm from the top (X0, B) to the right-hand side (A, Y0).
// A and B are the doubled semi-axes (width - 1 and height - 1), so the curve
// runs through the centres of the box's edge points. The quarter's path
// never turns back (X never falls, Y never rises) and each step is to one of
// the eight neighbours, so it has no 2x2 square of points of its own.
class QuarterTrace {
public:
    QuarterTrace(long long width, long long height)
        : A(width - 1), B(height - 1), X0(A % 2), Y0(B % 2),
          // An even height has two middle rows, mirror images of each
          // other: a run of two points in one would be a 2x2 square with
          // the other, so the row next to the middle holds the side's point
          // alone and the trace proper stops on the row above.
          LastRow(Y0 == 1 ? 3 : 0),
          X(X0), Y(B) {
        Path.push_back({X, Y});
        ShallowPart();
        SteepPart();
        Finish();
    }
    std::vector<Offset> Path;

private:
    const long long A, B, X0, Y0, LastRow;
    long long X, Y;

    // Where the curve passes a point: below 0 inside, above 0 outside. In
    // 64 bits for boxes up to 30000 points a side, far past any screen.
    long long Curve(long long x, long long y) const { return B * B * x * x + A * A * y * y - A * A * B * B; }
    // Flatter than 45 degrees while the gradient's X part is the smaller.
    bool Shallow() const { return B * B * X < A * A * Y; }
    // The rightmost point the trace may reach on row Y: on the last row of
    // an even height it stops one short, for the step down to the side.
    long long RowEnd() const { return Y == LastRow && Y0 == 1 ? A - 2 : A; }
    void Step(long long dx, long long dy) {
        X += dx;
        Y -= dy;
        Path.push_back({X, Y});
    }

    // A step right each time, and down as well when the midpoint between
    // the two candidates lies on or outside the curve.
    void ShallowPart() {
        while (X < RowEnd() && Shallow()) {
            const bool down = Y - 2 >= LastRow && Curve(X + 2, Y - 1) >= 0;
            Step(2, down ? 2 : 0);
        }
    }

    // A step down each time, and right as well when the midpoint lies on or
    // inside the curve. An even width's middle column holds the top point
    // alone (its mirror is the next column): the first step there goes right.
    void SteepPart() {
        while (Y > LastRow) {
            const bool leaveMiddle = X0 == 1 && X == X0;
            const bool right = X < A && (leaveMiddle || Curve(X + 1, Y - 2) <= 0);
            Step(right ? 2 : 0, 2);
        }
    }

    // The trace ends on its last row; a flat ellipse's curve turns there
    // more steeply than a step a point can follow, so the row runs on to the
    // side (odd height), or to one short of it and down to the side's point
    // beside the middle (even height).
    void Finish() {
        while (X < RowEnd()) Step(2, 0);
        if (Y0 == 1) Step(A - X, Y - 1);
    }
};

// The outline from its quarter, mirrored about both axes into the box: each
// point once (the quarter's points on an axis are their own mirror images).
std::vector<GridPoint> EllipseOutline(const Box& box) {
    const long long width = box.Right - box.Left + 1;
    const long long height = box.Bottom - box.Top + 1;
    std::vector<GridPoint> points;
    auto add = [&](long long x, long long y) {
        points.push_back({box.Top + static_cast<int>((height - 1 - y) / 2),
                          box.Left + static_cast<int>((width - 1 + x) / 2)});
    };
    for (const Offset& p : QuarterTrace(width, height).Path) {
        add(p.X, p.Y);
        if (p.X != 0) add(-p.X, p.Y);
        if (p.Y != 0) add(p.X, -p.Y);
        if (p.X != 0 && p.Y != 0) add(-p.X, -p.Y);
    }
    return points;
}

// Each row of the outline and every point between its ends.
std::vector<GridPoint> FilledBetween(const Box& box, const std::vector<GridPoint>& outline) {
    const size_t rows = static_cast<size_t>(box.Bottom - box.Top + 1);
    std::vector<std::pair<int, int>> spans(rows, {box.Right, box.Left});
    for (const GridPoint& p : outline) {
        auto& [from, to] = spans[static_cast<size_t>(p.Row - box.Top)];
        from = std::min(from, p.Column);
        to = std::max(to, p.Column);
    }
    std::vector<GridPoint> points;
    for (size_t row = 0; row < rows; ++row)
        for (int column = spans[row].first; column <= spans[row].second; ++column)
            points.push_back({box.Top + static_cast<int>(row), column});
    return points;
}

}  // namespace

// Up to two rows or columns the ellipse is the whole box: a closed outline
// symmetrical about the centre has nothing narrower that touches all four
// sides (one row or column is a line).
std::vector<GridPoint> EllipsePoints(GridPoint a, GridPoint b, bool filled) {
    const Box box = Spanned(a, b);
    if (box.Bottom - box.Top < 2 || box.Right - box.Left < 2) return RectanglePoints(a, b, true);
    std::vector<GridPoint> outline = EllipseOutline(box);
    return filled ? FilledBetween(box, outline) : outline;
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
