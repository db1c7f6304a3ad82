#include <algorithm>
#include <set>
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

TEST(Shapes, EllipsesOfOddAndEvenSizes) {
    const ShapeCase cases[] = {
        {"3x3", ShapeKind::Ellipse, {0, 0}, {2, 2}, {".#.", "#.#", ".#."}},
        {"5x5", ShapeKind::Ellipse, {0, 0}, {4, 4}, {".###.", "#...#", "#...#", "#...#", ".###."}},
        {"7x7", ShapeKind::Ellipse, {6, 6}, {0, 0},
         {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}},
        {"6x4", ShapeKind::Ellipse, {0, 0}, {3, 5}, {".####.", "#....#", "#....#", ".####."}},
        {"11x5", ShapeKind::Ellipse, {0, 0}, {4, 10},
         {"..#######..", "##.......##", "#.........#", "##.......##", "..#######.."}},
        {"5x5 filled", ShapeKind::FilledEllipse, {0, 0}, {4, 4}, {".###.", "#####", "#####", "#####", ".###."}},
        {"6x4 filled", ShapeKind::FilledEllipse, {3, 5}, {0, 0}, {".####.", "######", "######", ".####."}},
        {"one row", ShapeKind::Ellipse, {1, 0}, {1, 4}, {".....", "#####"}},
        {"one column", ShapeKind::FilledEllipse, {0, 0}, {2, 0}, {"#", "#", "#"}},
        {"one point", ShapeKind::Ellipse, {0, 0}, {0, 0}, {"#"}},
    };
    for (const ShapeCase& c : cases) ExpectPicture(c);
}

// Over every box up to 30 x 20: the outline is symmetrical about the centre,
// touches all four sides, is closed (from outside the box, stepping up,
// down, left and right past no outline point, no point inside the filled
// ellipse is reached), one point wide (no 2x2 square of points, where the
// box is no more than twice as long one way as the other: a flatter ellipse
// turns steeply at its ends and needs the square there), and the filled
// ellipse holds the outline, each row one run.
TEST(Shapes, EveryEllipseIsClosedSymmetricalAndThin) {
    for (int height = 1; height <= 20; ++height) {
        for (int width = 1; width <= 30; ++width) {
            const std::string size = std::to_string(width) + "x" + std::to_string(height);
            std::set<std::pair<int, int>> outline, filled;
            for (const GridPoint& p : EllipsePoints({1, 1}, {height, width}, false)) outline.insert({p.Row, p.Column});
            for (const GridPoint& p : EllipsePoints({1, 1}, {height, width}, true)) filled.insert({p.Row, p.Column});
            int top = 99, bottom = -1, left = 99, right = -1;
            for (const auto& [row, column] : outline) {
                EXPECT_TRUE(outline.count({height + 1 - row, column}) && outline.count({row, width + 1 - column})) << size;
                EXPECT_TRUE(filled.count({row, column})) << size;
                top = std::min(top, row), bottom = std::max(bottom, row);
                left = std::min(left, column), right = std::max(right, column);
                if (width <= 2 * height && height <= 2 * width && width > 2 && height > 2) {
                    EXPECT_FALSE(outline.count({row + 1, column}) && outline.count({row, column + 1}) &&
                                 outline.count({row + 1, column + 1}))
                        << size << " thick at " << row << "," << column;
                }
            }
            EXPECT_EQ(top, 1) << size;
            EXPECT_EQ(left, 1) << size;
            EXPECT_EQ(bottom, height) << size;
            EXPECT_EQ(right, width) << size;
            // The grid with a free border round the box.
            const auto outside = FloodRegion(height + 2, width + 2, {0, 0}, [&](GridPoint p) {
                return !outline.count({p.Row, p.Column});
            });
            for (const GridPoint& p : outside) EXPECT_FALSE(filled.count({p.Row, p.Column})) << size << " open";
            for (int row = 1; row <= height; ++row) {
                int from = 99, to = -1, count = 0;
                for (const auto& [r, column] : filled)
                    if (r == row) from = std::min(from, column), to = std::max(to, column), ++count;
                EXPECT_EQ(count, count > 0 ? to - from + 1 : 0) << size << " row " << row;
            }
        }
    }
}
