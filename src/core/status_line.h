// The status line on row 24: position, colour sample, mode, insert mode,
// page, character set. Each field operation draws its field and puts the
// hardware cursor back at the editing cursor.
#pragma once

void DrawStatusLine();    // every field, left to right
void ShowPosition();      // columns 0-7: "(rr,cc) " (rr the pixel row with pixels on)
void ShowColor();         // columns 8-13: "Color " in TextColor
void ShowMode();          // columns 14-18: "Text ", "Pix " or "Pen ", and the mirror's mark
void ShowInsert();        // columns 19-22: "INS " or blanks
void ShowPage();          // columns 23-32: "Pg nn,nn  "
void ShowCharacterSet();  // columns 32-79: "Set:nn " and the set's ten characters
