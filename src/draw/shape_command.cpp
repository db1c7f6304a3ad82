#include "draw/shape_command.h"

#include <algorithm>
#include <iterator>

#include "block/block_marking.h"
#include "block/status_row_save.h"
#include "core/cursor.h"
#include "core/draw_modes.h"
#include "core/kept_state.h"
#include "core/read_key.h"
#include "draw/drawing_surface.h"
#include "draw/pixel_tools.h"
#include "screen/frame.h"
#include "prompts/lettered_menu.h"
#include "prompts/menu_click.h"
#include "prompts/message_line.h"
#include "screen/palette.h"
#include "screen/video.h"

const ShapeMenuEntry ShapeMenuTable[] = {
    {'L', "Line", ShapeKind::Line},
    {'R', "Rectangle", ShapeKind::Rectangle},
    {'B', "Filled Rectangle", ShapeKind::FilledRectangle},
    {'E', "Ellipse", ShapeKind::Ellipse},
    {'D', "Filled Ellipse", ShapeKind::FilledEllipse},
};
const int kShapeMenuEntries = static_cast<int>(std::size(ShapeMenuTable));

bool DrawShape(ShapeKind kind, GridPoint first, GridPoint second, bool pixels, int character) {
    bool conflict = false;
    for (const GridPoint& point : ShapePoints(kind, first, second)) {
        if (pixels) conflict = DrawPixel(point.Row, point.Column, Editor.TextColor & 0x0F) || conflict;
        else DrawCell(point.Row, point.Column, character, Editor.TextColor);
    }
    return conflict;
}

