// Helpers for the block command tests: a drawing put straight onto the
// display, then keys through the main loop from that state.
#pragma once

#include <cstring>
#include <vector>

#include "block/block_command.h"
#include "block/block_marking.h"
#include "block/clipboard.h"
#include "editor/main_loop.h"
#include "core/read_key.h"
#include "core/status_line.h"
#include "platform/memory.h"
#include "screen/video.h"
#include "test_support.h"

namespace blocktest {

// The editor past its title: a cleared drawing (spaces in 7), the status line.
inline void Start() { RunKeys({}); }

// Puts a text on the display in one attribute, as if it had been drawn.
inline void Draw(int row, int column, const char* text, int attribute) {
    for (const char* c = text; *c != '\0'; ++c, ++column)
        platform::DisplayMemory.Cells[row][column] = Cell{static_cast<uint8_t>(*c), static_cast<uint8_t>(attribute)};
}

// Fills rows 0-23 with a pattern whose every cell differs from its
// neighbours: character 'A' + (row + column) % 26, attribute 1 + row % 6
// with background (column % 7) -- no cell is blank, none is highlighted.
inline Cell PatternCell(int row, int column) {
    return Cell{static_cast<uint8_t>('A' + (row * 3 + column) % 26),
                static_cast<uint8_t>(((column % 7) << 4) | (1 + row % 6))};
}
inline void DrawPattern() {
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 80; ++column) platform::DisplayMemory.Cells[row][column] = PatternCell(row, column);
}

// Runs the main loop over the keys from the present state, until they run out.
// Keys that run out in the middle of a command end it there, to look at its
// screen; a later Press starts again in the main loop.
inline void Press(const std::vector<KeyCode>& keys) { RunFromHere(keys); }

// Moves the editing cursor as the main loop would, then lets it show.
inline void MoveCursor(int row, int column) {
    Editor.CursorRow = row;
    Editor.CursorColumn = column;
    SetCursor(row, column);
    ShowPosition();
}

// A copy of the display, to compare with later.
inline ScreenImage Snapshot() {
    ScreenImage image;
    std::memcpy(&image, &platform::DisplayMemory, sizeof image);
    return image;
}
inline bool SameCell(const Cell& a, const Cell& b) { return a.Character == b.Character && a.Attribute == b.Attribute; }
// How many cells of the display differ from the snapshot in a rectangle.
inline int CellsChanged(const ScreenImage& before, int top = 0, int left = 0, int bottom = 24, int right = 79) {
    int changed = 0;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            if (!SameCell(before.Cells[row][column], CellAt(row, column))) ++changed;
    return changed;
}

// What the clipboard holds, to compare two runs.
struct ClipboardCells {
    bool Empty = true;
    int Rows = 0, Columns = 0;
    std::vector<uint8_t> Bytes;
    static ClipboardCells Take() {
        ClipboardCells taken;
        if (Clipboard.Cells == nullptr) return taken;
        taken.Empty = false;
        taken.Rows = Clipboard.Rows;
        taken.Columns = Clipboard.Columns;
        const auto* bytes = reinterpret_cast<const uint8_t*>(Clipboard.Cells);
        taken.Bytes.assign(bytes, bytes + 2 * Clipboard.Rows * Clipboard.Columns);
        return taken;
    }
    bool operator==(const ClipboardCells&) const = default;
};

// Makes allocations of exactly this many bytes fail.
inline void FailAllocationsOf(size_t bytes) {
    platform::AllocationFailureHook = [bytes](size_t size) { return size == bytes; };
}

}  // namespace blocktest
