// The framed "WildCat Macros" list screen and its highlight bar.
#pragma once

#include "screen/palette.h"

// The list shows 22 entries, screen rows 1 to 22.
constexpr int kMacroListTop = 1;
constexpr int kMacroListBottom = 22;
constexpr int kMacroNameColumn = 2;
constexpr int kMacroDescriptionColumn = 28;

// Colours of the list: names and frame, descriptions, and the highlight bar.
constexpr int kMacroNameColor = Palette::Menu;
constexpr int kMacroDescriptionColor = Palette::MenuLabel;
constexpr int kMacroBarNameColor = Palette::Highlight;
constexpr int kMacroBarDescriptionColor = Palette::HighlightLabel;

// Draws the whole list screen with entry `first` on row 1 and row 1
// highlighted: the frame, the title, the entries from `first` down as far as
// they go, and a blank row 24.
void DrawMacroList(int first);
// Gives columns 2-27 of the row attribute nameColor and columns 28-78
// descriptionColor; columns 0, 1 and 79 keep theirs.
void HighlightMacroRow(int row, int nameColor, int descriptionColor);
// Writes the name and description of one entry on a row of the list.
void PutMacroEntry(int row, int entry);
