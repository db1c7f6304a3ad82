#include "block/block_menu.h"

#include <cstring>
#include <iterator>

#include "block/block_marking.h"
#include "block/block_operations.h"
#include "block/clipboard.h"
#include "block/place_block.h"
#include "core/read_key.h"
#include "files/save_command.h"
#include "screen/frame.h"
#include "prompts/lettered_menu.h"
#include "prompts/menu_click.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

// The entries whose work needs more than one call.
void PaintAndRestore(const BlockRectangle& block) {
    // The colour dialog keeps the display in the page's image, so it must
    // find the menu gone and the block still marked.
    PaintBlock(block);
    RestoreDisplay();
}
void CopyBlock(const BlockRectangle& block) { PlaceBlock(block, false); }
void MoveBlock(const BlockRectangle& block) { PlaceBlock(block, true); }
void SaveBlock(const BlockRectangle& block) { SaveCommand(block.Top, block.Left, block.Bottom, block.Right); }

}  // namespace

const BlockMenuEntry BlockMenuTable[] = {
    {'B', "Box Draw", MenuExit::CloseMenu, BoxDraw},
    {'C', "Copy Block", MenuExit::CloseMenu, CopyBlock},
    {'D', "Delete Block", MenuExit::CloseMenu, DeleteBlock},
    {'F', "Fill Block", MenuExit::CloseMenu, FillBlock},
    {'I', "Insert Line", MenuExit::RestoreDisplay, InsertBlockLine},
    {'M', "Move Block", MenuExit::CloseMenu, MoveBlock},
    {'P', "Paint", MenuExit::CloseMenu, PaintAndRestore},
    {'S', "Save Block", MenuExit::RestoreDisplay, SaveBlock},
    {'T', "Box Text", MenuExit::RestoreDisplay, BoxText},
    {'X', "Cut to Clipboard", MenuExit::LeaveAsItIs, CutToClipboard},
    {'Y', "Delete Line", MenuExit::RestoreDisplay, DeleteBlockLine},
};
const int kBlockMenuEntries = static_cast<int>(std::size(BlockMenuTable));

namespace {

// Row 7 onwards of the box: an entry a row, a blank row, then ESC.
constexpr int kFirstEntryRow = 7;

void ShowBoxedMenu(Cell* underMenu) {
    SaveRect(kMenuTop, kMenuLeft, kMenuBottom, kMenuRight, underMenu);
    const MenuBox box{kMenuTop, kMenuLeft, kMenuBottom, kMenuRight, kFirstEntryRow, kBlockMenuEntries};
    DrawLetteredMenu(box, 32, "\xB5 Block Commands \xC6", std::span(BlockMenuTable, static_cast<size_t>(kBlockMenuEntries)));  // ╡ Block Commands ╞
}

// The one-line menu on row 24, word after word, each word starting where the
// one before it ends: "[", the key's name in white, the rest in yellow. It
// names B, C, D, M, F and S; the other letters work all the same. The same
// words tell which key a click on the row stands for.
struct OneLineWord {
    KeyCode Key;
    const char* Name;
    const char* Rest;
};
constexpr OneLineWord kOneLineMenu[] = {
    {'B', "B", "]ox Draw, "}, {'C', "C", "]opy, "},     {'D', "D", "]elete, "},       {'M', "M", "]ove, "},
    {'F', "F", "]ill, or "},  {'S', "S", "]ave "},      {Key::Esc, "ESC", "] Aborts"},
};

int Length(const char* text) { return static_cast<int>(std::strlen(text)); }
int WordWidth(const OneLineWord& word) { return 1 + Length(word.Name) + Length(word.Rest); }

void ShowOneLineMenu() {
    int column = 0;
    for (const OneLineWord& word : kOneLineMenu) {
        PutText(kStatusRow, column, Palette::Text, "[");
        PutText(kStatusRow, column + 1, Palette::Key, word.Name);
        PutText(kStatusRow, column + 1 + Length(word.Name), Palette::Text, word.Rest);
        column += WordWidth(word);
    }
}

}  // namespace

KeyCode OneLineMenuKeyAt(int column) {
    int first = 0;
    for (const OneLineWord& word : kOneLineMenu) {
        if (column >= first && column < first + WordWidth(word)) return word.Key;
        first += WordWidth(word);
    }
    return 0;
}

namespace {

// The key a click stands for: an entry's letter, ESC outside the menu (or
// on "ESC Aborts"), or 0 for nothing.
KeyCode ClickedKey(const platform::WorkBuffer<Cell>& underMenu) {
    const MouseEvent& event = LastMouse();
    if (underMenu.Empty()) {
        if (event.Action != MouseAction::Press || event.Button != 0) return 0;
        if (event.Row != kStatusRow) return Key::Esc;
        return OneLineMenuKeyAt(event.Column);
    }
    // The box's rows: the entries, a blank row, then ESC.
    const int rows = kBlockMenuEntries + 2;
    const int entry = MenuEntryClicked(MenuBox{kMenuTop, kMenuLeft, kMenuBottom, kMenuRight, kFirstEntryRow, rows}, event);
    if (entry == kClickOutside || entry == rows - 1) return Key::Esc;
    if (entry < 0 || entry >= kBlockMenuEntries) return 0;
    return BlockMenuTable[entry].Letter;
}

// Letters count alike in upper and lower case.
KeyCode UpperCase(KeyCode key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

// The entry a key chooses, or none.
const BlockMenuEntry* EntryOf(KeyCode key) {
    for (const BlockMenuEntry& entry : BlockMenuTable)
        if (UpperCase(key) == entry.Letter) return &entry;
    return nullptr;
}

// Takes back the boxed menu (what lay under it returns, highlight included);
// with the one-line menu nothing happens.
void CloseBlockMenu(const platform::WorkBuffer<Cell>& underMenu) {
    if (!underMenu.Empty()) RestoreRect(kMenuTop, kMenuLeft, kMenuBottom, kMenuRight, underMenu.Items());
}

}  // namespace

void ShowBlockMenu(const platform::WorkBuffer<Cell>& underMenu) {
    if (!underMenu.Empty()) ShowBoxedMenu(underMenu.Items());
    else ShowOneLineMenu();
}

void RunBlockMenu(const platform::WorkBuffer<Cell>& underMenu, const BlockRectangle& block) {
    for (;;) {
        KeyCode key = ReadKey();
        if (key == Key::Mouse) key = ClickedKey(underMenu);
        if (key == 0 || key >= 256) continue;  // keys that give no character
        if (key == Key::Esc) {
            RestoreDisplay();
            return;
        }
        const BlockMenuEntry* entry = EntryOf(key);
        if (entry == nullptr) continue;  // not an entry: the next key is read
        switch (entry->Before) {
            case MenuExit::CloseMenu: CloseBlockMenu(underMenu); break;
            case MenuExit::RestoreDisplay: RestoreDisplay(); break;
            case MenuExit::LeaveAsItIs: break;
        }
        entry->Action(block);
        return;
    }
}
