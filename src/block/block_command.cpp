#include "block/block_command.h"

#include "block/block_marking.h"
#include "block/block_menu.h"
#include "block/clipboard.h"
#include "block/status_row_save.h"
#include "core/cursor.h"
#include "core/kept_state.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

// The block last marked, by ALT-B's corners or a drag: the menu's entry is
// given it. It stays after the command ends, until the next marking.
BlockRectangle lastMarked;

// The block is marked: the menu on it, then its command.
void RunMenuOnBlock(int clearColor, const BlockRectangle& block) {
    Editor.ClearColor = clearColor;
    Editor.CursorRow = kStatusRow;
    Editor.CursorColumn = 0;
    ClearToEndOfRow();
    HideCursor();
    // What the boxed menu covers, kept while the menu runs; without it the
    // one-line menu stands on row 24.
    const platform::WorkBuffer<Cell> underMenu(kMenuSaveCells);
    ShowBlockMenu(underMenu);
    RunBlockMenu(underMenu, block);
}

// Marks the block one way or the other (marked says how: it sets the block
// it is given, and is true when a block was marked), then runs the menu on it; the cursor, its shape and the
// colours are back when it returns, however it ended (ESC included).
template <typename Marking>
void MarkAndRunMenu(Marking marked) {
    const KeptState kept;
    Editor.ClearColor = Palette::Plain;  // the corner prompts stand on grey on black
    SaveScreen(*Editor.CurrentPage->Buffer);  // the unmarked picture from here on
    if (marked(lastMarked)) RunMenuOnBlock(kept.ClearColor, lastMarked);
}

// Row 24 kept around a block command and put back after it.
template <typename Marking>
void RunBlockCommand(Marking marked) {
    // Row 24 as it was, to be put back at the end. Without memory for it the
    // command still runs, and the status line is drawn afresh at the end.
    const platform::WorkBuffer<Cell> row24 = KeepStatusRow();
    MarkAndRunMenu(marked);
    PutBackStatusRow(row24);
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
}

// The two corner steps of ALT-B.
bool PickCorners(BlockRectangle& block) {
    PickUpperLeftCorner();
    if (Editor.CursorRow < 0) return false;
    block.Top = static_cast<int16_t>(Editor.CursorRow);
    block.Left = static_cast<int16_t>(Editor.CursorColumn);
    int top = block.Top;
    int left = block.Left;
    PickLowerRightCorner(top, left);  // a click may move the first corner
    if (Editor.CursorRow < 0) return false;
    block.Top = static_cast<int16_t>(top);
    block.Left = static_cast<int16_t>(left);
    block.Bottom = static_cast<int16_t>(Editor.CursorRow);
    block.Right = static_cast<int16_t>(Editor.CursorColumn);
    return true;
}

}  // namespace

void BlockCommand() { RunBlockCommand(PickCorners); }

void DragBlockCommand(int row, int column, int toRow, int toColumn) {
    RunBlockCommand([&](BlockRectangle& block) { return DragMarkBlock(row, column, toRow, toColumn, block); });
}

void ResetBlockCommands() {
    ReleaseClipboard();
    lastMarked = BlockRectangle{};
}

const BlockRectangle& LastMarkedBlock() { return lastMarked; }
