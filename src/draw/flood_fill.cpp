#include "draw/flood_fill.h"

namespace {

struct Seed {
    int Row;
    int Column;
};

}  // namespace

// Scanline fill: first which points match (each asked once), then take a
// seed, widen it to the run of open points in its row, take the run, and
// seed every run of open points just above and below it.
std::vector<GridPoint> FloodRegion(int rows, int columns, GridPoint start,
                                   const std::function<bool(GridPoint)>& same) {
    std::vector<GridPoint> region;
    if (start.Row < 0 || start.Row >= rows || start.Column < 0 || start.Column >= columns) return region;
    // 1 for a matching point not taken yet, 0 for the rest.
    std::vector<char> open(static_cast<size_t>(rows) * static_cast<size_t>(columns), 0);
    auto at = [&](int row, int column) -> char& {
        return open[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
    };
    if (!same(start)) return region;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) at(row, column) = same({row, column}) ? 1 : 0;
    region.reserve(open.size());
    std::vector<Seed> seeds{{start.Row, start.Column}};
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        if (!at(seed.Row, seed.Column)) continue;
        int left = seed.Column;
        int right = seed.Column;
        while (left > 0 && at(seed.Row, left - 1)) --left;
        while (right + 1 < columns && at(seed.Row, right + 1)) ++right;
        for (int column = left; column <= right; ++column) {
            at(seed.Row, column) = 0;
            region.push_back({seed.Row, column});
        }
        for (int row : {seed.Row - 1, seed.Row + 1}) {
            if (row < 0 || row >= rows) continue;
            bool inRun = false;
            for (int column = left; column <= right; ++column) {
                const bool here = at(row, column) != 0;
                if (here && !inRun) seeds.push_back({row, column});
                inRun = here;
            }
        }
    }
    return region;
}
