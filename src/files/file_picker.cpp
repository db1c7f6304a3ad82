#include "files/file_picker.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

constexpr int kScreenful = 126;  // 21 rows of 6
constexpr int kPerRow = 6;
constexpr int kSlotWidth = 13;
constexpr size_t kShownNameWidth = 12;
constexpr char kGoesOnMark = static_cast<char>(175);  // »

FileListTable& Table() { return *static_cast<FileListTable*>(Editor.FileList); }
const std::string& NameOf(int index) { return Table().Names[index]; }

// Where entry i of the screenful starting at start stands.
int EntryRow(int index, int start) { return (index - start) / kPerRow + 2; }
int EntryColumn(int index, int start) { return ((index - start) % kPerRow) * kSlotWidth; }

// The entry of the screenful starting at start under a cell, or -1 for the
// gaps between the slots and the rows outside the list.
int EntryAt(int row, int column, int start) {
    if (row < 2 || row > 22 || column % kSlotWidth >= static_cast<int>(kShownNameWidth)) return -1;
    const int slot = column / kSlotWidth;
    if (slot >= kPerRow) return -1;
    return start + (row - 2) * kPerRow + slot;
}

void PutEntry(int index, int start, int attribute) {
    PutText(EntryRow(index, start), EntryColumn(index, start), attribute,
            DisplayName(NameOf(index), kShownNameWidth).c_str());
}

// The selected name in full (as far as the row goes) on row 24.
void ShowSelectedName(int index) {
    ClearMessageRow(24);
    PutText(24, 0, Palette::Typed, DisplayName(NameOf(index), 80).c_str());
}

// The list while the picker is open; released when the picker ends, however
// it ends.
struct OpenFileList {
    FileListTable Table;
    ~OpenFileList() {
        if (Editor.FileList == &Table) Editor.FileList = nullptr;
        platform::Release(Table.Names, static_cast<size_t>(Table.Count));
    }
};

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
    if (directory.size() > 80) directory = static_cast<char>(174) + directory.substr(directory.size() - 79);
    std::string line((80 - directory.size()) / 2, ' ');
    line += directory;
    line.resize(80, ' ');
    PutText(1, 0, Palette::Menu, line.c_str());

    PutText(23, 0, Palette::MenuLabel, "Load Screen.  Type in filename (");
    PutText(23, 32, Palette::Menu, "d:\\path\\filename.ext");
    PutText(23, 52, Palette::MenuLabel, ") or make selection above   ");
}

void DrawFileEntries(int first, int end) {
    const int clearColor = Editor.ClearColor;
    Editor.ClearColor = Palette::PickerList;
    ScrollWindow(kScrollUp, 0, 2, 0, 22, 79, Editor.ClearColor);
    for (int i = first; i < end; ++i) PutEntry(i, first, Palette::PickerList);
    Editor.ClearColor = clearColor;
}

std::string PickFile() {
    SaveScreen(*Editor.CurrentPage->Buffer);
    const KeptState kept;
    Editor.ClearColor = Palette::Typed;
    std::string name;
    OpenFileList list;
    FileListTable& table = list.Table;
    const int n = ListFiles(table);
    if (n <= 0) return name;
    Editor.FileList = &table;

    int end = std::min(n, kScreenful);
    int start = 0;
    int selected = 0;
    int highlighted = 0;
    DrawPickerHeader();
    DrawFileEntries(0, end);
    PutEntry(0, 0, Palette::PickerSelected);
    PutText(24, 0, Palette::Typed, DisplayName(NameOf(0), 80).c_str());
    Editor.CursorRow = 24;
    Editor.CursorColumn = 0;

    const auto pageBack = [&] {
        start -= kScreenful;
        end = std::min(start + kScreenful, n);
        selected = highlighted = end - 1;
        DrawFileEntries(start, end);
        PutEntry(selected, start, Palette::PickerSelected);
        ShowSelectedName(selected);
    };
    const auto pageForward = [&] {
        start = end;
        end = std::min(start + kScreenful, n);
        selected = highlighted = start;
        DrawFileEntries(start, end);
        PutEntry(selected, start, Palette::PickerSelected);
        ShowSelectedName(selected);
    };

    // A click on an entry selects it; a second click on it chooses it. The
    // wheel moves the selection a row.
    int clicked = -1;  // the entry the last click went to, while nothing else moved the selection
    const auto click = [&] {
        const MouseEvent& event = LastMouse();
        if (event.Action == MouseAction::WheelUp) return Key::Up;
        if (event.Action == MouseAction::WheelDown) return Key::Down;
        if (event.Action != MouseAction::Press || event.Button != 0) return 0;
        const int index = EntryAt(event.Row, event.Column, start);
        if (index < 0 || index >= end) return 0;
        if (index == clicked && index == selected) return Key::Enter;
        selected = clicked = index;
        return 0;
    };

    KeyCode key = 0;
    bool gaveUp = false;
    bool typing = false;  // a character typed in the list starts a name in the field
    while (name.empty() && !gaveUp && !typing) {
        if (selected != highlighted) {
            // Only the two entries concerned and row 24 are redrawn.
            PutEntry(highlighted, start, Palette::PickerList);
            PutEntry(selected, start, Palette::PickerSelected);
            highlighted = selected;
            ShowSelectedName(selected);
        }
        key = ReadKey();
        if (key == Key::Mouse) {
            key = click();
        } else {
            clicked = -1;
        }
        switch (key) {
            case Key::Enter:
            case Key::CtrlEnter: name = NameOf(selected); break;
            case Key::Esc: gaveUp = true; break;
            case Key::Up:
                if (selected - start >= kPerRow) selected -= kPerRow;
                else if (start > 0) pageBack();
                break;
            case Key::Left:
                if (selected > start) selected -= 1;
                else if (start > 0) pageBack();
                break;
            case Key::Right:
                if (selected + 1 < end) selected += 1;
                else if (end < n) pageForward();
                break;
            case Key::Down:
                if (selected + kPerRow < end) selected += kPerRow;
                else if (end < n) pageForward();
                break;
            case Key::PgUp:
                if (start > 0) pageBack();
                else selected = start;
                break;
            case Key::PgDn:
                if (end < n) pageForward();
                else selected = end - 1;
                break;
            default:
                typing = IsFieldCharacter(key);
                break;
        }
    }

    // A typed character starts a name, LF puts the selected one up for
    // editing; the list stays on screen until the field ends. Esc in the
    // field gives up, as it does in the list.
    if (typing || key == Key::CtrlEnter) {
        ClearMessageRow(24);
        if (!EditField(static_cast<int>(kNameTextSize) - 1, name, typing ? key : 0)) name.clear();
    }

    ClearScreen();
    RestoreScreen(*Editor.CurrentPage->Buffer);
    return name;
}
