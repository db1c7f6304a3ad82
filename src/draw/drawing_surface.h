// The drawing tools' way onto the display: cells and half-block pixels,
// each also drawn at its images under the mirror in force. Everything goes
// through the video services (SetCursor, ReadCell, WriteCell), so the rows
// written are marked as any command's are. The hardware cursor is left on
// the last cell written: the caller hides it first and puts it back.
#pragma once

#include <cstddef>

#include "core/draw_modes.h"
#include "core/editor_state.h"
#include "draw/shapes.h"

constexpr int kPixelRows = 48;  // two pixels a row of the drawing surface

// A point and its images under a mirror (the point itself first), each
// once: a point on no side of an axis has no image across it. rows is the
// grid's height (24 cells or 48 pixels); the grid is 80 columns wide.
struct MirrorImage {
    GridPoint Point;
    bool AcrossColumns;  // seen in the left-right mirror
    bool AcrossRows;     // seen in the up-down mirror
};
// At most four, kept in place (no allocation: a fill asks for each cell).
struct MirrorImages {
    MirrorImage Items[4];
    int Count = 0;
    const MirrorImage* begin() const { return Items; }
    const MirrorImage* end() const { return Items + Count; }
    size_t size() const { return static_cast<size_t>(Count); }
    const MirrorImage& operator[](size_t i) const { return Items[i]; }
};
MirrorImages ImagesOf(GridPoint point, int rows, MirrorMode mode);
// A character as it looks in an image.
int CharacterIn(const MirrorImage& image, int character);

Cell DisplayCell(int row, int column);
void PutCell(int row, int column, int character, int attribute);
// A character at a cell and, mirrored, at its images.
void DrawCell(int row, int column, int character, int attribute);
// Copies what a cell shows now to its images, mirrored (after a key typed
// or deleted there).
void MirrorCellToImages(int row, int column);

// The colour of a pixel as its cell shows it (pixel rows 0-47).
int PixelColour(int pixelRow, int column);
// Sets one pixel, its cell's other pixel kept as shown. True when the cell
// could not show both colours (see CellShowing).
bool PutPixel(int pixelRow, int column, int colour);
// The same at the pixel's images under the mirror.
bool DrawPixel(int pixelRow, int column, int colour);
// The colour a cleared pixel takes: the clear colour's background.
int ClearPixelColour();
