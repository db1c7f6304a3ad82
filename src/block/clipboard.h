// The clipboard: Cut to Clipboard keeps the marked block's cells, ALT-P puts
// them down at the cursor.
#pragma once

#include <cstdint>

#include "block/block_marking.h"
#include "core/editor_state.h"

// Empty whenever Cells is none, whatever the counts say. It owns its cells;
// they live until the next cut (or the end of the run).
struct ClipboardRecord {
    int16_t Rows = 0;
    int16_t Columns = 0;
    Cell* Cells = nullptr;  // Rows x Columns cells, row-major
    ~ClipboardRecord();
};
extern ClipboardRecord Clipboard;

// Keeps the marked block's cells; the block stays on the display.
void CutToClipboard(const BlockRectangle& block);
// Releases the cells: the clipboard is empty again, as at start-up.
void ReleaseClipboard();
