// The drawing as the history last recorded it, kept small: the page list's
// order (each page's image), the drawing's file name, and the cells of only
// the pages the step under way can have changed: the page shown when the
// step began, and each page copied just before its first change in the step
// (pages/history.h says who tells the history of that change). A step is
// what differs between these copies and the drawing after a command; undo
// and redo change the page images and then make the copy agree with them.
#pragma once

#include <cstddef>

#include "core/editor_state.h"
#include "pages/step_bytes.h"

// One page's rows 0-23 as last recorded.
struct PageCopy {
    ScreenImage* Live = nullptr;    // the page list's image of this page
    size_t Index = 0;               // its place in the list (from 0) when it was copied
    Cell Cells[kDrawingCells] = {};  // rows 0-23, row-major
};

struct DrawingCopy {
    ScreenImage** Order = nullptr;       // Count images, in page-list order
    size_t Count = 0;
    char FileName[kNameTextSize] = {};  // the drawing's name when last recorded
    bool Taken = false;                  // false: there is no copy (no memory for it)
    PageCopy* Shown = nullptr;           // the page shown when the last step ended
    // The pages copied during the step under way (Shown not among them).
    PageCopy** Touched = nullptr;
    size_t TouchedCount = 0;
    size_t TouchedRoom = 0;
    bool OrderChanged = false;  // the page list was changed during the step
    bool Lost = false;          // a page could not be copied before its change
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

// The copy of this image's cells made in the step under way (the shown
// page's included); nullptr when there is none.
PageCopy* CopyOf(const DrawingCopy& copy, const ScreenImage* image);
// Copies the page's picture before its first change in the step, unless it
// is copied already; the page must be one the copy records. False without
// memory (the copy is then marked Lost).
bool CopyBeforeChange(DrawingCopy& copy, ScreenImage* image, size_t index);
// Forgets the step's page copies (not Shown).
void ForgetTouched(DrawingCopy& copy);
// Shown becomes a copy of the page shown now; false without memory.
bool TakeShown(DrawingCopy& copy);
