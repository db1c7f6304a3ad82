#include "core/status_line.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/draw_modes.h"
#include "core/editor_state.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

// Two decimal digits of 0-99 at `at`, as "%02d" writes them.
void PutTwoDigits(char* at, int value) {
    at[0] = static_cast<char>('0' + value / 10);
    at[1] = static_cast<char>('0' + value % 10);
}

PieceText Position() {
    // "(%02d,%02d) ", filled in by hand: it is written after every key, and a
    // printf would cost more than the rest of the key. Numbers beyond two
    // digits (never on the grid) go through printf. With pixels on the row
    // is the pixel row, 1-48.
    const int row = (Tools.Pixels ? CursorPixelRow() : Editor.CursorRow) + 1;
    const int column = Editor.CursorColumn + 1;
    PieceText piece{"(00,00) ", Palette::StatusPosition};
    if (row >= 0 && row < 100 && column >= 0 && column < 100) {
        PutTwoDigits(piece.Text + 1, row);
        PutTwoDigits(piece.Text + 4, column);
    } else {
        std::snprintf(piece.Text, sizeof piece.Text, "(%02d,%02d) ", row, column);
    }
    return piece;
}

PieceText Color() { return {"Color ", Editor.TextColor}; }

// "Text", or with pixels on "Pix " ("Pen " with the pen down).
PieceText Mode() {
    if (!Tools.Pixels) return {"Text", Palette::StatusMode};
    if (Tools.Pen) return {"Pen ", Palette::StatusMode};
    return {"Pix ", Palette::StatusMode};
}

// The mirror in one column: blank when off, ↔ left-right, ↕ up-down, ┼ both.
PieceText Mirror() {
    switch (Tools.Mirror) {
        case MirrorMode::Off: break;
        case MirrorMode::LeftRight: return {"\x1D", Palette::StatusMode};
        case MirrorMode::UpDown: return {"\x12", Palette::StatusMode};
        case MirrorMode::Both: return {"\xC5", Palette::StatusMode};
    }
    return {"", Palette::StatusMode};
}

PieceText Insert() {
    if (Editor.InsertMode != 0) return {"INS ", Palette::StatusInsert};
    return {"", Palette::Plain};  // blanks
}

// The page number and page count, whole, in the piece's nine columns: "Pg
// 02,03 " while the prefix and a blank fit, the numbers alone past that
// ("343,345  ", and "9999,9999" at the page cap).
PieceText Page() {
    PieceText piece{"", Palette::StatusPage};
    std::snprintf(piece.Text, sizeof piece.Text, "Pg %02d,%02d", Editor.PageNumber, Editor.PageCount);
    if (std::strlen(piece.Text) >= 9)
        std::snprintf(piece.Text, sizeof piece.Text, "%02d,%02d", Editor.PageNumber, Editor.PageCount);
    return piece;
}

PieceText SetNumber() {
    PieceText piece{"", Palette::StatusSet};
    std::snprintf(piece.Text, sizeof piece.Text, "Set:%02d ", Editor.CharacterSet + 1);
    return piece;
}

// The set's characters go in as raw bytes; control codes show as glyphs.
PieceText SetCharacters() {
    const uint8_t* set = CharacterSetTable[Editor.CharacterSet];
    PieceText piece{"", Palette::StatusSetCharacters};
    std::snprintf(piece.Text, sizeof piece.Text, "1=%c 2=%c 3=%c 4=%c 5=%c 6=%c 7=%c 8=%c 9=%c 10=%c ", set[0],
                  set[1], set[2], set[3], set[4], set[5], set[6], set[7], set[8], set[9]);
    return piece;
}

// What a click on a piece does, as the key that does it.
KeyCode OpenColorDialog() { return Key::AltA; }
KeyCode TogglePixelMode() { return Key::AltV; }
KeyCode CycleMirrorMode() { return Key::AltM; }
KeyCode ToggleInsertMode() { return Key::Ins; }
KeyCode GoToNextPage() { return Key::CtrlPgDn; }
KeyCode SelectNextSet() { return Key::AltF1 + (Editor.CharacterSet + 1) % 10; }

constexpr StatusPieceLayout kLayout[] = {
    {StatusPiece::Position, 8, Position, nullptr},
    {StatusPiece::Color, 6, Color, OpenColorDialog},
    {StatusPiece::Mode, 4, Mode, TogglePixelMode},
    {StatusPiece::Mirror, 1, Mirror, CycleMirrorMode},
    {StatusPiece::Insert, 4, Insert, ToggleInsertMode},
    {StatusPiece::Page, 9, Page, GoToNextPage},
    {StatusPiece::SetNumber, 7, SetNumber, SelectNextSet},
    {StatusPiece::SetCharacters, 41, SetCharacters, SelectNextSet},
};

constexpr bool InOrderAndFillsTheRow() {
    int columns = 0;
    for (size_t i = 0; i < std::size(kLayout); ++i) {
        if (static_cast<size_t>(kLayout[i].Piece) != i) return false;
        if (kLayout[i].Width <= 0 || kLayout[i].Width >= static_cast<int>(sizeof(PieceText::Text))) return false;
        columns += kLayout[i].Width;
    }
    return columns == kScreenColumns;
}
static_assert(InOrderAndFillsTheRow(), "the pieces in StatusPiece's order, their widths making up the row");

constexpr int ColumnOf(StatusPiece piece) {
    int column = 0;
    for (size_t i = 0; i < static_cast<size_t>(piece); ++i) column += kLayout[i].Width;
    return column;
}

// Draws a piece at its columns, filled with blanks to its width. A longer
// text, the position of a cursor off the grid (which the editor never has
// between keys), is drawn whole.
void DrawPiece(StatusPiece piece) {
    const StatusPieceLayout& layout = kLayout[static_cast<size_t>(piece)];
    PieceText text = layout.Compose();
    const size_t width = static_cast<size_t>(layout.Width);
    const size_t length = strnlen(text.Text, sizeof text.Text - 1);
    if (length < width) {
        std::memset(text.Text + length, ' ', width - length);
        text.Text[width] = '\0';
    }
    text.Text[sizeof text.Text - 1] = '\0';
    PutText(kStatusRow, ColumnOf(piece), text.Attribute, text.Text);
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
}

}  // namespace

std::span<const StatusPieceLayout> StatusLayout() { return kLayout; }

int PieceColumn(StatusPiece piece) { return ColumnOf(piece); }

KeyCode StatusLineClick(int column) {
    for (const StatusPieceLayout& layout : kLayout) {
        const int first = ColumnOf(layout.Piece);
        if (column >= first && column < first + layout.Width) return layout.Click != nullptr ? layout.Click() : 0;
    }
    return 0;  // beyond the row's 80 columns
}

void DrawStatusLine() {
    for (const StatusPieceLayout& layout : kLayout) DrawPiece(layout.Piece);
}

void ShowPosition() { DrawPiece(StatusPiece::Position); }

void ShowColor() { DrawPiece(StatusPiece::Color); }

void ShowMode() {
    DrawPiece(StatusPiece::Mode);
    DrawPiece(StatusPiece::Mirror);
}

void ShowInsert() { DrawPiece(StatusPiece::Insert); }

void ShowPage() { DrawPiece(StatusPiece::Page); }

void ShowCharacterSet() {
    DrawPiece(StatusPiece::SetNumber);
    DrawPiece(StatusPiece::SetCharacters);
}
