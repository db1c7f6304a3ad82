#pragma once

#include "block/block_marking.h"

// ALT-B: mark a block and run the block menu on it.
void BlockCommand();
// A left drag on the drawing from (row, column), which has reached (toRow,
// toColumn): marks the block the drag spans as it goes on, and on release runs
// the block menu on it, as ALT-B does after its second corner.
void DragBlockCommand(int row, int column, int toRow, int toColumn);
// ALT-P: paste the clipboard at the cursor.
void PasteClipboard();
// The block commands as a fresh run has them: the clipboard empty and
// released, the marked block at its start-up value.
void ResetBlockCommands();
// The block last marked; it stays after ALT-B or the drag has ended.
const BlockRectangle& LastMarkedBlock();
