#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "draw/flood_fill.h"
#include "draw/shapes.h"
#include "draw_test_support.h"

using drawtest::Lines;
using drawtest::Picture;

namespace {

struct ShapeCase {
    const char* Name;
    ShapeKind Kind;
    GridPoint A, B;
    std::vector<std::string> Expected;  // drawn by hand, from (0, 0)
};

void ExpectPicture(const ShapeCase& c) {
    const int rows = static_cast<int>(c.Expected.size());
    const int columns = static_cast<int>(c.Expected[0].size());
    const std::vector<GridPoint> points = ShapePoints(c.Kind, c.A, c.B);
    EXPECT_EQ(Lines(Picture(points, rows, columns)), Lines(c.Expected)) << c.Name;
    std::set<std::pair<int, int>> distinct;
    for (const GridPoint& p : points) distinct.insert({p.Row, p.Column});
    EXPECT_EQ(distinct.size(), points.size()) << c.Name << ": a point twice";
}

}  // namespace

TEST(Shapes, LinesAreExactAndTheSameEitherWayRound) {
    const ShapeCase cases[] = {
        {"45 degrees", ShapeKind::Line, {0, 0}, {4, 4}, {"#....", ".#...", "..#..", "...#.", "....#"}},
        {"45 degrees up", ShapeKind::Line, {4, 0}, {0, 4}, {"....#", "...#.", "..#..", ".#...", "#...."}},
        {"shallow", ShapeKind::Line, {0, 0}, {2, 6}, {"##.....", "..###..", ".....##"}},
        {"shallow backwards", ShapeKind::Line, {2, 6}, {0, 0}, {"##.....", "..###..", ".....##"}},
        {"shallow rising", ShapeKind::Line, {2, 0}, {0, 6}, {".....##", "..###..", "##....."}},
        {"steep", ShapeKind::Line, {0, 0}, {5, 1}, {"#.", "#.", "#.", ".#", ".#", ".#"}},
        {"horizontal", ShapeKind::Line, {1, 4}, {1, 0}, {".....", "#####", "....."}},
        {"vertical", ShapeKind::Line, {0, 1}, {2, 1}, {".#.", ".#.", ".#."}},
        {"one point", ShapeKind::Line, {1, 1}, {1, 1}, {"...", ".#.", "..."}},
    };
    for (const ShapeCase& c : cases) ExpectPicture(c);
}

TEST(Shapes, RectanglesTouchBothPointsInAnyOrder) {
    const ShapeCase cases[] = {
        {"outline", ShapeKind::Rectangle, {0, 0}, {2, 3}, {"####", "#..#", "####"}},
        {"outline from below right", ShapeKind::Rectangle, {3, 4}, {1, 1}, {".....", ".####", ".#..#", ".####"}},
        {"filled", ShapeKind::FilledRectangle, {0, 1}, {1, 3}, {".###", ".###"}},
        {"one row", ShapeKind::Rectangle, {0, 0}, {0, 3}, {"####"}},
        {"one column", ShapeKind::Rectangle, {0, 0}, {2, 0}, {"#", "#", "#"}},
        {"two by two", ShapeKind::Rectangle, {0, 0}, {1, 1}, {"##", "##"}},
        {"one cell", ShapeKind::FilledRectangle, {0, 0}, {0, 0}, {"#"}},
    };
    for (const ShapeCase& c : cases) ExpectPicture(c);
}

