#include "macros/macro_command.h"

#include <cstring>

#include "core/editor_state.h"
#include "core/kept_state.h"
#include "core/read_key.h"
#include "macros/macro_list.h"
#include "macros/macro_table.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

constexpr int kLastEntry = kMacroCount - 1;
constexpr int kPageStep = 21;  // PgUp and PgDn move the bar this many entries
constexpr int kListColor = Palette::Menu;  // blanks opened by scrolling the list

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
        PutText(kStatusRow, 0, Palette::Error, "Insert Macro Would Cause Line Wrap");
        ReadAnyKey();
        return;
    }
    Cell* row = Editor.CurrentPage->Buffer->Cells[y];
    if (Editor.InsertMode != 0)
        std::memmove(&row[x + length], &row[x], static_cast<size_t>(kScreenColumns - x - length) * sizeof(Cell));
    for (int i = 0; i < length; ++i)
        row[x + i] = Cell{static_cast<uint8_t>(name[i]), static_cast<uint8_t>(Editor.TextColor)};
}

}  // namespace

namespace {

// The list as the picker moves through it: the highlighted entry and the row
// it stands on.
struct MacroBar {
    int Entry = 0;
    int Row = kMacroListTop;

    void Up() {
        if (Row > kMacroListTop) {
            Entry -= 1;
            MoveHighlight(Row, Row - 1);
            Row -= 1;
        } else if (Entry > 0) {
            // The entry above comes in at the top as the list scrolls down.
            HighlightMacroRow(Row, kMacroNameColor, kMacroDescriptionColor);
            ScrollWindow(kScrollDown, 1, kMacroListTop, 1, kMacroListBottom, 78, Editor.ClearColor);
            Entry -= 1;
            PutMacroEntry(Row, Entry);
            HighlightMacroRow(Row, kMacroBarNameColor, kMacroBarDescriptionColor);
        }
    }

    void Down() {
        if (Entry == kLastEntry) return;
        if (Row < kMacroListBottom) {
            Entry += 1;
            MoveHighlight(Row, Row + 1);
            Row += 1;
        } else {
            // The entry below comes in at the bottom as the list scrolls up.
            HighlightMacroRow(Row, kMacroNameColor, kMacroDescriptionColor);
            ScrollWindow(kScrollUp, 1, kMacroListTop, 1, kMacroListBottom, 78, Editor.ClearColor);
            Entry += 1;
            PutMacroEntry(Row, Entry);
            HighlightMacroRow(Row, kMacroBarNameColor, kMacroBarDescriptionColor);
        }
    }

    // The entry shown on a row of the list, or -1 for a row without one.
    int EntryOnRow(int row) const {
        if (row < kMacroListTop || row > kMacroListBottom) return -1;
        const int entry = Entry - (Row - row);
        return entry <= kLastEntry ? entry : -1;
    }

    void MoveTo(int row) {
        if (row == Row) return;
        Entry = EntryOnRow(row);
        MoveHighlight(Row, row);
        Row = row;
    }
};

// A click inside the list's frame on an entry: the bar moves there, and a
// second click on the same entry chooses it. True when it is chosen.
bool ClickOnList(MacroBar& bar, int& clicked) {
    const MouseEvent& event = LastMouse();
    if (event.Action == MouseAction::WheelUp || event.Action == MouseAction::WheelDown) {
        event.Action == MouseAction::WheelUp ? bar.Up() : bar.Down();
        clicked = -1;
        return false;
    }
    if (event.Action != MouseAction::Press || event.Button != 0) return false;
    const int entry = event.Column >= 1 && event.Column <= 78 ? bar.EntryOnRow(event.Row) : -1;
    if (entry < 0) return false;
    if (entry == clicked && entry == bar.Entry) return true;
    bar.MoveTo(event.Row);
    clicked = entry;
    return false;
}

}  // namespace

void MacroPicker(int y, int x) {
    Editor.ClearColor = kListColor;
    MacroBar bar;
    int clicked = -1;  // the entry the last click went to, while nothing else moved the bar
    for (;;) {
        const KeyCode key = ReadKey();
        if (key != Key::Mouse) clicked = -1;
        switch (key) {
            case Key::Up: bar.Up(); break;
            case Key::Down: bar.Down(); break;
            case Key::PgUp:
                if (bar.Entry == 0) break;
                bar.Entry = bar.Entry > kPageStep ? bar.Entry - kPageStep : 0;
                DrawMacroList(bar.Entry);
                bar.Row = kMacroListTop;
                Editor.ClearColor = kListColor;  // the direct drawing sets it to 7
                break;
            case Key::PgDn:
                if (bar.Entry == kLastEntry) break;
                bar.Entry = bar.Entry + kPageStep < kLastEntry ? bar.Entry + kPageStep : kLastEntry;
                DrawMacroList(bar.Entry);
                bar.Row = kMacroListTop;
                Editor.ClearColor = kListColor;
                break;
            case Key::Mouse:
                if (!ClickOnList(bar, clicked)) break;
                [[fallthrough]];
            case Key::Enter:
            case Key::CtrlEnter:
                InsertMacro(bar.Entry, y, x);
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
    Editor.ClearColor = Palette::Plain;
    SaveScreen(*Editor.CurrentPage->Buffer);
    HideCursor();
    DrawMacroList(0);
    MacroPicker(kept.CursorRow, kept.CursorColumn);
    RestoreScreen(*Editor.CurrentPage->Buffer);
}
