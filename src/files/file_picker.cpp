#include "files/file_picker.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "codec/format_registry.h"
#include "core/cursor.h"
#include "core/editor_state.h"
#include "core/kept_state.h"
#include "core/read_key.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "prompts/message_line.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

constexpr char kGoesOnMark = static_cast<char>(175);     // »
constexpr char kCameFromMark = static_cast<char>(174);   // «

// How many cells a name's glyphs take.
size_t GlyphCount(const std::string& name) {
    size_t count = 0;
    for (size_t at = 0; at < name.size(); ++count) at += platform::GlyphOfText(std::string_view(name).substr(at)).Length;
    return count;
}

}  // namespace

PickerLayout LayoutFor(const FileListTable& table) {
    size_t longest = 0;
    for (int i = 0; i < table.Count; ++i) longest = std::max(longest, GlyphCount(table.Names[i]));
    // Six columns of 12 as long as every name fits; otherwise the fewest
    // columns cut off the fewest names, down to one name a row.
    for (int slot : {13, 16, 20, 26, 40}) {
        if (longest <= static_cast<size_t>(slot - 1)) return {80 / slot, slot};
    }
    return {1, 80};
}

namespace {

// Where entry i of the screenful starting at start stands.
int EntryRow(const PickerLayout& layout, int index, int start) { return (index - start) / layout.PerRow + 2; }
int EntryColumn(const PickerLayout& layout, int index, int start) {
    return ((index - start) % layout.PerRow) * layout.SlotWidth;
}

// The entry of the screenful starting at start under a cell, or -1 for the
// gaps between the slots and the rows outside the list.
int EntryAt(const PickerLayout& layout, int row, int column, int start) {
    if (row < 2 || row > 22 || column % layout.SlotWidth >= layout.NameWidth()) return -1;
    const int slot = column / layout.SlotWidth;
    if (slot >= layout.PerRow) return -1;
    return start + (row - 2) * layout.PerRow + slot;
}

void PutEntry(const FileListTable& table, const PickerLayout& layout, int index, int start, int attribute) {
    PutText(EntryRow(layout, index, start), EntryColumn(layout, index, start), attribute,
            DisplayName(table.Names[index], static_cast<size_t>(layout.NameWidth())).c_str());
}

// The selected name whole on row 24; one longer than the row shows its end,
// marked that it begins further left.
std::string WholeName(const FileListTable& table, int index) {
    std::string shown = DisplayName(table.Names[index], 4096);
    if (shown.size() > 80) shown = kCameFromMark + shown.substr(shown.size() - 79);
    return shown;
}
void ShowSelectedName(const FileListTable& table, int index) {
    ClearMessageRow(24);
    PutText(24, 0, Palette::Typed, WholeName(table, index).c_str());
}

// The open picker: its list, released when the picker ends however it ends,
// and the screenful shown (entries Start to End - 1) with its selection.
struct Picker {
    FileListTable Table;
    PickerLayout Layout;
    int Start = 0;
    int End = 0;
    int Selected = 0;
    int Highlighted = 0;  // the entry drawn as selected
    int Clicked = -1;     // the entry the last click went to, while nothing else moved the selection
    Picker() = default;
    Picker(const Picker&) = delete;
    Picker& operator=(const Picker&) = delete;
    ~Picker() { platform::Release(Table.Names, static_cast<size_t>(Table.Count)); }
};

// Draws the screenful from start with the entry selected on it (row 24 is
// left to the caller).
void ShowScreenful(Picker& picker, int start, int selected) {
    picker.Start = start;
    picker.End = std::min(start + picker.Layout.Screenful(), picker.Table.Count);
    picker.Selected = picker.Highlighted = selected;
    DrawFileEntries(picker.Table, picker.Layout, picker.Start, picker.End);
    PutEntry(picker.Table, picker.Layout, selected, start, Palette::PickerSelected);
}

// The screenful before, with its last entry selected, and the one after,
// with its first; row 24 shows the selected name.
void PageBack(Picker& picker) {
    const int start = picker.Start - picker.Layout.Screenful();
    ShowScreenful(picker, start, std::min(start + picker.Layout.Screenful(), picker.Table.Count) - 1);
    ShowSelectedName(picker.Table, picker.Selected);
}
void PageForward(Picker& picker) {
    ShowScreenful(picker, picker.End, picker.End);
    ShowSelectedName(picker.Table, picker.Selected);
}

// A click on an entry selects it; a second click on it chooses it (Enter).
// The wheel moves the selection a row (Up, Down). Anything else is no key.
KeyCode ClickKey(Picker& picker) {
    const MouseEvent& event = LastMouse();
    if (event.Action == MouseAction::WheelUp) return Key::Up;
    if (event.Action == MouseAction::WheelDown) return Key::Down;
    if (event.Action != MouseAction::Press || event.Button != 0) return 0;
    const int index = EntryAt(picker.Layout, event.Row, event.Column, picker.Start);
    if (index < 0 || index >= picker.End) return 0;
    if (index == picker.Clicked && index == picker.Selected) return Key::Enter;
    picker.Selected = picker.Clicked = index;
    return 0;
}

// Moves the selection for an arrow or page key, into the screenful before
// or after where the key leads off this one.
void MoveSelection(Picker& picker, KeyCode key) {
    int& selected = picker.Selected;
    const bool before = picker.Start > 0;
    const bool after = picker.End < picker.Table.Count;
    switch (key) {
        case Key::Up:
            if (selected - picker.Start >= picker.Layout.PerRow) selected -= picker.Layout.PerRow;
            else if (before) PageBack(picker);
            break;
        case Key::Left:
            if (selected > picker.Start) selected -= 1;
            else if (before) PageBack(picker);
            break;
        case Key::Right:
            if (selected + 1 < picker.End) selected += 1;
            else if (after) PageForward(picker);
            break;
        case Key::Down:
            if (selected + picker.Layout.PerRow < picker.End) selected += picker.Layout.PerRow;
            else if (after) PageForward(picker);
            break;
        case Key::PgUp:
            if (before) PageBack(picker);
            else selected = picker.Start;
            break;
        case Key::PgDn:
            if (after) PageForward(picker);
            else selected = picker.End - 1;
            break;
        default: break;
    }
}

// Redraws the two entries concerned and row 24 when the selection moved.
void ShowSelection(Picker& picker) {
    if (picker.Selected == picker.Highlighted) return;
    PutEntry(picker.Table, picker.Layout, picker.Highlighted, picker.Start, Palette::PickerList);
    PutEntry(picker.Table, picker.Layout, picker.Selected, picker.Start, Palette::PickerSelected);
    picker.Highlighted = picker.Selected;
    ShowSelectedName(picker.Table, picker.Selected);
}

// The end of row 23's last piece, where a format chosen with F2 shows.
constexpr int kReadAsColumn = 61;
constexpr const char* kRow23Last = ") or make selection above   ";  // from column 52

// F2: the next format to read the file in (none: as its content shows),
// shown on row 23; the editing cursor is left where it is.
void TakeReadAsKey(KeyCode key, std::optional<Format>* readAs) {
    if (key != Key::F2 || readAs == nullptr) return;
    if (!*readAs) *readAs = Format::WildCat;
    else if (**readAs == Format::WildCat) *readAs = Format::PCBoard;
    else if (**readAs == Format::PCBoard) *readAs = Format::Ansi;
    else *readAs = std::nullopt;
    if (!*readAs) {
        PutText(23, 52, Palette::MenuLabel, kRow23Last);
        return;
    }
    std::string label = "F2 Read As: " + std::string(*readAs == Format::Ansi ? "ANSI" : *readAs == Format::PCBoard ? "PCBoard" : "WildCat");
    label.resize(80 - kReadAsColumn, ' ');
    PutText(23, kReadAsColumn, Palette::Menu, label.c_str());
}

// Reads keys in the list until one ends it: Enter or Ctrl-J (the selected
// name becomes name), Esc, or a character that starts a typed name.
// Returns that key.
KeyCode ChooseInList(Picker& picker, std::string& name, std::optional<Format>* readAs) {
    for (;;) {
        ShowSelection(picker);
        KeyCode key = ReadKey();
        if (key == Key::Mouse) key = ClickKey(picker);
        else picker.Clicked = -1;
        if (key == Key::Enter || key == Key::CtrlEnter) {
            name = picker.Table.Names[picker.Selected];
            return key;
        }
        if (key == Key::Esc || IsFieldCharacter(key)) return key;
        TakeReadAsKey(key, readAs);
        MoveSelection(picker, key);
    }
}

}  // namespace

