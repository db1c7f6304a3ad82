// The drawings the screen-file figures are measured on, the same in every
// run (a fixed generator).
#pragma once

#include <cstddef>
#include <vector>

#include "core/editor_state.h"

namespace bench {

// Pages as drawings have them: runs of 2-13 characters (never the
// colour-code sign) in changing colours, the rows' ends often blank.
std::vector<ScreenImage> MakePresentDrawing(size_t pages);

// Pages of long colour runs: each row two to five runs of one colour over the
// whole width (shading, blocks and text), as a filled or painted screen has.
std::vector<ScreenImage> MakeLongRunsDrawing(size_t pages);

}  // namespace bench
