#include "draw/pixel_tools.h"

#include "core/cursor.h"
#include "core/draw_modes.h"
#include "core/read_key.h"
#include "core/status_line.h"
#include "draw/drawing_surface.h"
#include "draw/shapes.h"
#include "screen/video.h"

namespace {

int PenColour() { return Editor.TextColor & 0x0F; }

// One pixel (and its images) under a hidden cursor; the cursor comes back.
bool SetPixelAt(int pixelRow, int column, int colour) {
    HideCursor();
    const bool conflict = DrawPixel(pixelRow, column, colour);
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    RestoreCursorShape();
    return conflict;
}

bool SetPixelUnderCursor(int colour) { return SetPixelAt(CursorPixelRow(), Editor.CursorColumn, colour); }

void PixelUp() {
    if (Tools.LowerPixel) {
        Tools.LowerPixel = false;
        return;
    }
    CursorUp();
    Tools.LowerPixel = true;
}

void PixelDown() {
    if (!Tools.LowerPixel) {
        Tools.LowerPixel = true;
        return;
    }
    CursorDown();
    Tools.LowerPixel = false;
}

}  // namespace

void TogglePixels() {
    Tools.Pixels = !Tools.Pixels;
    Tools.LowerPixel = false;
    Tools.Pen = false;
    ShowMode();
    ShowPosition();
}

void CycleMirror() {
    switch (Tools.Mirror) {
        case MirrorMode::Off: Tools.Mirror = MirrorMode::LeftRight; break;
        case MirrorMode::LeftRight: Tools.Mirror = MirrorMode::UpDown; break;
        case MirrorMode::UpDown: Tools.Mirror = MirrorMode::Both; break;
        case MirrorMode::Both: Tools.Mirror = MirrorMode::Off; break;
    }
    ShowMode();
}

bool PixelKey(KeyCode key) {
    if (!Tools.Pixels) return false;
    bool conflict = false;
    switch (key) {
        case Key::Up: PixelUp(); break;
        case Key::Down: PixelDown(); break;
        case Key::Left: CursorLeft(); break;
        case Key::Right: CursorRight(); break;
        case Key::Space:
        case Key::Enter:
        case Key::CtrlEnter: conflict = SetPixelUnderCursor(PenColour()); break;
        case Key::Del:
        case Key::Backspace: SetPixelUnderCursor(ClearPixelColour()); break;
        case Key::Tab:
            Tools.Pen = !Tools.Pen;
            if (Tools.Pen) conflict = SetPixelUnderCursor(PenColour());
            ShowMode();
            break;
        default: return false;
    }
    const bool moved = key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right;
    if (moved && Tools.Pen) conflict = SetPixelUnderCursor(PenColour());
    if (conflict) Beep();
    ShowPosition();
    return true;
}

int PointedPixelRow(int row, int previousPixelRow) {
    const int previousRow = previousPixelRow / 2;
    if (row > previousRow) return row * 2;
    if (row < previousRow) return row * 2 + 1;
    return row * 2 + previousPixelRow % 2;
}

void PixelStroke() {
    const int button = LastMouse().Button;
    const int colour = button == 2 ? ClearPixelColour() : PenColour();
    GridPoint last{LastMouse().Row * 2, LastMouse().Column};
    bool conflict = false;
    HideCursor();
    conflict = DrawPixel(last.Row, last.Column, colour);
    for (;;) {
        const KeyCode key = ReadKey();
        if (key != Key::Mouse) continue;  // keys wait for the release
        const MouseEvent& event = LastMouse();
        if (event.Action != MouseAction::Drag && event.Action != MouseAction::Release) continue;
        const int row = event.Row < kLastDrawingRow ? event.Row : kLastDrawingRow;
        const GridPoint next{PointedPixelRow(row, last.Row), event.Column};
        if (!(next == last)) {
            for (const GridPoint& point : LinePoints(last, next))
                conflict = DrawPixel(point.Row, point.Column, colour) || conflict;
        }
        last = next;
        if (event.Action == MouseAction::Release) break;
    }
    Editor.CursorRow = last.Row / 2;
    Editor.CursorColumn = last.Column;
    Tools.LowerPixel = last.Row % 2 == 1;
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    RestoreCursorShape();
    if (conflict) Beep();
    ShowPosition();
}
