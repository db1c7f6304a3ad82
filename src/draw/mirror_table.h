// Mirror mode: what is drawn at one place is also drawn at its mirror image,
// and the characters that have a mirror form are drawn mirrored.
#pragma once

#include <cstdint>

#include "core/draw_modes.h"

// The next mode of ALT-M's cycle: off, left-right, up-down, both, off.
MirrorMode NextMirrorMode(MirrorMode mode);

// One character and its images; a character without an image in one
// direction has itself there. The table holds each pair once per direction,
// both ways round.
struct MirrorEntry {
    uint8_t Character;
    uint8_t LeftRight;  // seen in a mirror standing beside it
    uint8_t UpDown;     // seen in a mirror lying under it
};
extern const MirrorEntry MirrorTable[];
extern const int MirrorTableSize;

// The image of a character across the vertical axis, or across the
// horizontal one; a character not in the table is its own image.
int MirrorLeftRight(int character);
int MirrorUpDown(int character);

// Whether a mode mirrors columns, rows.
bool MirrorsColumns(MirrorMode mode);
bool MirrorsRows(MirrorMode mode);
