#include "block/block_command.h"

#include "block/block_marking.h"
#include "block/block_menu.h"
#include "block/clipboard.h"
#include "block/place_block.h"
#include "block/status_row_save.h"
#include "core/cursor.h"
#include "core/kept_state.h"
#include "screen/video.h"

namespace {

// Row 24 as it was when ALT-B began, or none while no ALT-B runs.
Cell* Row24Save = nullptr;

// The block is marked: the menu on it, then its command.
void RunMenuOnBlock(int clearColor) {
    Editor.ClearColor = clearColor;
    Editor.CursorRow = kStatusRow;
    Editor.CursorColumn = 0;
    ClearToEndOfRow();
    HideCursor();
    ShowBlockMenu();
    RunBlockMenu();
}

// Marks the block one way or the other (marked says how, true when a block
// was marked), then runs the menu on it; the cursor, its shape and the
// colours are back when it returns, however it ended (ESC included).
template <typename Marking>
void MarkAndRunMenu(Marking marked) {
    const KeptState kept;
    Editor.ClearColor = 7;  // the corner prompts stand on grey on black
    SaveScreen(*Editor.CurrentPage->Buffer);  // the unmarked picture from here on
    if (marked()) RunMenuOnBlock(kept.ClearColor);
    ReleaseBlockMenu();
}

// Row 24 kept around a block command and put back after it.
template <typename Marking>
void RunBlockCommand(Marking marked) {
    // Row 24 as it was, to be put back at the end. Without memory for it the
    // command still runs, and the status line is drawn afresh at the end.
    Row24Save = KeepStatusRow();
    MarkAndRunMenu(marked);
    PutBackStatusRow(Row24Save);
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

bool BlockWorkBuffersHeld() {
    return Row24Save != nullptr || MenuSaveArea != nullptr || MovingBuffer != nullptr || PasteRow24Save != nullptr;
}

void ResetBlockCommands() {
    // A run can stop inside a command (a test script or a fuzz input running
    // out of keys): whatever it held is let go here.
    ReleaseStatusRow(Row24Save);
    ReleaseBlockMenu();
    ReleaseMovingBuffer();
    ReleasePasteRow24Save();
    ReleaseClipboard();
    BlockRect = BlockRectangle{};
}
