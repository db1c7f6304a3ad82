// The status line on row 24: position, colour sample, mode and mirror, insert mode,
// page, character set. It is one layout of pieces, each a fixed run of
// columns: the same layout draws each piece and tells which piece a mouse
// click is on, so a click can never fall on another piece than it shows.
// Each field operation draws its piece and puts the hardware cursor back at
// the editing cursor.
#pragma once

#include <span>

#include "shared/types.h"

// The pieces, left to right (the order of StatusLayout()).
enum class StatusPiece { Position, Color, Mode, Mirror, Insert, Page, SetNumber, SetCharacters };

// What a piece shows now: its text and colour. A shorter text is filled with
// blanks to the piece's width when drawn.
struct PieceText {
    char Text[64];
    int Attribute;
};

// One piece of the layout: its width, what it shows and the key a left
// click on it stands for (nullptr: a click there does nothing). Each piece
// starts where the one before it ends.
struct StatusPieceLayout {
    StatusPiece Piece;
    int Width;
    PieceText (*Compose)();
    KeyCode (*Click)();
};
std::span<const StatusPieceLayout> StatusLayout();
// The first column of a piece.
int PieceColumn(StatusPiece piece);

// The key a left click on row 24 at the column stands for: the key of the
// piece drawn there, or 0 for none.
KeyCode StatusLineClick(int column);

void DrawStatusLine();    // every piece, left to right
void ShowPosition();      // columns 0-7: "(rr,cc) " (rr the pixel row with pixels on)
void ShowColor();         // columns 8-13: "Color " in TextColor
void ShowMode();          // columns 14-18: "Text", "Pix " or "Pen ", then the mirror's mark
void ShowInsert();        // columns 19-22: "INS " or blanks
void ShowPage();          // columns 23-31: "Pg nn,nn "
void ShowCharacterSet();  // columns 32-79: "Set:nn " and the set's ten characters
