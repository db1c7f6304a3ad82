// The drawings the screen-file figures are measured on, the same in every
// run (a fixed generator).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/editor_state.h"

namespace bench {

// A small deterministic generator (xorshift), so that every run draws the
// same pages and screens.
struct Random {
    uint32_t State;
    uint32_t Next() {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return State;
    }
};

// Pages as drawings have them: runs of 2-13 characters (never the
// colour-code sign) in changing colours, the rows' ends often blank.
std::vector<ScreenImage> MakePresentDrawing(size_t pages);

// Pages of long colour runs: each row two to five runs of one colour over the
// whole width (shading, blocks and text), as a filled or painted screen has.
std::vector<ScreenImage> MakeLongRunsDrawing(size_t pages);

}  // namespace bench
