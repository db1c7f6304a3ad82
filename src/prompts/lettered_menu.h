// The boxed menus of lettered entries (the block menu, the shape menu): a
// double-ruled box, its title on the top edge, then one entry a row, "L - "
// in the label colour and the entry's label, and "ESC Aborts" a row below
// the last. Any table whose entries have a Letter and a Label draws so.
#pragma once

#include <span>

#include "prompts/menu_click.h"
#include "screen/frame.h"
#include "screen/palette.h"
#include "screen/video.h"

// The letters stand two columns inside the box, the labels seven.
template <typename Entry, size_t Extent>
void DrawLetteredMenu(const MenuBox& box, int titleColumn, const char* title, std::span<const Entry, Extent> entries) {
    const int letterColumn = box.Left + 2, labelColumn = box.Left + 7;
    DrawFrame(box.Top, box.Left, box.Bottom, box.Right, 2, Palette::Menu, false);
    PutText(box.Top, titleColumn, Palette::Menu, title);
    int row = box.FirstEntryRow;
    for (const Entry& entry : entries) {
        const char letter[] = {entry.Letter, ' ', '-', ' ', '\0'};
        PutText(row, letterColumn, Palette::MenuLabel, letter);
        PutText(row++, labelColumn, Palette::Menu, entry.Label);
    }
    PutText(row + 1, letterColumn, Palette::MenuLabel, "ESC");
    PutText(row + 1, labelColumn, Palette::Menu, "Aborts");
}
