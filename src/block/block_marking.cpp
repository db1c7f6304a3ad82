#include "block/block_marking.h"

#include <algorithm>
#include <cstring>

#include "core/cursor.h"
#include "core/read_key.h"
#include "screen/palette.h"
#include "screen/video.h"

int InvertAttribute(int attribute) {
    return (attribute & 0x80) | (attribute & 0x08) | ((attribute & 0x07) << 4) | ((attribute >> 4) & 0x07);
}

void InvertCellUnderCursor() {
    int character = 0;
    int attribute = 0;
    ReadCell(character, attribute);
    WriteCell(character, InvertAttribute(attribute));
}

void InvertRowSpan(int row, int left, int right) {
    Cell span[kScreenColumns];
    SaveRect(row, left, row, right, span);
    InvertCells(span, static_cast<size_t>(right - left + 1));
    RestoreRect(row, left, row, right, span);
}

void InvertColumnSpan(int column, int top, int bottom) {
    for (int row = top; row <= bottom; ++row) {
        SetCursor(row, column);
        InvertCellUnderCursor();
    }
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
}

size_t BlockCellCount(const BlockRectangle& block) {
    return static_cast<size_t>(block.Bottom - block.Top + 1) * static_cast<size_t>(block.Right - block.Left + 1);
}

void RestoreDisplay() { RestoreScreen(*Editor.CurrentPage->Buffer); }

void InvertCells(Cell* cells, size_t count) {
    for (size_t i = 0; i < count; ++i) cells[i].Attribute = static_cast<uint8_t>(InvertAttribute(cells[i].Attribute));
}

namespace {

// Row 24 cleared from column 0 (in ClearColor, which is grey on black while
// the corners are picked); the editing cursor stays where it was.
void ClearMessageRow() {
    const int row = Editor.CursorRow;
    const int column = Editor.CursorColumn;
    Editor.CursorRow = kStatusRow;
    Editor.CursorColumn = 0;
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    ClearToEndOfRow();
    Editor.CursorRow = row;
    Editor.CursorColumn = column;
}

// The cell a click names on the drawing, or false for a click elsewhere.
bool ClickedCell(KeyCode key, int& row, int& column) {
    if (!IsMouse(key, MouseAction::Press) || LastMouse().Button != 0) return false;
    if (LastMouse().Row > kLastDrawingRow) return false;
    row = LastMouse().Row;
    column = LastMouse().Column;
    return true;
}

void MoveEditingCursor(int row, int column) {
    Editor.CursorRow = row;
    Editor.CursorColumn = column;
    SetCursor(row, column);
}

}  // namespace

// A corner's prompt on the cleared row 24: the words in yellow, then
// "SPACE]  [ESC] Aborts" with the key names in bright white, each piece
// following the one before.
void ShowCornerPrompt(const char* words) {
    struct Piece {
        int Attribute;
        const char* Text;
    };
    const Piece pieces[] = {{Palette::Text, words}, {Palette::Key, "SPACE"}, {Palette::Text, "]  ["}, {Palette::Key, "ESC"}, {Palette::Text, "] Aborts"}};
    ClearMessageRow();
    int column = 0;
    for (const Piece& piece : pieces) {
        PutText(24, column, piece.Attribute, piece.Text);
        column += static_cast<int>(std::strlen(piece.Text));
    }
}

// The highlight over the rectangle between two cells, from the unmarked
// picture in the page's image.
void HighlightBetween(int row, int column, int toRow, int toColumn) {
    RestoreDisplay();
    const int left = std::min(column, toColumn);
    const int right = std::max(column, toColumn);
    for (int r = std::min(row, toRow); r <= std::max(row, toRow); ++r) InvertRowSpan(r, left, right);
}

void PickUpperLeftCorner() {
    ShowCornerPrompt("Move to Upper Left Corner and Press [");
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    InvertCellUnderCursor();
    for (;;) {
        const KeyCode key = ReadKey();
        if (key == Key::Space) return;  // the corner stays highlighted
        if (int row, column; ClickedCell(key, row, column)) {
            InvertCellUnderCursor();
            MoveEditingCursor(row, column);
            InvertCellUnderCursor();
            return;
        }
        if (key == Key::Esc) {
            InvertCellUnderCursor();
            Editor.CursorRow = -1;
            return;
        }
        if (key != Key::Up && key != Key::Down && key != Key::Left && key != Key::Right) continue;
        // The first corner moves as the editor's arrow keys do, wrapping.
        InvertCellUnderCursor();
        if (key == Key::Up) CursorUp();
        else if (key == Key::Down) CursorDown();
        else if (key == Key::Left) CursorLeft();
        else CursorRight();
        InvertCellUnderCursor();
    }
}

void PickLowerRightCorner(int& top, int& left) {
    ShowCornerPrompt("Move to Lower Right Corner and Press [");
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    // Each key adds or takes away the one row or column span at the cursor;
    // the block never reaches above or left of the first corner, nor row 24.
    for (;;) {
        const KeyCode key = ReadKey();
        if (int row, column; ClickedCell(key, row, column)) {
            // A click above or left of the first corner marks the rectangle
            // between the two, as a drag there does: the first corner moves.
            MoveEditingCursor(std::max(row, top), std::max(column, left));
            top = std::min(row, top);
            left = std::min(column, left);
            HighlightBetween(top, left, Editor.CursorRow, Editor.CursorColumn);
            return;
        }
        switch (key) {
            case Key::Down:
                if (Editor.CursorRow < kLastDrawingRow) {
                    CursorDown();
                    InvertRowSpan(Editor.CursorRow, left, Editor.CursorColumn);
                }
                break;
            case Key::Up:
                if (Editor.CursorRow > top) {
                    InvertRowSpan(Editor.CursorRow, left, Editor.CursorColumn);
                    CursorUp();
                }
                break;
            case Key::Right:
                if (Editor.CursorColumn < 79) {
                    CursorRight();
                    InvertColumnSpan(Editor.CursorColumn, top, Editor.CursorRow);
                }
                break;
            case Key::Left:
                if (Editor.CursorColumn != left) {
                    InvertColumnSpan(Editor.CursorColumn, top, Editor.CursorRow);
                    CursorLeft();
                }
                break;
            case Key::Space: return;
            case Key::Esc:
                RestoreDisplay();
                Editor.CursorRow = -1;
                return;
            default: break;
        }
    }
}

bool DragMarkBlock(int row, int column, int toRow, int toColumn, BlockRectangle& block) {
    HighlightBetween(row, column, toRow, toColumn);
    for (;;) {
        const KeyCode key = ReadKey();
        if (key == Key::Esc) {
            RestoreDisplay();
            return false;
        }
        if (key != Key::Mouse) continue;  // other keys wait for the release
        const MouseEvent& event = LastMouse();
        const int pointerRow = std::min(event.Row, kLastDrawingRow);
        if (event.Action != MouseAction::Drag && event.Action != MouseAction::Release) continue;
        if (pointerRow != toRow || event.Column != toColumn) {
            toRow = pointerRow;
            toColumn = event.Column;
            HighlightBetween(row, column, toRow, toColumn);
        }
        if (event.Action == MouseAction::Release) {
            block.Top = static_cast<int16_t>(std::min(row, toRow));
            block.Left = static_cast<int16_t>(std::min(column, toColumn));
            block.Bottom = static_cast<int16_t>(std::max(row, toRow));
            block.Right = static_cast<int16_t>(std::max(column, toColumn));
            return true;
        }
    }
}
