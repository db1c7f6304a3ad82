// Copy Block and Move Block: a copy of the marked block slides over the
// drawing with the arrow keys and drops with ENTER.
#pragma once

#include "block/block_marking.h"

// Copy Block when move is false, Move Block when it is true. For Move Block
// the marked area shows blank cells wherever the block no longer covers it.
void PlaceBlock(const BlockRectangle& block, bool move);
