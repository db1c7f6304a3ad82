// The block menu: the boxed menu over rows 5-21, columns 29-53, or the
// one-line menu on row 24 when the memory for what the box covers cannot be
// had, and the choice of an entry.
#pragma once

#include "core/editor_state.h"

// The 850 bytes (17 rows x 25 columns) under the boxed menu, or none while
// the one-line menu is shown. Released when ALT-B ends.
extern Cell* MenuSaveArea;
constexpr int kMenuTop = 5;
constexpr int kMenuLeft = 29;
constexpr int kMenuBottom = 21;
constexpr int kMenuRight = 53;
constexpr int kMenuSaveCells = (kMenuBottom - kMenuTop + 1) * (kMenuRight - kMenuLeft + 1);

struct BlockMenuRow {
    const char* Label;  // at most 4 characters
    const char* Text;   // at most 20 characters
};
extern const BlockMenuRow BlockMenuTable[13];

// Allocates MenuSaveArea and shows the boxed menu, or the one-line menu.
void ShowBlockMenu();
// Takes back the boxed menu (what lay under it returns, highlight included);
// with the one-line menu nothing happens.
void CloseBlockMenu();
// Releases MenuSaveArea if it was obtained.
void ReleaseBlockMenu();
// Reads keys until one names an entry, then runs that entry.
void RunBlockMenu();
