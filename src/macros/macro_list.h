// The framed "WildCat Macros" list screen and its highlight bar.
#pragma once

// The list shows 22 entries, screen rows 1 to 22.
constexpr int kMacroListTop = 1;
constexpr int kMacroListBottom = 22;
constexpr int kMacroNameColumn = 2;
constexpr int kMacroDescriptionColumn = 28;

// Colours of the list: names and frame, descriptions, and the highlight bar.
constexpr int kMacroNameColor = 0x1F;
constexpr int kMacroDescriptionColor = 0x1E;
constexpr int kMacroBarNameColor = 0x7F;
constexpr int kMacroBarDescriptionColor = 0x7E;

// Draws the whole list screen with entry `first` on row 1 and row 1
// highlighted: the frame, the title, the entries from `first` down as far as
// they go, and a blank row 24.
void DrawMacroList(int first);
// Gives columns 2-27 of the row attribute nameColor and columns 28-78
// descriptionColor; columns 0, 1 and 79 keep theirs.
void HighlightMacroRow(int row, int nameColor, int descriptionColor);
// Writes the name and description of one entry on a row of the list.
void PutMacroEntry(int row, int entry);
