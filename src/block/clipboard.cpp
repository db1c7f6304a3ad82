#include "block/clipboard.h"

#include <algorithm>

#include "block/block_command.h"
#include "block/block_marking.h"
#include "block/status_row_save.h"
#include "core/cursor.h"
#include "core/kept_state.h"
#include "core/read_key.h"
#include "platform/memory.h"
#include "screen/palette.h"
#include "screen/video.h"

ClipboardRecord Clipboard;

ClipboardRecord::~ClipboardRecord() { ReleaseClipboard(); }

namespace {

size_t ClipboardCellCount() { return static_cast<size_t>(Clipboard.Rows) * static_cast<size_t>(Clipboard.Columns); }

}  // namespace

void ReleaseClipboard() {
    platform::Release(Clipboard.Cells, ClipboardCellCount());
    Clipboard.Cells = nullptr;
    Clipboard.Rows = 0;
    Clipboard.Columns = 0;
}

void CutToClipboard(const BlockRectangle& block) {
    ReleaseClipboard();
    Clipboard.Columns = static_cast<int16_t>(block.Right - block.Left + 1);
    Clipboard.Rows = static_cast<int16_t>(block.Bottom - block.Top + 1);
    Clipboard.Cells = platform::Allocate<Cell>(ClipboardCellCount());
    RestoreDisplay();  // the menu and the highlight go
    if (Clipboard.Cells == nullptr) {
        // The old contents are gone already: the clipboard stays empty.
        Editor.CursorRow = kStatusRow;
        Editor.CursorColumn = 0;
        ClearToEndOfRow();
        PutText(24, 0, Palette::Error, "Unable to Allocate Clipboard Buffer");
        ReadAnyKey();
        return;
    }
    SaveRect(block.Top, block.Left, block.Bottom, block.Right, Clipboard.Cells);
}

namespace {

void ShowClipboardEmpty() {
    // Row 24 is kept to be put back; without memory for that, the status
    // line is drawn afresh instead.
    const platform::WorkBuffer<Cell> row24 = KeepStatusRow();
    {
        const KeptState kept;
        Editor.ClearColor = Palette::Plain;
        Editor.CursorRow = kStatusRow;
        Editor.CursorColumn = 0;
        ClearToEndOfRow();
        PutText(24, 0, Palette::Error, "Clipboard is Empty");
        ReadAnyKey();
    }
    PutBackStatusRow(row24);
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
}

}  // namespace

void PasteClipboard() {
    if (Clipboard.Cells == nullptr) {
        ShowClipboardEmpty();
        return;
    }
    // Clipped to the drawing surface: nothing reaches row 24 or wraps.
    const int rows = std::min<int>(Clipboard.Rows, kStatusRow - Editor.CursorRow);
    const int columns = std::min<int>(Clipboard.Columns, kScreenColumns - Editor.CursorColumn);
    for (int i = 0; i < rows; ++i) {
        const int row = Editor.CursorRow + i;
        RestoreRect(row, Editor.CursorColumn, row, Editor.CursorColumn + columns - 1,
                    Clipboard.Cells + static_cast<size_t>(i) * Clipboard.Columns);
    }
}
