#include "draw/mirror_keys.h"

#include "core/cursor.h"
#include "core/draw_modes.h"
#include "draw/drawing_surface.h"
#include "draw/mirror_table.h"
#include "screen/video.h"

void TypeMirrored(int character) {
    const int row = Editor.CursorRow;
    const int column = Editor.CursorColumn;
    TypeChar(character);
    if (Tools.Mirror == MirrorMode::Off) return;
    HideCursor();
    MirrorCellToImages(row, column);
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    RestoreCursorShape();
}

namespace {

// The cells of a row from `from` to `to` (either way round) move one towards
// `from`; `to` becomes a blank in ClearColor.
void CloseUp(int row, int from, int to) {
    const int step = to >= from ? 1 : -1;
    for (int column = from; column != to; column += step) {
        const Cell next = DisplayCell(row, column + step);
        PutCell(row, column, next.Character, next.Attribute);
    }
    PutCell(row, to, ' ', Editor.ClearColor);
}

}  // namespace

void DeleteMirrored() {
    if (Tools.Mirror == MirrorMode::Off) {
        DeleteChar(79, Editor.ClearColor);
        return;
    }
    const int row = Editor.CursorRow;
    const int column = Editor.CursorColumn;
    const bool halves = MirrorsColumns(Tools.Mirror);
    // The end of the cursor's stretch: column 79, or with halves the end of
    // its half (39 for the left one).
    const int end = halves && column < kScreenColumns / 2 ? kScreenColumns / 2 - 1 : kScreenColumns - 1;
    HideCursor();
    for (const MirrorImage& image : ImagesOf({row, column}, kLastDrawingRow + 1, Tools.Mirror)) {
        const int imageEnd = image.AcrossColumns ? kScreenColumns - 1 - end : end;
        CloseUp(image.Point.Row, image.Point.Column, imageEnd);
    }
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    RestoreCursorShape();
}
