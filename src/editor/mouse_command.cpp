#include "editor/mouse_command.h"

#include "block/block_command.h"
#include "core/cursor.h"
#include "core/draw_modes.h"
#include "draw/fill_command.h"
#include "draw/pixel_tools.h"
#include "core/read_key.h"
#include "core/status_line.h"
#include "editor/main_loop.h"
#include "screen/video.h"

namespace {

// The cell a left press put the cursor on, while the button is held there:
// a drag from it marks a block.
struct DragAnchor {
    bool Held = false;
    int Row = 0;
    int Column = 0;
};
DragAnchor anchor;

constexpr int kWheelRows = 3;  // rows the cursor moves for one turn of the wheel

// A click on a piece of the status line runs the key that piece stands for.
void ClickStatusLine(int column) {
    if (const KeyCode key = StatusLineClick(column); key != 0) DispatchKey(key);
}

void TakeColorAt(int row, int column) {
    int character = 0;
    SetCursor(row, column);
    ReadCell(character, Editor.TextColor);  // the blink bit comes along, as with ALT-U
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    ShowColor();
}

void Press(const MouseEvent& event) {
    anchor.Held = false;
    if (event.Row == kStatusRow) {
        if (event.Button == 0) ClickStatusLine(event.Column);
        return;
    }
    if (Tools.Pixels && (event.Button == 0 || event.Button == 2)) {
        PixelStroke();  // sets or clears pixels until the release
    } else if (Tools.Pixels && event.Button == 1) {
        Editor.CursorRow = event.Row;  // the middle button fills where it is pressed
        Editor.CursorColumn = event.Column;
        Tools.LowerPixel = false;
        SetCursor(event.Row, event.Column);
        FillCommand();
    } else if (event.Button == 2) {
        TakeColorAt(event.Row, event.Column);
    } else if (event.Button == 0) {
        Editor.CursorRow = event.Row;
        Editor.CursorColumn = event.Column;
        SetCursor(event.Row, event.Column);
        anchor = DragAnchor{true, event.Row, event.Column};
    }
}

void Drag(const MouseEvent& event) {
    if (!anchor.Held || event.Button != 0) return;
    const int row = event.Row < kStatusRow ? event.Row : kStatusRow - 1;
    if (row == anchor.Row && event.Column == anchor.Column) return;  // still on the pressed cell
    anchor.Held = false;
    DragBlockCommand(anchor.Row, anchor.Column, row, event.Column);
}

void Wheel(bool up) {
    for (int i = 0; i < kWheelRows; ++i) up ? CursorUp() : CursorDown();
}

}  // namespace

void MouseCommand() {
    const MouseEvent& event = LastMouse();
    switch (event.Action) {
        case MouseAction::Press: Press(event); break;
        case MouseAction::Drag: Drag(event); break;
        case MouseAction::Release: anchor.Held = false; break;
        case MouseAction::WheelUp: Wheel(true); break;
        case MouseAction::WheelDown: Wheel(false); break;
    }
}
