#include "block/place_block.h"

#include "block/block_marking.h"
#include "core/cursor.h"
#include "core/read_key.h"
#include "platform/memory.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

struct Placement {
    int Top;
    int Left;
    int Bottom;
    int Right;
};

bool InMarkedRows(const BlockRectangle& block, int row) { return row >= block.Top && row <= block.Bottom; }
bool InMarkedColumns(const BlockRectangle& block, int column) { return column >= block.Left && column <= block.Right; }

Cell BlankCell() { return Cell{' ', static_cast<uint8_t>(Editor.ClearColor)}; }

// A screen row the placement leaves comes back whole from the page's image;
// for Move Block its part inside the marked area is blank.
void UncoverRow(int row, const BlockRectangle& block, bool move) {
    Cell cells[kScreenColumns];
    const ScreenImage& image = *Editor.CurrentPage->Buffer;
    for (int column = 0; column < kScreenColumns; ++column) {
        const bool blank = move && InMarkedRows(block, row) && InMarkedColumns(block, column);
        cells[column] = blank ? BlankCell() : image.Cells[row][column];
    }
    RestoreRect(row, 0, row, 79, cells);
}

// A column the placement leaves is rewritten in the placement's rows only.
void UncoverColumn(int column, const Placement& placement, const BlockRectangle& block, bool move) {
    Cell cells[kScreenRows];
    const ScreenImage& image = *Editor.CurrentPage->Buffer;
    for (int row = placement.Top; row <= placement.Bottom; ++row) {
        const bool blank = move && InMarkedColumns(block, column) && InMarkedRows(block, row);
        cells[row - placement.Top] = blank ? BlankCell() : image.Cells[row][column];
    }
    RestoreRect(placement.Top, column, placement.Bottom, column, cells);
}

void ShowPrompt(bool move) {
    Editor.CursorRow = kStatusRow;
    Editor.CursorColumn = 0;
    ClearToEndOfRow();
    PutText(24, 0, Palette::Title, move ? "MOVE " : "COPY ");
    PutText(24, 5, Palette::Text, "Block - ");
    PutText(24, 13, Palette::Key, "\x18\x19\x1B\x1A");
    PutText(24, 18, Palette::Text, "Moves Block  [");
    PutText(24, 32, Palette::Key, "ENTER");
    PutText(24, 37, Palette::Text, "]  [");
    PutText(24, 41, Palette::Key, "ESC");
    PutText(24, 44, Palette::Text, "] Aborts");  // the cursor stays on its last cell
}

}  // namespace

void PlaceBlock(const BlockRectangle& block, bool move) {
    const size_t count = BlockCellCount(block);
    // The block as it moves (with its highlight), held while it moves.
    const platform::WorkBuffer<Cell> movingBuffer(count);
    if (movingBuffer.Empty()) {
        Editor.CursorRow = kStatusRow;
        Editor.CursorColumn = 0;
        ClearToEndOfRow();
        PutText(24, 0, Palette::Error, "Not Enough Memory to Cut Marked Block");
        ReadAnyKey();
        RestoreDisplay();
        return;
    }
    Cell* const moving = movingBuffer.Items();
    ShowPrompt(move);
    Placement at{block.Top, block.Left, block.Bottom, block.Right};
    // The block as the display shows it, highlight included.
    SaveRect(at.Top, at.Left, at.Bottom, at.Right, moving);
    // A step of the placement in an arrow's direction; false at the edge.
    const auto step = [&](KeyCode arrow) {
        switch (arrow) {
            case Key::Up:
                if (at.Top == 0) return false;
                UncoverRow(at.Bottom, block, move);
                at.Top -= 1;
                at.Bottom -= 1;
                break;
            case Key::Down:
                if (at.Bottom == kLastDrawingRow) return false;
                UncoverRow(at.Top, block, move);
                at.Top += 1;
                at.Bottom += 1;
                break;
            case Key::Left:
                if (at.Left == 0) return false;
                UncoverColumn(at.Right, at, block, move);
                at.Left -= 1;
                at.Right -= 1;
                break;
            case Key::Right:
                if (at.Right == 79) return false;
                UncoverColumn(at.Left, at, block, move);
                at.Left += 1;
                at.Right += 1;
                break;
            default: return false;
        }
        RestoreRect(at.Top, at.Left, at.Bottom, at.Right, moving);
        return true;
    };
    // With the mouse: a press on the block takes hold of it at that cell, a
    // drag carries it (as far as the edges let it), the release drops it.
    bool held = false;
    int holdRow = 0, holdColumn = 0;  // the cell held, from the block's corner
    const auto drag = [&](const MouseEvent& event) {
        const bool left = event.Button == 0;
        if (event.Action == MouseAction::Press && left) {
            held = event.Row >= at.Top && event.Row <= at.Bottom && event.Column >= at.Left && event.Column <= at.Right;
            holdRow = event.Row - at.Top;
            holdColumn = event.Column - at.Left;
        } else if (event.Action == MouseAction::Drag && held) {
            while (event.Row - holdRow < at.Top && step(Key::Up)) {}
            while (event.Row - holdRow > at.Top && step(Key::Down)) {}
            while (event.Column - holdColumn < at.Left && step(Key::Left)) {}
            while (event.Column - holdColumn > at.Left && step(Key::Right)) {}
        } else if (event.Action == MouseAction::Release && held) {
            return true;
        }
        return false;
    };
    for (;;) {
        const KeyCode key = ReadKey();
        if (key == Key::Enter || (key == Key::Mouse && drag(LastMouse()))) {
            InvertCells(moving, count);  // the dropped block loses its highlight
            RestoreRect(at.Top, at.Left, at.Bottom, at.Right, moving);
            break;
        }
        if (key == Key::Esc) {
            RestoreDisplay();
            return;
        }
        step(key);
    }
}