namespace {

// The menu's box: the title on the top line, the entries from row 10, a
// blank row, then "ESC Aborts".
constexpr int kShapeMenuTop = 8;
constexpr int kShapeMenuLeft = 29;
constexpr int kShapeMenuBottom = 17;
constexpr int kShapeMenuRight = 53;
constexpr int kFirstEntryRow = 10;

// A point of the shape: a cell, or the pixel of the cursor's half.
GridPoint CursorPoint() {
    return {Tools.Pixels ? CursorPixelRow() : Editor.CursorRow, Editor.CursorColumn};
}
int CellRowOf(const GridPoint& point) { return Tools.Pixels ? point.Row / 2 : point.Row; }

void MoveCursorTo(const GridPoint& point) {
    Editor.CursorRow = CellRowOf(point);
    Editor.CursorColumn = point.Column;
    Tools.LowerPixel = Tools.Pixels && point.Row % 2 == 1;
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
}

// The point a mouse report names; with pixels, the half nearest where the
// pointer came from (see PixelStroke), a press the upper half.
GridPoint PointedAt(const MouseEvent& event, const GridPoint& previous) {
    const int row = std::min(event.Row, kLastDrawingRow);
    if (!Tools.Pixels) return {row, event.Column};
    if (event.Action == MouseAction::Press) return {row * 2, event.Column};
    return {PointedPixelRow(row, previous.Row), event.Column};
}

bool IsDrawingPress(KeyCode key) {
    return IsMouse(key, MouseAction::Press) && LastMouse().Button == 0 && LastMouse().Row <= kLastDrawingRow;
}

// One arrow's move of a point: in pixels Up and Down go half a cell. The
// first point wraps as the editor's arrows do; the second stops at the edge.
void MovePoint(KeyCode key, bool wrap) {
    const int rows = Tools.Pixels ? kPixelRows : kLastDrawingRow + 1;
    GridPoint point = CursorPoint();
    switch (key) {
        case Key::Up: point.Row = point.Row > 0 ? point.Row - 1 : (wrap ? rows - 1 : 0); break;
        case Key::Down: point.Row = point.Row < rows - 1 ? point.Row + 1 : (wrap ? 0 : rows - 1); break;
        case Key::Left: point.Column = point.Column > 0 ? point.Column - 1 : (wrap ? kScreenColumns - 1 : 0); break;
        case Key::Right:
            point.Column = point.Column < kScreenColumns - 1 ? point.Column + 1 : (wrap ? 0 : kScreenColumns - 1);
            break;
        default: return;
    }
    MoveCursorTo(point);
}

bool IsArrow(KeyCode key) { return key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right; }

// The rectangle between the points' cells highlighted on the unmarked
// picture; row 24 keeps its prompt.
void HighlightPoints(const GridPoint& first, const GridPoint& second) {
    RestoreRect(0, 0, kLastDrawingRow, kScreenColumns - 1, &Editor.CurrentPage->Buffer->Cells[0][0]);
    const int left = std::min(first.Column, second.Column);
    const int right = std::max(first.Column, second.Column);
    const int top = std::min(CellRowOf(first), CellRowOf(second));
    const int bottom = std::max(CellRowOf(first), CellRowOf(second));
    for (int row = top; row <= bottom; ++row) InvertRowSpan(row, left, right);
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
}

// Follows a drag from first until the release; second is where it ended.
// False on ESC.
bool FollowDrag(const GridPoint& first, GridPoint& second) {
    second = first;
    for (;;) {
        const KeyCode key = ReadKey();
        if (key == Key::Esc) return false;
        if (key != Key::Mouse) continue;
        const MouseEvent& event = LastMouse();
        if (event.Action != MouseAction::Drag && event.Action != MouseAction::Release) continue;
        second = PointedAt(event, second);
        MoveCursorTo(second);
        HighlightPoints(first, second);
        if (event.Action == MouseAction::Release) return true;
    }
}

enum class Picked { Point, Both, Abort };

// The first point: arrows and SPACE, or a press; a press dragged to another
// cell gives both points at once.
Picked PickFirstPoint(GridPoint& first, GridPoint& second) {
    ShowCornerPrompt("Move to First Point and Press [");
    HighlightPoints(CursorPoint(), CursorPoint());
    for (;;) {
        const KeyCode key = ReadKey();
        if (key == Key::Space) break;
        if (key == Key::Esc) return Picked::Abort;
        if (IsDrawingPress(key)) {
            first = PointedAt(LastMouse(), CursorPoint());
            MoveCursorTo(first);
            HighlightPoints(first, first);
            if (!FollowDrag(first, second)) return Picked::Abort;
            return CellRowOf(first) == CellRowOf(second) && first.Column == second.Column ? Picked::Point
                                                                                        : Picked::Both;
        }
        if (!IsArrow(key)) continue;
        MovePoint(key, true);
        HighlightPoints(CursorPoint(), CursorPoint());
    }
    first = CursorPoint();
    return Picked::Point;
}

// The second point, in any direction from the first: arrows and SPACE, or a
// click (a press dragged on follows the pointer to its release).
bool PickSecondPoint(const GridPoint& first, GridPoint& second) {
    ShowCornerPrompt("Move to Second Point and Press [");
    HighlightPoints(first, CursorPoint());
    for (;;) {
        const KeyCode key = ReadKey();
        if (key == Key::Space) break;
        if (key == Key::Esc) return false;
        if (IsDrawingPress(key)) {
            const GridPoint pressed = PointedAt(LastMouse(), CursorPoint());
            MoveCursorTo(pressed);
            HighlightPoints(first, pressed);
            GridPoint released;
            if (!FollowDrag(first, released)) return false;
            second = CellRowOf(released) == CellRowOf(pressed) && released.Column == pressed.Column ? pressed : released;
            return true;
        }
        if (!IsArrow(key)) continue;
        MovePoint(key, false);
        HighlightPoints(first, CursorPoint());
    }
    second = CursorPoint();
    return true;
}

void ShowShapeMenu() {
    HideCursor();
    const MenuBox box{kShapeMenuTop, kShapeMenuLeft, kShapeMenuBottom, kShapeMenuRight, kFirstEntryRow, kShapeMenuEntries};
    DrawLetteredMenu(box, 35, "\xB5 Draw Shapes \xC6", std::span(ShapeMenuTable));  // ╡ Draw Shapes ╞
}

// The entry a key or a click chooses; nullptr for ESC (or a click outside
// the menu, or on "ESC Aborts").
const ShapeMenuEntry* ChooseShape() {
    const MenuBox box{kShapeMenuTop, kShapeMenuLeft, kShapeMenuBottom, kShapeMenuRight, kFirstEntryRow,
                      kShapeMenuEntries + 2};
    for (;;) {
        KeyCode key = ReadKey();
        if (key == Key::Mouse) {
            const int entry = MenuEntryClicked(box, LastMouse());
            if (entry == kClickOutside || entry == box.Entries - 1) return nullptr;
            if (entry >= 0 && entry < kShapeMenuEntries) return &ShapeMenuTable[entry];
            continue;
        }
        if (key == Key::Esc) return nullptr;
        if (key >= 256) continue;
        if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
        for (const ShapeMenuEntry& entry : ShapeMenuTable)
            if (entry.Letter == key) return &entry;
    }
}

// "Draw With Character:": a character, an F-key's character of the selected
// set, or 0 for ESC.
int AskDrawCharacter() {
    ClearMessageRow(kStatusRow);
    PutText(kStatusRow, 0, Palette::Question, "Draw With Character: ");
    SetCursor(kStatusRow, 21);
    RestoreCursorShape();
    for (;;) {
        const KeyCode key = ReadKey();
        if (key == Key::Esc) return 0;
        if (key >= Key::F1 && key <= Key::F10) return CharacterSetTable[Editor.CharacterSet][key - Key::F1];
        if (key >= 32 && key <= 255) return key;
    }
}

void RunShape() {
    GridPoint first = CursorPoint();
    GridPoint second = first;
    const Picked picked = PickFirstPoint(first, second);
    if (picked == Picked::Abort) return;
    if (picked == Picked::Point && !PickSecondPoint(first, second)) return;
    ShowShapeMenu();
    const ShapeMenuEntry* entry = ChooseShape();
    RestoreDisplay();
    if (entry == nullptr) return;
    int character = 0;
    if (!Tools.Pixels) {
        character = AskDrawCharacter();
        RestoreDisplay();
        if (character == 0) return;
    }
    HideCursor();
    if (DrawShape(entry->Kind, first, second, Tools.Pixels, character)) Beep();
}

}  // namespace

void ShapeCommand() {
    const platform::WorkBuffer<Cell> row24 = KeepStatusRow();
    {
        const KeptState kept;
        const bool lowerPixel = Tools.LowerPixel;
        Editor.ClearColor = Palette::Plain;  // the prompts stand on grey on black
        SaveScreen(*Editor.CurrentPage->Buffer);  // the picture without the highlight
        RunShape();
        Tools.LowerPixel = lowerPixel;
    }
    PutBackStatusRow(row24);
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
}
