#include "block/block_command.h"

#include "block/block_marking.h"
#include "block/block_menu.h"
#include "block/clipboard.h"
#include "block/place_block.h"
#include "block/status_row_save.h"
#include "core/cursor.h"
#include "screen/video.h"

namespace {

// Row 24 as it was when ALT-B began, or none while no ALT-B runs.
Cell* Row24Save = nullptr;

}  // namespace

namespace {

// The block is marked: the menu on it, then its command.
void RunMenuOnBlock(int clearColor) {
    Editor.ClearColor = clearColor;
    Editor.CursorRow = kStatusRow;
    Editor.CursorColumn = 0;
    ClearToEndOfRow();
    HideCursor();
    ShowBlockMenu();
    RunBlockMenu();
    RestoreCursorShape();
}

// What a block command keeps from the main loop and puts back at its end.
struct KeptForBlock {
    int ClearColor;
    int CursorRow;
    int CursorColumn;
};

KeptForBlock BeginBlockCommand() {
    // Row 24 as it was, to be put back at the end. Without memory for it the
    // command still runs, and the status line is drawn afresh at the end.
    Row24Save = KeepStatusRow();
    const KeptForBlock kept{Editor.ClearColor, Editor.CursorRow, Editor.CursorColumn};
    Editor.ClearColor = 7;  // the corner prompts stand on grey on black
    SaveScreen(*Editor.CurrentPage->Buffer);  // the unmarked picture from here on
    return kept;
}

// Every way out, ESC at a corner included.
void EndBlockCommand(const KeptForBlock& kept) {
    Editor.ClearColor = kept.ClearColor;
    ReleaseBlockMenu();
    Editor.CursorRow = kept.CursorRow;
    Editor.CursorColumn = kept.CursorColumn;
    PutBackStatusRow(Row24Save);
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    RestoreCursorShape();
}

}  // namespace

void BlockCommand() {
    const KeptForBlock kept = BeginBlockCommand();
    PickUpperLeftCorner();
    if (Editor.CursorRow >= 0) {
        BlockRect.Top = static_cast<int16_t>(Editor.CursorRow);
        BlockRect.Left = static_cast<int16_t>(Editor.CursorColumn);
        PickLowerRightCorner();
    }
    if (Editor.CursorRow >= 0) {
        BlockRect.Bottom = static_cast<int16_t>(Editor.CursorRow);
        BlockRect.Right = static_cast<int16_t>(Editor.CursorColumn);
        RunMenuOnBlock(kept.ClearColor);
    }
    EndBlockCommand(kept);
}

void DragBlockCommand(int row, int column, int toRow, int toColumn) {
    const KeptForBlock kept = BeginBlockCommand();
    if (DragMarkBlock(row, column, toRow, toColumn)) RunMenuOnBlock(kept.ClearColor);
    EndBlockCommand(kept);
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
