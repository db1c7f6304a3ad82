#include "core/cursor.h"

#include "core/editor_state.h"
#include "core/status_line.h"
#include "screen/video.h"

void TypeChar(int character) {
    if (Editor.InsertMode != 0) {
        // Cells from the cursor to column 78 move one column right; column
        // 79's old cell is lost. In column 79 the second rectangle is empty.
        Cell row[kScreenColumns];
        HideCursor();
        SaveRect(Editor.CursorRow, Editor.CursorColumn, Editor.CursorRow, 79, row);
        RestoreRect(Editor.CursorRow, Editor.CursorColumn + 1, Editor.CursorRow, 79, row);
        RestoreCursorShape();
        SetCursor(Editor.CursorRow, Editor.CursorColumn);
    }
    WriteCell(character, Editor.TextColor);
    CursorRight();
}

void CursorRight() {
    Editor.CursorColumn += 1;
    if (Editor.CursorColumn == kScreenColumns) {
        Editor.CursorColumn = 0;
        CursorDown();
    } else {
        SetCursor(Editor.CursorRow, Editor.CursorColumn);
    }
}

void CursorLeft() {
    if (Editor.CursorColumn == 0) {
        Editor.CursorColumn = 79;
        CursorUp();
    } else {
        Editor.CursorColumn -= 1;
        SetCursor(Editor.CursorRow, Editor.CursorColumn);
    }
}

void CursorDown() {
    Editor.CursorRow += 1;
    if (Editor.CursorRow > kLastDrawingRow) Editor.CursorRow = 0;
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
}

void CursorUp() {
    if (Editor.CursorRow == 0) Editor.CursorRow = kLastDrawingRow;
    else Editor.CursorRow -= 1;
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
}

void DeleteChar(int lastColumn, int fillAttribute) {
    const int row = Editor.CursorRow;
    const int column = Editor.CursorColumn;
    const int insertMode = Editor.InsertMode;
    const int textColor = Editor.TextColor;
    Editor.InsertMode = 0;
    HideCursor();
    // Each cell is copied one column left with its own colour by typing it
    // there; the last column of the stretch gets a space in fillAttribute.
    for (int i = column; i <= lastColumn; ++i) {
        if (i < lastColumn) {
            int character = 0;
            SetCursor(row, i + 1);
            ReadCell(character, Editor.TextColor);
            Editor.CursorColumn = i;
            SetCursor(row, i);
            TypeChar(character);
        } else {
            Editor.TextColor = fillAttribute;
            Editor.CursorColumn = i;
            SetCursor(row, i);
            TypeChar(' ');
        }
        Editor.CursorRow = row;  // typing in column 79 may have wrapped
    }
    Editor.CursorColumn = column;
    Editor.TextColor = textColor;
    Editor.InsertMode = insertMode;
    Editor.CursorRow = row;
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    RestoreCursorShape();
}

void ClearScreen() {
    ClearDisplay(Editor.ClearColor);
    Editor.CursorRow = 0;
    Editor.CursorColumn = 0;
}

void RestoreCursorShape() { SetCursorShape(Editor.CursorStartLine, Editor.CursorEndLine); }

void InsertRow() { ScrollWindow(kScrollDown, 1, Editor.CursorRow, 0, kLastDrawingRow, 79, Editor.ClearColor); }

void DeleteRow() { ScrollWindow(kScrollUp, 1, Editor.CursorRow, 0, kLastDrawingRow, 79, Editor.ClearColor); }

void ClearToEndOfRow() {
    HideCursor();
    for (int column = Editor.CursorColumn; column < kScreenColumns; ++column) {
        SetCursor(Editor.CursorRow, column);
        WriteCell(' ', Editor.ClearColor);
    }
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    RestoreCursorShape();
}

void ToggleInsert() {
    if (Editor.InsertMode != 0) {
        Editor.CursorStartLine = 6;
        Editor.InsertMode = 0;
    } else {
        Editor.CursorStartLine = 0;
        Editor.InsertMode = -1;
    }
    Editor.CursorEndLine = 7;
    ShowInsert();
    SetCursorShape(Editor.CursorStartLine, Editor.CursorEndLine);
}