std::string DisplayName(const std::string& name, size_t width) {
    std::string shown;
    bool cut = false;
    for (size_t at = 0; at < name.size();) {
        if (shown.size() == width) {
            cut = true;
            break;
        }
        const platform::TextGlyph glyph = platform::GlyphOfText(std::string_view(name).substr(at));
        shown += static_cast<char>(glyph.Code);
        at += glyph.Length;
    }
    if (cut && width > 0) shown.back() = kGoesOnMark;
    return shown;
}

int ListFiles(FileListTable& table) {
    table = FileListTable{};
    std::vector<std::string> names;
    if (platform::ListNormalFiles(names) != 0 || names.empty()) return 0;
    table.Names = platform::Allocate<std::string>(names.size());
    if (table.Names == nullptr) return -1;
    table.Count = static_cast<int>(names.size());
    for (int i = 0; i < table.Count; ++i) table.Names[i] = std::move(names[static_cast<size_t>(i)]);
    return table.Count;
}

void DrawPickerHeader() {
    ClearScreen();
    PutText(0, 0, Palette::MenuLabel, "Use  ");
    PutText(0, 5, Palette::Menu, "Arrows, PgUp, PgDn ");
    PutText(0, 24, Palette::MenuLabel, "keys to Select - [");
    PutText(0, 42, Palette::Menu, "ENTER");
    PutText(0, 47, Palette::MenuLabel, "] Selects File - [");
    PutText(0, 65, Palette::Menu, "ESC");
    PutText(0, 68, Palette::MenuLabel, "] Aborts    ");

    // The directory centred on a line of exactly 80 cells; a longer one shows
    // its end, marked that it begins further left.
    std::string directory = DisplayName(Editor.CurrentDirectory, 4096);
    if (directory.size() > 80) directory = kCameFromMark + directory.substr(directory.size() - 79);
    std::string line((80 - directory.size()) / 2, ' ');
    line += directory;
    line.resize(80, ' ');
    PutText(1, 0, Palette::Menu, line.c_str());

    PutText(23, 0, Palette::MenuLabel, "Load Screen.  Type in filename (");
    PutText(23, 32, Palette::Menu, "d:\\path\\filename.ext");
    PutText(23, 52, Palette::MenuLabel, kRow23Last);
}

