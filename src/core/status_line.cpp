#include "core/status_line.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/draw_modes.h"
#include "core/editor_state.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

void PutField(int column, int attribute, const char* text) {
    PutText(kStatusRow, column, attribute, text);
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
}

// Two decimal digits of 0-99 at `at`, as "%02d" writes them.
void PutTwoDigits(char* at, int value) {
    at[0] = static_cast<char>('0' + value / 10);
    at[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

void DrawStatusLine() {
    ShowPosition();
    ShowColor();
    ShowMode();
    ShowInsert();
    ShowPage();
    ShowCharacterSet();  // after the page field: column 32 is shared
}

void ShowPosition() {
    // "(%02d,%02d) ", filled in by hand: it is written after every key, and a
    // printf would cost more than the rest of the key. Numbers beyond two
    // digits (never on the grid) go through printf. With pixels on the row
    // is the pixel row, 1-48.
    const int row = (Drawing.Pixels ? CursorPixelRow() : Editor.CursorRow) + 1;
    const int column = Editor.CursorColumn + 1;
    char text[32] = "(00,00) ";
    if (row >= 0 && row < 100 && column >= 0 && column < 100) {
        PutTwoDigits(text + 1, row);
        PutTwoDigits(text + 4, column);
    } else {
        std::snprintf(text, sizeof text, "(%02d,%02d) ", row, column);
    }
    PutField(0, Palette::StatusPosition, text);
}

void ShowColor() { PutField(8, Editor.TextColor, "Color "); }

// "Text", or with pixels on "Pix " ("Pen " with the pen down), then the
// mirror in the field's last column: ↔ left-right, ↕ up-down, ┼ both.
void ShowMode() {
    char text[] = "Text ";
    if (Drawing.Pixels) std::memcpy(text, Drawing.Pen ? "Pen " : "Pix ", 4);
    switch (Drawing.Mirror) {
        case MirrorMode::Off: break;
        case MirrorMode::LeftRight: text[4] = '\x1D'; break;
        case MirrorMode::UpDown: text[4] = '\x12'; break;
        case MirrorMode::Both: text[4] = '\xC5'; break;
    }
    PutField(14, Palette::StatusMode, text);
}

void ShowInsert() {
    if (Editor.InsertMode != 0) PutField(19, Palette::StatusInsert, "INS ");
    else PutField(19, Palette::Plain, "    ");
}

// The page number and page count, whole, in the nine columns 23-31 before
// the set field: "Pg 02,03 " while the prefix and a blank fit, the numbers
// alone past that ("343,345  ", and "9999,9999" at the page cap).
void ShowPage() {
    constexpr size_t kWidth = 9;
    char text[32];
    std::snprintf(text, sizeof text, "Pg %02d,%02d", Editor.PageNumber, Editor.PageCount);
    if (std::strlen(text) >= kWidth) std::snprintf(text, sizeof text, "%02d,%02d", Editor.PageNumber, Editor.PageCount);
    std::string field(text);
    field.resize(kWidth, ' ');
    PutField(23, Palette::StatusPage, field.c_str());
}

void ShowCharacterSet() {
    char number[24];
    std::snprintf(number, sizeof number, "Set:%02d ", Editor.CharacterSet + 1);
    PutField(32, Palette::StatusSet, number);
    // The set's characters go in as raw bytes; control codes show as glyphs.
    const uint8_t* set = CharacterSetTable[Editor.CharacterSet];
    char text[64];
    std::snprintf(text, sizeof text, "1=%c 2=%c 3=%c 4=%c 5=%c 6=%c 7=%c 8=%c 9=%c 10=%c ", set[0], set[1],
                  set[2], set[3], set[4], set[5], set[6], set[7], set[8], set[9]);
    PutField(39, Palette::StatusSetCharacters, text);
}