// The midpoint ellipse, drawn by hand. A flat or tall ellipse turns at its
// ends in one point a row (a column) with no 2x2 square: an odd size's
// middle row may run out to the side along itself ("16x3"); an even size's
// two middle rows (columns) mirror each other, so each holds the side's (the
// top's) point alone and the row (column) next to them runs on to meet it.
// "9x9" keeps the midpoint circle's corner points at 45 degrees.
TEST(Shapes, EllipsesOfOddAndEvenSizes) {
    const ShapeCase cases[] = {
        {"3x3", ShapeKind::Ellipse, {0, 0}, {2, 2}, {".#.", "#.#", ".#."}},
        {"5x5", ShapeKind::Ellipse, {0, 0}, {4, 4}, {".###.", "#...#", "#...#", "#...#", ".###."}},
        {"7x7", ShapeKind::Ellipse, {6, 6}, {0, 0},
         {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}},
        {"9x9", ShapeKind::Ellipse, {0, 8}, {8, 0},
         {"...###...", ".##...##.", ".#.....#.", "#.......#", "#.......#", "#.......#", ".#.....#.", ".##...##.",
          "...###..."}},
        {"6x4", ShapeKind::Ellipse, {0, 0}, {3, 5}, {".####.", "#....#", "#....#", ".####."}},
        {"4x3", ShapeKind::Ellipse, {2, 0}, {0, 3}, {".##.", "#..#", ".##."}},
        {"11x5", ShapeKind::Ellipse, {0, 0}, {4, 10},
         {"..#######..", ".#.......#.", "#.........#", ".#.......#.", "..#######.."}},
        {"16x3", ShapeKind::Ellipse, {0, 0}, {2, 15},
         {"..############..", "##............##", "..############.."}},
        {"30x6", ShapeKind::Ellipse, {5, 29}, {0, 0},
         {"......##################......", ".#####..................#####.", "#............................#",
          "#............................#", ".#####..................#####.", "......##################......"}},
        {"4x10", ShapeKind::Ellipse, {0, 0}, {9, 3},
         {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
        {"5x5 filled", ShapeKind::FilledEllipse, {0, 0}, {4, 4}, {".###.", "#####", "#####", "#####", ".###."}},
        {"6x4 filled", ShapeKind::FilledEllipse, {3, 5}, {0, 0}, {".####.", "######", "######", ".####."}},
        {"11x5 filled", ShapeKind::FilledEllipse, {4, 0}, {0, 10},
         {"..#######..", ".#########.", "###########", ".#########.", "..#######.."}},
        {"one row", ShapeKind::Ellipse, {1, 0}, {1, 4}, {".....", "#####"}},
        {"one column", ShapeKind::FilledEllipse, {0, 0}, {2, 0}, {"#", "#", "#"}},
        {"two rows", ShapeKind::Ellipse, {0, 0}, {1, 3}, {"####", "####"}},
        {"one point", ShapeKind::Ellipse, {0, 0}, {0, 0}, {"#"}},
    };
    for (const ShapeCase& c : cases) ExpectPicture(c);
}

namespace {

// The points of a box of rows x columns at (1, 1) on a grid with a free
// border round it, as one flag a point.
struct PointGrid {
    int Rows, Columns;
    std::vector<char> Set;
    PointGrid(int rows, int columns, const std::vector<GridPoint>& points)
        : Rows(rows + 2), Columns(columns + 2), Set(static_cast<size_t>(Rows * Columns), 0) {
        for (const GridPoint& p : points) Set[static_cast<size_t>(p.Row * Columns + p.Column)] = 1;
    }
    bool At(int row, int column) const {
        return row >= 0 && row < Rows && column >= 0 && column < Columns &&
               Set[static_cast<size_t>(row * Columns + column)];
    }
};

// The outline's points reached from one of them by steps to any of the
// eight neighbours.
size_t ConnectedCount(const PointGrid& outline, const std::vector<GridPoint>& points) {
    std::set<std::pair<int, int>> seen;
    std::vector<GridPoint> stack{points.front()};
    while (!stack.empty()) {
        const GridPoint p = stack.back();
        stack.pop_back();
        if (!outline.At(p.Row, p.Column) || !seen.insert({p.Row, p.Column}).second) continue;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) stack.push_back({p.Row + dr, p.Column + dc});
    }
    return seen.size();
}

// One box's outline and filled ellipse against every rule; size names it.
void ExpectGoodEllipse(int height, int width) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::vector<GridPoint> points = EllipsePoints({1, 1}, {height, width}, false);
    const PointGrid outline(height, width, points);
    const PointGrid filled(height, width, EllipsePoints({1, 1}, {height, width}, true));
    // Boxes of one or two rows or columns are the whole box: nothing thinner
    // is closed and symmetrical there.
    const bool thin = width > 2 && height > 2;
    int top = height + 1, bottom = 0, left = width + 1, right = 0;
    for (const GridPoint& p : points) {
        const int row = p.Row, column = p.Column;
        ASSERT_TRUE(outline.At(height + 1 - row, column) && outline.At(row, width + 1 - column)) << size;
        top = std::min(top, row), bottom = std::max(bottom, row);
        left = std::min(left, column), right = std::max(right, column);
        if (thin) {
            ASSERT_FALSE(outline.At(row + 1, column) && outline.At(row, column + 1) && outline.At(row + 1, column + 1))
                << size << " thick at " << row << "," << column;
        }
    }
    ASSERT_EQ(std::tuple(top, left, bottom, right), std::tuple(1, 1, height, width)) << size << " short of a side";
    ASSERT_EQ(ConnectedCount(outline, points), points.size()) << size << " in pieces";
    // Closed: from outside the box, stepping up, down, left and right past
    // no outline point, no point inside the filled ellipse is reached.
    const auto outside = FloodRegion(outline.Rows, outline.Columns, {0, 0},
                                     [&](GridPoint p) { return !outline.At(p.Row, p.Column); });
    for (const GridPoint& p : outside) ASSERT_FALSE(filled.At(p.Row, p.Column)) << size << " open";
    // Filled: each row from the outline's first point to its last, no more.
    for (int row = 1; row <= height; ++row) {
        int from = width + 1, to = 0;
        for (int column = 1; column <= width; ++column)
            if (outline.At(row, column)) from = std::min(from, column), to = std::max(to, column);
        for (int column = 0; column < filled.Columns; ++column)
            ASSERT_EQ(filled.At(row, column), column >= from && column <= to) << size << " row " << row;
    }
}

}  // namespace

// Every box of the pixel screen, 80 x 50 and under, flat and tall ones
// included: the outline is symmetrical about the centre, touches all four
// sides, is 8-connected and closed, one point wide (no 2x2 square of points)
// from three rows and columns up, and the filled ellipse is the outline and
// the points between its ends, row by row.
TEST(Shapes, EveryEllipseIsClosedSymmetricalAndThin) {
    for (int height = 1; height <= 50; ++height)
        for (int width = 1; width <= 80; ++width) ExpectGoodEllipse(height, width);
}

// Far flatter and taller boxes than the screen holds, where the ends turn
// most sharply.
TEST(Shapes, VeryFlatAndVeryTallEllipsesStayThin) {
    for (int across = 3; across <= 8; ++across)
        for (int along : {120, 201, 400, 999}) {
            ExpectGoodEllipse(across, along);
            ExpectGoodEllipse(along, across);
        }
}
