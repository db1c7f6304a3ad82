// The video services: every other part of the program reaches the display
// through these. They work on the display memory and the hardware cursor.
#pragma once

#include "shared/types.h"

// Directions of ScrollWindow.
constexpr int kScrollUp = 6;
constexpr int kScrollDown = 7;

// Writes one cell at the hardware cursor; the cursor does not move. Codes
// 0-31 are glyphs like any other.
void WriteCell(int character, int attribute);
// Moves the hardware cursor; CursorRow and CursorColumn are not touched.
void SetCursor(int row, int column);
// Reads the cell at the hardware cursor into two words (zero-extended bytes).
// Either may be a field of the editor state (ALT-U reads straight into its text colour).
void ReadCell(int& character, int& attribute);
// Moves the window's rows up or down by lines; the rows that come free are
// spaces in blankAttribute; 0 lines blanks the whole window.
void ScrollWindow(int direction, int lines, int top, int left, int bottom, int right, int blankAttribute);
// All 25 rows become spaces in blankAttribute; the hardware cursor to (0, 0).
void ClearDisplay(int blankAttribute);
// Cursor drawn from scan line startLine to endLine; startLine 32 hides it.
void SetCursorShape(int startLine, int endLine);
void HideCursor();
void Beep();

// Whole screens and rectangles between the display and memory. A rectangle
// buffer holds (bottom - top + 1) rows of (right - left + 1) cells, packed.
void SaveScreen(ScreenImage& image);
void RestoreScreen(const ScreenImage& image);
void SaveRect(int top, int left, int bottom, int right, Cell* buffer);
void RestoreRect(int top, int left, int bottom, int right, const Cell* buffer);
// Writes a zero-terminated text from (row, column) rightwards in one colour,
// cell by cell; the hardware cursor stays on the last cell written.
void PutText(int row, int column, int attribute, const char* text);

// What attribute bit 7 shows, as the VGA's blink-enable bit sets it: blink
// (false, the PC's default) or a bright background (true: iCE colours).
void SetBrightBackgrounds(bool on);
bool BrightBackgroundsShown();
