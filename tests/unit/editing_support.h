// Helpers for the editing and screen-layer tests: a patterned display to
// compare against, and the main loop's body run over a list of keys.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/main_loop.h"
#include "core/status_line.h"
#include "test_support.h"

namespace editing {

// A cell that differs from its neighbours in character and colour (never
// blinking, never 0EEh, so it cannot be mistaken for a buffer's filler).
inline Cell PatternCell(int row, int column) {
    return Cell{static_cast<uint8_t>('A' + (row * 3 + column) % 26), static_cast<uint8_t>(1 + (row * 5 + column) % 0x70)};
}

inline void FillPattern() {
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column) platform::DisplayMemory.Cells[row][column] = PatternCell(row, column);
}

inline ScreenImage Snapshot() {
    ScreenImage image;
    std::memcpy(&image, &platform::DisplayMemory, sizeof image);
    return image;
}

inline bool Same(const Cell& a, const Cell& b) { return a.Character == b.Character && a.Attribute == b.Attribute; }

inline std::string Describe(const Cell& cell) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X/%02X", cell.Character, cell.Attribute);
    return text;
}

// The first cell of (rows, columns) that differs from the image, described;
// empty when they all agree.
inline std::string FirstDifference(const ScreenImage& image, int firstRow = 0, int lastRow = 24, int firstColumn = 0,
                                   int lastColumn = 79) {
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            if (!Same(CellAt(row, column), image.Cells[row][column]))
            {
                char text[64];
                std::snprintf(text, sizeof text, "(%d,%d) is %s, was %s", row, column,
                              Describe(CellAt(row, column)).c_str(), Describe(image.Cells[row][column]).c_str());
                return text;
            }
    return "";
}

// The editor started past the title, as the main loop has it before the
// first key.
inline void StartEditor() { RunKeys({}); }

// The main loop's body for each key: its entry in the table, then the
// position field.
inline void Press(const std::vector<KeyCode>& keys) {
    for (KeyCode key : keys) {
        DispatchKey(key);
        ShowPosition();
    }
}

// Places the editing and the hardware cursor.
inline void PlaceCursor(int row, int column) {
    Editor.CursorRow = row;
    Editor.CursorColumn = column;
    platform::HardwareCursor.Row = row;
    platform::HardwareCursor.Column = column;
}

}  // namespace editing
