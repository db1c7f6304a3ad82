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

// The block is marked: the menu on it, then its command.
void RunMenuOnBlock(int clearColor) {
    Editor.ClearColor = clearColor;
    Editor.CursorRow = kStatusRow;
    Editor.CursorColumn = 0;
    ClearToEndOfRow();
    HideCursor();
    // What the boxed menu covers, kept while the menu runs; without it the
    // one-line menu stands on row 24.
    const platform::WorkBuffer<Cell> underMenu(kMenuSaveCells);
    ShowBlockMenu(underMenu);
    RunBlockMenu(underMenu);
}

// Marks the block one way or the other (marked says how, true when a block
// was marked), then runs the menu on it; the cursor, its shape and the
// colours are back when it returns, however it ended (ESC included).
template <typename Marking>
void MarkAndRunMenu(Marking marked) {
    const KeptState kept;
    Editor.ClearColor = Palette::Plain;  // the corner prompts stand on grey on black
    SaveScreen(*Editor.CurrentPage->Buffer);  // the unmarked picture from here on
    if (marked()) RunMenuOnBlock(kept.ClearColor);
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
bool PickCorners() {
    PickUpperLeftCorner();
    if (Editor.CursorRow < 0) return false;
    BlockRect.Top = static_cast<int16_t>(Editor.CursorRow);
    BlockRect.Left = static_cast<int16_t>(Editor.CursorColumn);
    PickLowerRightCorner();
    if (Editor.CursorRow < 0) return false;
    BlockRect.Bottom = static_cast<int16_t>(Editor.CursorRow);
    BlockRect.Right = static_cast<int16_t>(Editor.CursorColumn);
    return true;
}

}  // namespace

void BlockCommand() { RunBlockCommand(PickCorners); }

void DragBlockCommand(int row, int column, int toRow, int toColumn) {
    RunBlockCommand([&] { return DragMarkBlock(row, column, toRow, toColumn); });
}

void ResetBlockCommands() {
    ReleaseClipboard();
    BlockRect = BlockRectangle{};
}
