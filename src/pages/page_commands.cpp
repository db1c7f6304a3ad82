// ALT-E: the boxed "Page Commands" menu, decided by one key.
#include "core/cursor.h"
#include "core/read_key.h"
#include "pages/page_list.h"
#include "screen/frame.h"
#include "prompts/menu_click.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

struct PageMenuRow {
    const char* Label;  // at most 4 characters, in yellow on blue
    const char* Text;   // at most 23 characters, in bright white on blue
};

// Rows 7 to 12 of the menu.
const PageMenuRow PageMenuTable[6] = {
    {"A - ", "Add New Page"},
    {"D - ", "Delete Current Page"},
    {"N - ", "Get Next Page"},
    {"P - ", "Get Previous Page"},
    {"", ""},
    {"ESC", "Aborts"},
};

constexpr MenuBox kPageMenuBox{5, 29, 14, 56, 7, 6};

// The key a click in or outside the menu stands for: an entry's letter, ESC
// outside the box, or 0 for nothing.
KeyCode ClickedKey() {
    const int entry = MenuEntryClicked(kPageMenuBox, LastMouse());
    if (entry == kClickOutside) return Key::Esc;
    if (entry < 0) return 0;
    const char* label = PageMenuTable[entry].Label;
    if (label[0] == 'E') return Key::Esc;  // "ESC"
    return label[0];
}

void DrawPageMenu() {
    DrawFrame(kPageMenuBox.Top, kPageMenuBox.Left, kPageMenuBox.Bottom, kPageMenuBox.Right, 2, Palette::Menu, false);  // double horizontal, single vertical lines
    PutText(5, 35, Palette::Menu, "\xB5 Page Commands \xC6");  // set into the top line: ╡ Page Commands ╞
    for (int i = 0; i < 6; ++i) {
        PutText(7 + i, 31, Palette::MenuLabel, PageMenuTable[i].Label);
        PutText(7 + i, 36, Palette::Menu, PageMenuTable[i].Text);
    }
}

}  // namespace

void PageCommands() {
    SaveScreen(*Editor.CurrentPage->Buffer);
    DrawPageMenu();
    HideCursor();
    for (bool done = false; !done;) {
        KeyCode key = ReadKey();
        if (key == Key::Mouse) key = ClickedKey();
        if (key == 0 || key >= 256) continue;  // keys that give no character do nothing here
        done = true;
        switch (key) {
            case 'A': case 'a': AddPage(); break;
            case 'D': case 'd': DeletePage(); break;
            case 'N': case 'n': NextPage(); break;
            case 'P': case 'p': PreviousPage(); break;
            case Key::Esc: RestoreScreen(*Editor.CurrentPage->Buffer); break;
            default: done = false; break;  // any other key: wait for the next
        }
    }
    RestoreCursorShape();
}
