#include "draw/flood_fill.h"
#include "draw_test_support.h"

using drawtest::Lines;

namespace {

// Fills the '.' cells of a picture from start; the filled cells become 'o'.
std::vector<std::string> Filled(std::vector<std::string> picture, GridPoint start) {
    const int rows = static_cast<int>(picture.size());
    const int columns = static_cast<int>(picture[0].size());
    const auto region = FloodRegion(rows, columns, start, [&](GridPoint p) {
        return picture[static_cast<size_t>(p.Row)][static_cast<size_t>(p.Column)] == '.';
    });
    for (const GridPoint& p : region) {
        char& cell = picture[static_cast<size_t>(p.Row)][static_cast<size_t>(p.Column)];
        EXPECT_EQ(cell, '.') << "twice or outside at " << p.Row << "," << p.Column;
        cell = 'o';
    }
    return picture;
}

}  // namespace

TEST(FloodFill, RegionsWithHolesAndTurns) {
    struct Case {
        const char* Name;
        std::vector<std::string> Picture;
        GridPoint Start;
        std::vector<std::string> Expected;
    } cases[] = {
        {"inside an outline with a hole", {"#####.", "#...#.", "#.#.#.", "#...#.", "#####."}, {1, 1},
         {"#####.", "#ooo#.", "#o#o#.", "#ooo#.", "#####."}},
        {"outside the same outline", {"#####.", "#...#.", "#.#.#.", "#...#.", "#####."}, {0, 5},
         {"#####o", "#...#o", "#.#.#o", "#...#o", "#####o"}},
        {"down, round and back up", {".#...", ".#.#.", ".#.#.", "...#."}, {0, 0},
         {"o#ooo", "o#o#o", "o#o#o", "ooo#o"}},
        {"corners do not connect", {".#", "#."}, {0, 0}, {"o#", "#."}},
        {"a comb: runs above and below", {"#.#.#", ".....", "#.#.#"}, {1, 2},
         {"#o#o#", "ooooo", "#o#o#"}},
        {"start on a wall fills nothing", {"..", "#."}, {1, 0}, {"..", "#."}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(Filled(c.Picture, c.Start)), Lines(c.Expected)) << c.Name;
}

// A whole page of cells and of pixels, from a corner and from the middle.
TEST(FloodFill, FullPageAtOnce) {
    struct Case {
        int Rows, Columns;
        GridPoint Start;
    } cases[] = {{24, 80, {0, 0}}, {24, 80, {12, 40}}, {48, 80, {47, 79}}};
    for (const Case& c : cases) {
        int asked = 0;
        const auto region = FloodRegion(c.Rows, c.Columns, c.Start, [&](GridPoint) { return ++asked, true; });
        EXPECT_EQ(region.size(), static_cast<size_t>(c.Rows * c.Columns));
        EXPECT_LE(asked, 4 * c.Rows * c.Columns);  // each point looked at a few times, not again and again
    }
    EXPECT_TRUE(FloodRegion(24, 80, {24, 0}, [](GridPoint) { return true; }).empty());
}
