#include "block/block_command.h"

#include "block/block_marking.h"
#include "block/block_menu.h"
#include "block/clipboard.h"
#include "block/place_block.h"
#include "core/cursor.h"
#include "core/status_line.h"
#include "platform/memory.h"
#include "screen/video.h"

namespace {

// Row 24 as it was when ALT-B began, or none while no ALT-B runs.
Cell* Row24Save = nullptr;

void ReleaseRow24Save() {
    platform::Release(Row24Save, kScreenColumns);
    Row24Save = nullptr;
}

}  // namespace

void BlockCommand() {
    // Row 24 as it was, to be put back at the end. Without memory for it the
    // command still runs, and the status line is drawn afresh at the end:
    // ALT-B comes from the main loop, where row 24 is the status line.
    Row24Save = platform::Allocate<Cell>(kScreenColumns);
    if (Row24Save != nullptr) SaveRect(24, 0, 24, 79, Row24Save);
    const int clearColor = Editor.ClearColor;
    Editor.ClearColor = 7;  // the corner prompts stand on grey on black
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
        ShowBlockMenu();
        RunBlockMenu();
        RestoreCursorShape();
    }

    // Every way out, ESC at a corner included.
    Editor.ClearColor = clearColor;
    ReleaseBlockMenu();
    Editor.CursorRow = cursorRow;
    Editor.CursorColumn = cursorColumn;
    if (Row24Save != nullptr) {
        RestoreRect(24, 0, 24, 79, Row24Save);
        ReleaseRow24Save();
    } else {
        DrawStatusLine();
    }
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    RestoreCursorShape();
}

bool BlockWorkBuffersHeld() {
    return Row24Save != nullptr || MenuSaveArea != nullptr || MovingBuffer != nullptr || PasteRow24Save != nullptr;
}

void ResetBlockCommands() {
    // A run can stop inside a command (a test script or a fuzz input running
    // out of keys): whatever it held is let go here.
    ReleaseRow24Save();
    ReleaseBlockMenu();
    ReleaseMovingBuffer();
    ReleasePasteRow24Save();
    ReleaseClipboard();
    BlockRect = BlockRectangle{};
}
