#include "macros/macro_command.h"

#include <cstring>

#include "core/editor_state.h"
#include "core/kept_state.h"
#include "core/read_key.h"
#include "macros/macro_list.h"
#include "macros/macro_table.h"
#include "screen/video.h"

namespace {

constexpr int kLastEntry = kMacroCount - 1;
constexpr int kPageStep = 21;  // PgUp and PgDn move the bar this many entries
constexpr int kListColor = 0x1F;  // blanks opened by scrolling the list
constexpr int kErrorColor = 12;

void MoveHighlight(int from, int to) {
    HighlightMacroRow(from, kMacroNameColor, kMacroDescriptionColor);
    HighlightMacroRow(to, kMacroBarNameColor, kMacroBarDescriptionColor);
}

// Puts the macro into row y of the current page's image from column x, in the
// text colour. In insert mode the rest of the row first moves right by the
// macro's length; what is pushed past column 79 is lost. The display shows
// the image once the command ends.
void InsertMacro(int entry, int y, int x) {
    const char* name = MacroTable[entry].Name;
    const int length = static_cast<int>(std::strlen(name));
    if (x + length - 1 > 79) {
        PutText(kStatusRow, 0, kErrorColor, "Insert Macro Would Cause Line Wrap");
        ReadKey();
        return;
    }
    Cell* row = Editor.CurrentPage->Buffer->Cells[y];
    if (Editor.InsertMode != 0)
        std::memmove(&row[x + length], &row[x], static_cast<size_t>(kScreenColumns - x - length) * sizeof(Cell));
    for (int i = 0; i < length; ++i)
        row[x + i] = Cell{static_cast<uint8_t>(name[i]), static_cast<uint8_t>(Editor.TextColor)};
}

}  // namespace

void MacroPicker(int y, int x) {
    Editor.ClearColor = kListColor;
    int entry = 0;          // the highlighted entry
    int row = kMacroListTop;  // the row it stands on
    for (;;) {
        switch (ReadKey()) {
            case Key::Up:
                if (row > kMacroListTop) {
                    entry -= 1;
                    MoveHighlight(row, row - 1);
                    row -= 1;
                } else if (entry > 0) {
                    // The entry above comes in at the top as the list scrolls down.
                    HighlightMacroRow(row, kMacroNameColor, kMacroDescriptionColor);
                    ScrollWindow(kScrollDown, 1, kMacroListTop, 1, kMacroListBottom, 78);
                    entry -= 1;
                    PutMacroEntry(row, entry);
                    HighlightMacroRow(row, kMacroBarNameColor, kMacroBarDescriptionColor);
                }
                break;
            case Key::Down:
                if (entry == kLastEntry) break;
                if (row < kMacroListBottom) {
                    entry += 1;
                    MoveHighlight(row, row + 1);
                    row += 1;
                } else {
                    // The entry below comes in at the bottom as the list scrolls up.
                    HighlightMacroRow(row, kMacroNameColor, kMacroDescriptionColor);
                    ScrollWindow(kScrollUp, 1, kMacroListTop, 1, kMacroListBottom, 78);
                    entry += 1;
                    PutMacroEntry(row, entry);
                    HighlightMacroRow(row, kMacroBarNameColor, kMacroBarDescriptionColor);
                }
                break;
            case Key::PgUp:
                if (entry == 0) break;
                entry = entry > kPageStep ? entry - kPageStep : 0;
                DrawMacroList(entry);
                row = kMacroListTop;
                Editor.ClearColor = kListColor;  // the direct drawing sets it to 7
                break;
            case Key::PgDn:
                if (entry == kLastEntry) break;
                entry = entry + kPageStep < kLastEntry ? entry + kPageStep : kLastEntry;
                DrawMacroList(entry);
                row = kMacroListTop;
                Editor.ClearColor = kListColor;
                break;
            case Key::Enter:
            case Key::CtrlEnter:
                InsertMacro(entry, y, x);
                return;
            case Key::Esc:
                return;
            default:
                break;
        }
    }
}

void MacroCommand() {
    const KeptState kept;
    Editor.ClearColor = 7;
    SaveScreen(*Editor.CurrentPage->Buffer);
    HideCursor();
    DrawMacroList(0);
    MacroPicker(kept.CursorRow, kept.CursorColumn);
    RestoreScreen(*Editor.CurrentPage->Buffer);
}
