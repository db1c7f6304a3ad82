#include "screen/video.h"

#include <algorithm>
#include <cstring>

#include "platform/display.h"

using platform::DisplayMemory;
using platform::HardwareCursor;

namespace {

// The cell under a (row, column) of the display; rows and columns use their
// low byte as the PC's services do, and anything off the grid goes nowhere.
Cell* DisplayCell(int row, int column) {
    if (row < 0 || row >= kScreenRows || column < 0 || column >= kScreenColumns) return nullptr;
    return &DisplayMemory.Cells[row][column];
}

}  // namespace

void WriteCell(int character, int attribute) {
    if (Cell* cell = DisplayCell(HardwareCursor.Row, HardwareCursor.Column)) {
        platform::WrittenDisplayRows |= 1u << HardwareCursor.Row;
        cell->Character = static_cast<uint8_t>(character);
        cell->Attribute = static_cast<uint8_t>(attribute);
    }
}

void SetCursor(int row, int column) {
    HardwareCursor.Row = row & 0xFF;
    HardwareCursor.Column = column & 0xFF;
}

void ReadCell(int& character, int& attribute) {
    Cell value{' ', 7};
    if (const Cell* cell = DisplayCell(HardwareCursor.Row, HardwareCursor.Column)) value = *cell;
    character = value.Character;
    attribute = value.Attribute;
}

void ScrollWindow(int direction, int lines, int top, int left, int bottom, int right, int blankAttribute) {
    // Like the PC's service, only the low byte of each value counts; a window
    // reaching past the grid is cut to it, and one that lies beyond it (or is
    // turned inside out) moves nothing.
    lines &= 0xFF;
    top &= 0xFF;
    left &= 0xFF;
    bottom = std::min(bottom & 0xFF, kScreenRows - 1);
    right = std::min(right & 0xFF, kScreenColumns - 1);
    if (top > bottom || left > right) return;
    const int height = bottom - top + 1;
    if (lines == 0 || lines > height) lines = height;  // 0 (or more than the window) blanks it
    platform::MarkDisplayRows(top, bottom);
    const Cell blank{' ', static_cast<uint8_t>(blankAttribute)};
    const size_t width = static_cast<size_t>(right - left + 1) * sizeof(Cell);
    if (direction == kScrollUp) {
        for (int row = top; row + lines <= bottom; ++row)
            std::memmove(&DisplayMemory.Cells[row][left], &DisplayMemory.Cells[row + lines][left], width);
        for (int row = bottom - lines + 1; row <= bottom; ++row)
            for (int column = left; column <= right; ++column) DisplayMemory.Cells[row][column] = blank;
    } else {
        for (int row = bottom; row - lines >= top; --row)
            std::memmove(&DisplayMemory.Cells[row][left], &DisplayMemory.Cells[row - lines][left], width);
        for (int row = top; row < top + lines; ++row)
            for (int column = left; column <= right; ++column) DisplayMemory.Cells[row][column] = blank;
    }
}

void ClearDisplay(int blankAttribute) {
    ScrollWindow(kScrollUp, 0, 0, 0, 24, 79, blankAttribute);
    SetCursor(0, 0);
}

void SetCursorShape(int startLine, int endLine) {
    HardwareCursor.StartLine = startLine;
    HardwareCursor.EndLine = endLine;
}

void HideCursor() { SetCursorShape(32, 0); }

void Beep() { platform::RingBell(); }

void SaveScreen(ScreenImage& image) { std::memcpy(&image, &DisplayMemory, sizeof(ScreenImage)); }

void RestoreScreen(const ScreenImage& image) {
    platform::WrittenDisplayRows = platform::kAllDisplayRows;
    std::memcpy(&DisplayMemory, &image, sizeof(ScreenImage));
}

namespace {

// Copies a rectangle between the display and a packed buffer: one copy for a
// run of whole rows, one per row otherwise; both give the same layout.
template <bool ToDisplay>
void CopyRect(int top, int left, int bottom, int right, Cell* buffer) {
    if (top < 0 || left < 0 || bottom >= kScreenRows || right >= kScreenColumns) return;
    if (top > bottom || left > right) return;  // left = right + 1 copies nothing
    if (ToDisplay) platform::MarkDisplayRows(top, bottom);
    auto* display = reinterpret_cast<uint8_t*>(&DisplayMemory);
    auto* memory = reinterpret_cast<uint8_t*>(buffer);
    if (left == 0 && right == 79) {
        const size_t bytes = static_cast<size_t>(bottom - top + 1) * 160;
        if (ToDisplay) std::memcpy(display + top * 160, memory, bytes);
        else std::memcpy(memory, display + top * 160, bytes);
        return;
    }
    const size_t width = static_cast<size_t>(right - left + 1) * 2;
    for (int row = top; row <= bottom; ++row) {
        uint8_t* onDisplay = display + row * 160 + left * 2;
        uint8_t* inMemory = memory + (row - top) * width;
        if (ToDisplay) std::memcpy(onDisplay, inMemory, width);
        else std::memcpy(inMemory, onDisplay, width);
    }
}

}  // namespace

void SaveRect(int top, int left, int bottom, int right, Cell* buffer) {
    CopyRect<false>(top, left, bottom, right, buffer);
}

void RestoreRect(int top, int left, int bottom, int right, const Cell* buffer) {
    CopyRect<true>(top, left, bottom, right, const_cast<Cell*>(buffer));
}

void PutText(int row, int column, int attribute, const char* text) {
    // The text does not wrap: whatever lies beyond column 79 is not written
    // (the cursor's low byte would otherwise bring it back to column 0).
    for (const char* c = text; *c != '\0' && column < kScreenColumns; ++c, ++column) {
        SetCursor(row, column);
        WriteCell(static_cast<uint8_t>(*c), attribute);
    }
}

void SetBrightBackgrounds(bool on) { platform::BrightBackgrounds = on; }

bool BrightBackgroundsShown() { return platform::BrightBackgrounds; }
