// The drawing as the history last recorded it: a copy of every page's rows
// 0-23 in page-list order, each tied to the page image it is the copy of,
// and the drawing's file name. A step is what differs between this copy and
// the drawing after a command; undo and redo change the copy first and then
// make the page list and the display agree with it.
#pragma once

#include <cstddef>

#include "core/editor_state.h"
#include "pages/step_bytes.h"

// One page as last recorded.
struct PageCopy {
    ScreenImage* Live = nullptr;   // the page list's image of this page
    Cell Cells[kDrawingCells] = {};  // rows 0-23, row-major
};

struct DrawingCopy {
    PageCopy** Pages = nullptr;          // Count copies, in page-list order
    size_t Count = 0;
    char FileName[kNameTextSize] = {};  // the drawing's name when last recorded
    bool Taken = false;                  // false: there is no copy (no memory for it)
};

// Where a page's picture is between two keys of the main loop: on the
// display for the page shown, in its image for every other page.
const Cell* LiveCells(const ScreenImage* image);

// The number of pages in the page list, counted along it.
size_t LivePageCount();

// Replaces the copy with one of the drawing as it is now; false, with no
// copy at all, when memory for it cannot be had.
bool TakeCopy(DrawingCopy& copy);
void ReleaseCopy(DrawingCopy& copy);
// Whether the copy holds exactly the drawing as it is now.
bool CopyMatchesDrawing(const DrawingCopy& copy);

// A page copy with this image and these cells; nullptr without memory.
PageCopy* NewPageCopy(ScreenImage* live, const Cell* cells);
