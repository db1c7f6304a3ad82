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

// The corners, then the menu and its operation; the cursor, its shape and
// the colours are back when it returns, however it ended (ESC at a corner
// included).
void MarkAndRunMenu() {
    const KeptState kept;
    Editor.ClearColor = Palette::Plain;  // the corner prompts stand on grey on black
    SaveScreen(*Editor.CurrentPage->Buffer);  // the unmarked picture from here on

    PickUpperLeftCorner();
    if (Editor.CursorRow >= 0) {
        BlockRect.Top = static_cast<int16_t>(Editor.CursorRow);
        BlockRect.Left = static_cast<int16_t>(Editor.CursorColumn);
        PickLowerRightCorner();
    }
    if (Editor.CursorRow >= 0) {
        BlockRect.Bottom = static_cast<int16_t>(Editor.CursorRow);
        BlockRect.Right = static_cast<int16_t>(Editor.CursorColumn);
        Editor.ClearColor = kept.ClearColor;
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
}

}  // namespace

void BlockCommand() {
    // Row 24 as it was, to be put back at the end. Without memory for it the
    // command still runs, and the status line is drawn afresh at the end.
    const platform::WorkBuffer<Cell> row24 = KeepStatusRow();
    MarkAndRunMenu();
    PutBackStatusRow(row24);
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
}

void ResetBlockCommands() {
    ReleaseClipboard();
    BlockRect = BlockRectangle{};
}
