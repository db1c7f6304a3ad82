// The mouse in the main loop: on the drawing and on the status line.
#pragma once

// Acts on the mouse report ReadKey returned last (LastMouse):
// - left press on the drawing: the cursor goes to that cell; a drag from
//   there marks a block, and its release opens the block menu on it;
// - right press on the drawing: the colour of that cell becomes TextColor;
// - with pixels on, a left press and drag sets pixels, a right one clears
//   them, to the release (one step of undo);
// - with pixels on, a middle press fills there, as ALT-F at that pixel;
// - the wheel: the cursor three rows up or down, wrapping as Up and Down do;
// - left press on the status line: the page field goes to the next page, the
//   set field selects the next character set, the colour field opens the
//   colour dialog, the INS field toggles insert mode, the mode field turns
//   pixels on or off (ALT-V) and its last column cycles the mirror (ALT-M).
void MouseCommand();
