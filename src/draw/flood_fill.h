// The region a flood fill covers, on any grid of cells or pixels.
#pragma once

#include <functional>
#include <vector>

#include "draw/shapes.h"

// The points 4-connected to start over which same(point) holds, start
// included; none when it does not hold at start. Asks same once a point,
// then works span by span with a stack of its own (no recursion), each
// point looked at a bounded number of times: a full grid is one pass.
std::vector<GridPoint> FloodRegion(int rows, int columns, GridPoint start,
                                   const std::function<bool(GridPoint)>& same);
