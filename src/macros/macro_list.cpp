#include "macros/macro_list.h"

#include "core/cursor.h"
#include "core/editor_state.h"
#include "macros/macro_table.h"
#include "platform/memory.h"
#include "screen/frame.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

constexpr int kTitleColumn = 30;
// "╡ WildCat Macros ╞" in code page 437, laid over the top line of the frame.
constexpr char kTitle[] = "\xB5 WildCat Macros \xC6";
constexpr int kFrameStyle = 1;  // double lines

// Text into a row of the work image from a column on, keeping each cell's
// attribute unless one is given; nothing goes past column 79.
void ComposeText(ScreenImage& image, int row, int column, const char* text, int attribute = -1) {
    for (; *text != '\0' && column < kScreenColumns; ++text, ++column) {
        Cell& cell = image.Cells[row][column];
        cell.Character = static_cast<uint8_t>(*text);
        if (attribute >= 0) cell.Attribute = static_cast<uint8_t>(attribute);
    }
}

// The list screen composed in memory, cell by cell, then shown in one copy.
void ComposeMacroList(ScreenImage& image, int first) {
    ComposeScreenFrame(image, kFrameStyle, kMacroNameColor);
    for (int column = 0; column < kScreenColumns; ++column) image.Cells[kStatusRow][column] = Cell{' ', 7};
    ComposeText(image, 0, kTitleColumn, kTitle);
    for (int row = kMacroListTop; row <= kMacroListBottom && first + row - 1 < kMacroCount; ++row) {
        const MacroEntry& entry = MacroTable[first + row - 1];
        ComposeText(image, row, kMacroNameColumn, entry.Name);
        ComposeText(image, row, kMacroDescriptionColumn, entry.Description, kMacroDescriptionColor);
    }
}

// The same screen drawn straight onto the display, for when no work image
// can be had.
void DrawMacroListDirectly(int first) {
    Editor.ClearColor = Palette::Plain;
    ClearScreen();
    DrawFrame(0, 0, kLastDrawingRow, 79, kFrameStyle, kMacroNameColor, false);
    PutText(0, kTitleColumn, kMacroNameColor, kTitle);
    for (int row = kMacroListTop; row <= kMacroListBottom && first + row - 1 < kMacroCount; ++row)
        PutMacroEntry(row, first + row - 1);
}

}  // namespace

void PutMacroEntry(int row, int entry) {
    PutText(row, kMacroNameColumn, kMacroNameColor, MacroTable[entry].Name);
    PutText(row, kMacroDescriptionColumn, kMacroDescriptionColor, MacroTable[entry].Description);
}

void DrawMacroList(int first) {
    if (ScreenImage* image = platform::Allocate<ScreenImage>()) {
        ComposeMacroList(*image, first);
        RestoreScreen(*image);
        platform::Release(image);
    } else {
        DrawMacroListDirectly(first);
    }
    HighlightMacroRow(kMacroListTop, kMacroBarNameColor, kMacroBarDescriptionColor);
}

void HighlightMacroRow(int row, int nameColor, int descriptionColor) {
    Cell cells[kScreenColumns];
    SaveRect(row, 0, row, 79, cells);
    for (int column = kMacroNameColumn; column < kMacroDescriptionColumn; ++column)
        cells[column].Attribute = static_cast<uint8_t>(nameColor);
    for (int column = kMacroDescriptionColumn; column <= 78; ++column)
        cells[column].Attribute = static_cast<uint8_t>(descriptionColor);
    RestoreRect(row, 0, row, 79, cells);
}
