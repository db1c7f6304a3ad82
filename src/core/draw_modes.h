// The drawing tools' modes: half-block pixels, the pen, the mirror. They are
// tools like the colours: they last for the run, and undo leaves them. The
// status line shows them, so they live here beside the editor's state.
#pragma once

// Off, about the line between columns 40 and 41 (column 1 mirrors column
// 80), about the line between rows 12 and 13 (row 1 mirrors row 24), or both.
enum class MirrorMode { Off, LeftRight, UpDown, Both };

struct DrawModes {
    bool Pixels = false;     // ALT-V: the cursor moves by pixel rows, SPACE sets a pixel
    bool LowerPixel = false;  // with Pixels: the cursor is on the lower half of its cell
    bool Pen = false;        // with Pixels: the arrows draw as they move (Tab toggles it)
    MirrorMode Mirror = MirrorMode::Off;  // ALT-M
};
extern DrawModes Tools;

// The cursor's pixel row, 0-47: two a cell row.
int CursorPixelRow();
