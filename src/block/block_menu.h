// The block menu: the boxed menu over rows 5-21, columns 29-53, or the
// one-line menu on row 24 when the memory for what the box covers cannot be
// had, and the choice of an entry.
#pragma once

#include "block/block_marking.h"
#include "core/editor_state.h"
#include "platform/memory.h"

constexpr int kMenuTop = 5;
constexpr int kMenuLeft = 29;
constexpr int kMenuBottom = 21;
constexpr int kMenuRight = 53;
// The 850 bytes (17 rows x 25 columns) that the boxed menu covers.
constexpr int kMenuSaveCells = (kMenuBottom - kMenuTop + 1) * (kMenuRight - kMenuLeft + 1);

// What happens to the menu before an entry runs.
enum class MenuExit {
    CloseMenu,       // the boxed menu goes; the highlighted block stays
    RestoreDisplay,  // the whole display comes back unmarked
    LeaveAsItIs,     // the entry takes the menu and highlight away itself
};

// One entry of the block menu, one row of the boxed menu: the letter that
// chooses it (either case), its label and what it does.
struct BlockMenuEntry {
    char Letter;
    const char* Label;  // at most 20 characters
    MenuExit Before;
    void (*Action)(const BlockRectangle& block);
};
extern const BlockMenuEntry BlockMenuTable[];
extern const int kBlockMenuEntries;

// Shows the boxed menu over what underMenu keeps of the display, or the
// one-line menu when underMenu is empty.
void ShowBlockMenu(const platform::WorkBuffer<Cell>& underMenu);
// The key a click on row 24 at the column stands for under the one-line
// menu: the key of the word drawn there ("[B]ox Draw, " is B, "[ESC] Aborts"
// is ESC), 0 beyond the words.
KeyCode OneLineMenuKeyAt(int column);
// Reads keys until one names an entry (or ESC), then runs that entry on the
// block.
void RunBlockMenu(const platform::WorkBuffer<Cell>& underMenu, const BlockRectangle& block);
