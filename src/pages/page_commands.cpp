// ALT-E: the boxed "Page Commands" menu, decided by one key.
#include "core/read_key.h"
#include "pages/page_list.h"
#include "screen/frame.h"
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

void DrawPageMenu() {
    DrawFrame(5, 29, 14, 56, 2, Palette::Menu, false);  // double horizontal, single vertical lines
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
        const KeyCode key = ReadKey();
        if (key >= 256) continue;  // keys that give no character do nothing here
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
