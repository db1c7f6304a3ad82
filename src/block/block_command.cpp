#include "block/block_command.h"

#include "block/block_marking.h"
#include "block/block_menu.h"
#include "block/clipboard.h"
#include "block/place_block.h"
#include "block/status_row_save.h"
#include "core/cursor.h"
#include "screen/palette.h"
#include "screen/video.h"

void BlockCommand() {
    // Row 24 as it was, to be put back at the end. Without memory for it the
    // command still runs, and the status line is drawn afresh at the end.
    const platform::WorkBuffer<Cell> row24 = KeepStatusRow();
    const int clearColor = Editor.ClearColor;
    Editor.ClearColor = Palette::Plain;  // the corner prompts stand on grey on black
    const int cursorRow = Editor.CursorRow;
    const int cursorColumn = Editor.CursorColumn;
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
        RestoreCursorShape();
    }

    // Every way out, ESC at a corner included.
    Editor.ClearColor = clearColor;
    Editor.CursorRow = cursorRow;
    Editor.CursorColumn = cursorColumn;
    PutBackStatusRow(row24);
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    RestoreCursorShape();
}

void ResetBlockCommands() {
    ReleaseClipboard();
    BlockRect = BlockRectangle{};
}
