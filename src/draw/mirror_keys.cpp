#include "draw/mirror_keys.h"

#include "core/cursor.h"
#include "core/draw_modes.h"
#include "draw/drawing_surface.h"
#include "draw/mirror_table.h"
#include "screen/video.h"

namespace {

// The end of the cursor's stretch of its row: column 79, or under a
// left-right mirror the end of its half (39 for the left one); at an image
// across the columns, the mirrored end.
int StretchEnd(int column) {
    const bool halves = MirrorsColumns(Tools.Mirror);
    return halves && column < kScreenColumns / 2 ? kScreenColumns / 2 - 1 : kScreenColumns - 1;
}
int ImageEnd(const MirrorImage& image, int end) { return image.AcrossColumns ? kScreenColumns - 1 - end : end; }

// The cells of a row from `from` to `to` (either way round) move one away
// from `from`; the cell at `to` is lost, and `from` is left to be written.
void OpenGap(int row, int from, int to) {
    const int step = to >= from ? 1 : -1;
    for (int column = to; column != from; column -= step) {
        const Cell before = DisplayCell(row, column - step);
        PutCell(row, column, before.Character, before.Attribute);
    }
}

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
    const int end = StretchEnd(column);
    HideCursor();
    for (const MirrorImage& image : ImagesOf({row, column}, kLastDrawingRow + 1, Tools.Mirror))
        CloseUp(image.Point.Row, image.Point.Column, ImageEnd(image, end));
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    RestoreCursorShape();
}

void TypeMirrored(int character) {
    if (Tools.Mirror == MirrorMode::Off) {
        TypeChar(character);
        return;
    }
    // Insert mode opens a gap in each image's stretch (nothing crosses the
    // axis, as with Del); then each image gets the character, mirrored.
    const int row = Editor.CursorRow;
    const int column = Editor.CursorColumn;
    const int end = StretchEnd(column);
    HideCursor();
    for (const MirrorImage& image : ImagesOf({row, column}, kLastDrawingRow + 1, Tools.Mirror)) {
        if (Editor.InsertMode != 0) OpenGap(image.Point.Row, image.Point.Column, ImageEnd(image, end));
        PutCell(image.Point.Row, image.Point.Column, CharacterIn(image, character), Editor.TextColor);
    }
    SetCursor(row, column);
    RestoreCursorShape();
    CursorRight();
}