void DrawFileEntries(const FileListTable& table, const PickerLayout& layout, int first, int end) {
    ScrollWindow(kScrollUp, 0, 2, 0, 22, 79, Palette::PickerList);
    for (int i = first; i < end; ++i) PutEntry(table, layout, i, first, Palette::PickerList);
}

std::string PickFile(std::optional<Format>* readAs) {
    SaveScreen(*Editor.CurrentPage->Buffer);
    const KeptState kept;
    Editor.ClearColor = Palette::Typed;
    std::string name;
    Picker picker;
    if (ListFiles(picker.Table) <= 0) return name;
    picker.Layout = LayoutFor(picker.Table);

    DrawPickerHeader();
    ShowScreenful(picker, 0, 0);
    // Row 24 is blank from the header: the name goes on it with the cursor
    // still hidden.
    PutText(24, 0, Palette::Typed, WholeName(picker.Table, 0).c_str());
    Editor.CursorRow = 24;
    Editor.CursorColumn = 0;
    const KeyCode key = ChooseInList(picker, name, readAs);

    // A typed character starts a name, LF puts the selected one up for
    // editing; the list stays on screen until the field ends. Esc in the
    // field gives up, as it does in the list.
    const bool typing = key != Key::Esc && key != Key::Enter && key != Key::CtrlEnter;
    if (typing || key == Key::CtrlEnter) {
        ClearMessageRow(24);
        const auto readAsKey = [readAs](KeyCode other) { TakeReadAsKey(other, readAs); };
        if (!EditLongField(kLongestNameLength, name, typing ? key : 0, readAsKey)) name.clear();
    }

    ClearScreen();
    RestoreScreen(*Editor.CurrentPage->Buffer);
    return name;
}
