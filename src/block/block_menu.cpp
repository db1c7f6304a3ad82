#include "block/block_menu.h"

#include "block/block_marking.h"
#include "block/block_operations.h"
#include "block/clipboard.h"
#include "block/place_block.h"
#include "core/read_key.h"
#include "files/save_command.h"
#include "platform/memory.h"
#include "screen/frame.h"
#include "screen/menu_click.h"
#include "screen/video.h"

Cell* MenuSaveArea = nullptr;

const BlockMenuRow BlockMenuTable[13] = {
    {"B - ", "Box Draw"},   {"C - ", "Copy Block"},  {"D - ", "Delete Block"},     {"F - ", "Fill Block"},
    {"I - ", "Insert Line"}, {"M - ", "Move Block"},  {"P - ", "Paint"},            {"S - ", "Save Block"},
    {"T - ", "Box Text"},   {"X - ", "Cut to Clipboard"}, {"Y - ", "Delete Line"}, {"", ""},
    {"ESC", "Aborts"},
};

namespace {

void ShowBoxedMenu() {
    SaveRect(kMenuTop, kMenuLeft, kMenuBottom, kMenuRight, MenuSaveArea);
    DrawFrame(kMenuTop, kMenuLeft, kMenuBottom, kMenuRight, 2, 0x1F, false);
    PutText(5, 32, 0x1F, "\xB5 Block Commands \xC6");  // ╡ Block Commands ╞
    for (int i = 0; i < 13; ++i) {
        PutText(7 + i, 31, 0x1E, BlockMenuTable[i].Label);
        PutText(7 + i, 36, 0x1F, BlockMenuTable[i].Text);
    }
}

// Names B, C, D, M, F and S; the other letters work all the same.
void ShowOneLineMenu() {
    PutText(24, 0, 14, "[");
    PutText(24, 1, 15, "B");
    PutText(24, 2, 14, "]ox Draw, [");
    PutText(24, 13, 15, "C");
    PutText(24, 14, 14, "]opy, [");
    PutText(24, 21, 15, "D");
    PutText(24, 22, 14, "]elete, [");
    PutText(24, 31, 15, "M");
    PutText(24, 32, 14, "]ove, [");
    PutText(24, 39, 15, "F");
    PutText(24, 40, 14, "]ill, or [");
    PutText(24, 50, 15, "S");
    PutText(24, 51, 14, "]ave ");
    PutText(24, 56, 14, "[");
    PutText(24, 57, 15, "ESC");
    PutText(24, 60, 14, "] Aborts");
}

// The one-line menu's words on row 24 and the letters they stand for.
struct OneLineWord {
    int Left, Right;
    KeyCode Key;
};
constexpr OneLineWord OneLineWords[] = {{0, 11, 'b'},  {12, 19, 'c'}, {20, 29, 'd'}, {30, 37, 'm'},
                                        {38, 48, 'f'}, {49, 55, 's'}, {56, 67, Key::Esc}};

// The key a click stands for: an entry's letter, ESC outside the menu (or
// on "ESC Aborts"), or 0 for nothing.
KeyCode ClickedKey() {
    const MouseEvent& event = LastMouse();
    if (MenuSaveArea == nullptr) {
        if (event.Action != MouseAction::Press || event.Button != 0) return 0;
        if (event.Row != kStatusRow) return Key::Esc;
        for (const OneLineWord& word : OneLineWords)
            if (event.Column >= word.Left && event.Column <= word.Right) return word.Key;
        return 0;
    }
    const int entry = MenuEntryClicked(MenuBox{kMenuTop, kMenuLeft, kMenuBottom, kMenuRight, 7, 13}, event);
    if (entry == kClickOutside) return Key::Esc;
    if (entry < 0) return 0;
    const char* label = BlockMenuTable[entry].Label;
    if (label[0] == 'E') return Key::Esc;  // "ESC"
    return label[0];
}

// Letters count alike in upper and lower case.
int LowerCase(KeyCode key) { return key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key; }

}  // namespace

void ShowBlockMenu() {
    MenuSaveArea = platform::Allocate<Cell>(kMenuSaveCells);
    if (MenuSaveArea != nullptr) ShowBoxedMenu();
    else ShowOneLineMenu();
}

void CloseBlockMenu() {
    if (MenuSaveArea != nullptr) RestoreRect(kMenuTop, kMenuLeft, kMenuBottom, kMenuRight, MenuSaveArea);
}

void ReleaseBlockMenu() {
    platform::Release(MenuSaveArea, kMenuSaveCells);
    MenuSaveArea = nullptr;
}

void RunBlockMenu() {
    for (;;) {
        KeyCode key = ReadKey();
        if (key == Key::Mouse) key = ClickedKey();
        if (key == 0 || key >= 256) continue;  // keys that give no character
        switch (LowerCase(key)) {
            case 'b': CloseBlockMenu(); BoxDraw(); return;
            case 't': RestoreDisplay(); BoxText(); return;
            case 'd': CloseBlockMenu(); DeleteBlock(); return;
            case 'f': CloseBlockMenu(); FillBlock(); return;
            case 'p':
                // The colour dialog keeps the display in the page's image, so
                // it must find the menu gone and the block still marked.
                CloseBlockMenu();
                PaintBlock();
                RestoreDisplay();
                return;
            case 'i': RestoreDisplay(); InsertBlockLine(); return;
            case 'y': RestoreDisplay(); DeleteBlockLine(); return;
            case 'c': CloseBlockMenu(); PlaceBlock(false); return;
            case 'm': CloseBlockMenu(); PlaceBlock(true); return;
            case 'x': CutToClipboard(); return;
            case 's':
                RestoreDisplay();
                SaveCommand(BlockRect.Top, BlockRect.Left, BlockRect.Bottom, BlockRect.Right);
                return;
            case Key::Esc: RestoreDisplay(); return;
            default: break;  // not an entry: the next key is read
        }
    }
}
