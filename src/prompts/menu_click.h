// Clicks on the boxed menus: which entry row a left press names.
#pragma once

#include "core/editor_state.h"

// The box a menu is drawn in, bounds inclusive, and its entries: one a row
// from firstEntryRow.
struct MenuBox {
    int Top, Left, Bottom, Right;
    int FirstEntryRow;
    int Entries;
};

constexpr int kClickOutside = -2;  // a press outside the box: the menu's ESC
constexpr int kClickNowhere = -1;  // a press in the box on no entry, or no press

// The entry (0 up) under a left press, or kClickOutside / kClickNowhere.
int MenuEntryClicked(const MenuBox& box, const MouseEvent& event);
