#include "block/block_menu.h"

#include "block/block_marking.h"
#include "block/block_operations.h"
#include "block/clipboard.h"
#include "block/place_block.h"
#include "core/read_key.h"
#include "files/save_command.h"
#include "platform/memory.h"
#include "screen/frame.h"
#include "screen/palette.h"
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
    DrawFrame(kMenuTop, kMenuLeft, kMenuBottom, kMenuRight, 2, Palette::Menu, false);
    PutText(5, 32, Palette::Menu, "\xB5 Block Commands \xC6");  // ╡ Block Commands ╞
    for (int i = 0; i < 13; ++i) {
        PutText(7 + i, 31, Palette::MenuLabel, BlockMenuTable[i].Label);
        PutText(7 + i, 36, Palette::Menu, BlockMenuTable[i].Text);
    }
}

// Names B, C, D, M, F and S; the other letters work all the same.
void ShowOneLineMenu() {
    PutText(24, 0, Palette::Text, "[");
    PutText(24, 1, Palette::Key, "B");
    PutText(24, 2, Palette::Text, "]ox Draw, [");
    PutText(24, 13, Palette::Key, "C");
    PutText(24, 14, Palette::Text, "]opy, [");
    PutText(24, 21, Palette::Key, "D");
    PutText(24, 22, Palette::Text, "]elete, [");
    PutText(24, 31, Palette::Key, "M");
    PutText(24, 32, Palette::Text, "]ove, [");
    PutText(24, 39, Palette::Key, "F");
    PutText(24, 40, Palette::Text, "]ill, or [");
    PutText(24, 50, Palette::Key, "S");
    PutText(24, 51, Palette::Text, "]ave ");
    PutText(24, 56, Palette::Text, "[");
    PutText(24, 57, Palette::Key, "ESC");
    PutText(24, 60, Palette::Text, "] Aborts");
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
        const KeyCode key = ReadKey();
        if (key >= 256) continue;  // keys that give no character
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
