#include "draw/flood_fill.h"

namespace {

struct Seed {
    int Row;
    int Column;
};

}  // namespace

// Scanline fill: take a seed, widen it to the run of matching points in its
// row, take the run, then seed every run of matching points just above and
// below it.
std::vector<GridPoint> FloodRegion(int rows, int columns, GridPoint start,
                                   const std::function<bool(GridPoint)>& same) {
    std::vector<GridPoint> region;
    if (start.Row < 0 || start.Row >= rows || start.Column < 0 || start.Column >= columns) return region;
    std::vector<char> taken(static_cast<size_t>(rows) * static_cast<size_t>(columns), 0);
    auto open = [&](int row, int column) {
        return !taken[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)] &&
               same({row, column});
    };
    if (!open(start.Row, start.Column)) return region;
    std::vector<Seed> seeds{{start.Row, start.Column}};
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        if (!open(seed.Row, seed.Column)) continue;
        int left = seed.Column;
        int right = seed.Column;
        while (left > 0 && open(seed.Row, left - 1)) --left;
        while (right + 1 < columns && open(seed.Row, right + 1)) ++right;
        for (int column = left; column <= right; ++column) {
            taken[static_cast<size_t>(seed.Row) * static_cast<size_t>(columns) + static_cast<size_t>(column)] = 1;
            region.push_back({seed.Row, column});
        }
        for (int row : {seed.Row - 1, seed.Row + 1}) {
            if (row < 0 || row >= rows) continue;
            bool inRun = false;
            for (int column = left; column <= right; ++column) {
                const bool here = open(row, column);
                if (here && !inRun) seeds.push_back({row, column});
                inRun = here;
            }
        }
    }
    return region;
}
