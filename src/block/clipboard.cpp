#include "block/clipboard.h"

#include <algorithm>

#include "block/block_command.h"
#include "block/block_marking.h"
#include "core/cursor.h"
#include "core/read_key.h"
#include "core/status_line.h"
#include "platform/memory.h"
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

void CutToClipboard() {
    ReleaseClipboard();
    Clipboard.Columns = static_cast<int16_t>(BlockRect.Right - BlockRect.Left + 1);
    Clipboard.Rows = static_cast<int16_t>(BlockRect.Bottom - BlockRect.Top + 1);
    Clipboard.Cells = platform::Allocate<Cell>(ClipboardCellCount());
    RestoreScreen(*Editor.CurrentPage->Buffer);  // the menu and the highlight go
    if (Clipboard.Cells == nullptr) {
        // The old contents are gone already: the clipboard stays empty.
        Editor.CursorRow = kStatusRow;
        Editor.CursorColumn = 0;
        ClearToEndOfRow();
        PutText(24, 0, 12, "Unable to Allocate Clipboard Buffer");
        ReadKey();
        return;
    }
    SaveRect(BlockRect.Top, BlockRect.Left, BlockRect.Bottom, BlockRect.Right, Clipboard.Cells);
}

Cell* PasteRow24Save = nullptr;

void ReleasePasteRow24Save() {
    platform::Release(PasteRow24Save, kScreenColumns);
    PasteRow24Save = nullptr;
}

namespace {

void ShowClipboardEmpty() {
    // Row 24 is kept to be put back; without memory for that, the status
    // line is drawn afresh instead, which is what row 24 shows between keys.
    PasteRow24Save = platform::Allocate<Cell>(kScreenColumns);
    if (PasteRow24Save != nullptr) SaveRect(24, 0, 24, 79, PasteRow24Save);
    const int clearColor = Editor.ClearColor;
    const int cursorRow = Editor.CursorRow;
    const int cursorColumn = Editor.CursorColumn;
    Editor.ClearColor = 7;
    Editor.CursorRow = kStatusRow;
    Editor.CursorColumn = 0;
    ClearToEndOfRow();
    PutText(24, 0, 12, "Clipboard is Empty");
    ReadKey();
    Editor.ClearColor = clearColor;
    Editor.CursorRow = cursorRow;
    Editor.CursorColumn = cursorColumn;
    if (PasteRow24Save != nullptr) {
        RestoreRect(24, 0, 24, 79, PasteRow24Save);
        ReleasePasteRow24Save();
    } else {
        DrawStatusLine();
    }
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
