// Half-block pixels by keys and by the mouse, and the mirror's key.
#pragma once

#include "core/editor_state.h"

// ALT-V: pixels on or off. Off puts the cursor back on whole cells and
// lifts the pen.
void TogglePixels();
// ALT-M: off, left-right, up-down, both, off.
void CycleMirror();

// A key of the main loop with pixels on: Up and Down move half a cell, SPACE
// and Enter set the pixel under the cursor in TextColor's foreground, Del
// and Backspace clear it to the clear colour, Tab puts the pen down or lifts
// it, and with the pen down the arrows set each pixel they reach. True when
// the key was one of these; every other key works as it does without
// pixels. The bell sounds once for a key whose pixel took a colour its cell
// could not show beside the other.
bool PixelKey(KeyCode key);

// A mouse stroke from the press LastMouse holds to the release: the left
// button sets pixels in TextColor's foreground, the right one clears them;
// the pixels between two reports are joined by a line. The half of a cell
// is the one nearest where the pointer came from: entering a cell from
// above reaches its upper pixel, from below its lower one, sideways the
// same half as before; a press takes the upper pixel. The bell sounds at
// most once for the stroke.
void PixelStroke();

// The pixel row a pointer report on cell row `row` names when the pointer
// was last at pixel row previousPixelRow: the upper half coming from above,
// the lower coming from below, the same half on the same row.
int PointedPixelRow(int row, int previousPixelRow);
