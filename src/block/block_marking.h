// The marked block and how it is marked: the two corner steps of ALT-B and
// the highlight, which shows a marked cell with its colours exchanged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/editor_state.h"

// A marked block, bounds inclusive: Top <= Bottom <= 23, Left <= Right <= 79.
// The marking makes it and the block menu passes it to its entries.
struct BlockRectangle {
    int16_t Top = 0;
    int16_t Left = 0;
    int16_t Bottom = 0;
    int16_t Right = 0;
};
// How many cells the block holds.
size_t BlockCellCount(const BlockRectangle& block);

// Restoring the display: the whole display copied back from the current
// page's image, which ALT-B filled with the unmarked picture when it began.
// It takes away the highlight, the menu and any prompt in one step.
void RestoreDisplay();

// Foreground and background colours trade places; blink (bit 7) and
// intensity (bit 3) stay. Its own inverse: one call marks, the next unmarks.
int InvertAttribute(int attribute);

// The highlight in its four shapes. Each flips the cells it is given.
void InvertCellUnderCursor();                           // the cell at the hardware cursor
void InvertRowSpan(int row, int left, int right);       // one row, in one rectangle copy
void InvertColumnSpan(int column, int top, int bottom);  // one column, cell by cell
void InvertCells(Cell* cells, size_t count);            // a buffer in memory

// The corner steps. SPACE returns with the cursor on the corner; ESC returns
// with CursorRow -1 and nothing highlighted.
void PickUpperLeftCorner();
// Starts on the first corner (top, left), which is highlighted; the
// highlight always covers (top, left) to the cursor. ESC restores the display
// from the current page.
void PickLowerRightCorner(int& top, int& left);
// A click on the drawing sets the corner of either step at the clicked cell,
// as moving there and pressing SPACE would; a click for the second corner
// above or left of the first marks the rectangle between the two, as a drag
// does (top and left move to the click, the cursor to the far corner).

// A corner's prompt on row 24, cleared first: the words in yellow, then
// "SPACE]  [ESC] Aborts" with the key names in bright white.
void ShowCornerPrompt(const char* words);
// The highlight over the rectangle between two cells, in either order, on
// the unmarked picture of the page's image.
void HighlightBetween(int row, int column, int toRow, int toColumn);

// Marks the block between (row, column) and the pointer while the left
// button is held, the highlight following it; starts with the pointer at
// (toRow, toColumn). True on the release, with block set to the block
// marked; false on ESC, with the display restored and block as it was.
bool DragMarkBlock(int row, int column, int toRow, int toColumn, BlockRectangle& block);
