// Cursor movement and character entry on the drawing surface (rows 0-23).
// Each works on the display and leaves the hardware cursor at the editing
// cursor.
#pragma once

// Puts the character at the cursor in TextColor and advances (insert mode
// first moves the rest of the row one column right).
void TypeChar(int character);
// One column left or right: the surface is one ring of 24 x 80 positions.
void CursorLeft();
void CursorRight();
// One row up or down: each column is a ring of 24 rows.
void CursorUp();
void CursorDown();
// Removes the cell at the cursor from the stretch of the row ending at
// lastColumn; the stretch closes up and lastColumn gets a space in
// fillAttribute.
void DeleteChar(int lastColumn, int fillAttribute);
// Opens a blank row at the cursor row (row 23 is lost).
void InsertRow();
// Removes the cursor row (row 23 becomes blank).
void DeleteRow();
// Spaces in ClearColor from the cursor to column 79.
void ClearToEndOfRow();
// All 25 rows become spaces in ClearColor; the hardware cursor and the
// editing cursor go to (0, 0).
void ClearScreen();
// The text cursor in the editor's shape: CursorStartLine, CursorEndLine.
void RestoreCursorShape();
// Overwrite (underline cursor) <-> insert (block cursor).
void ToggleInsert();
