#include "files/file_picker.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/cursor.h"
#include "core/editor_state.h"
#include "core/read_key.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "screen/message_line.h"
#include "screen/video.h"

namespace {

constexpr int kScreenful = 126;  // 21 rows of 6
constexpr int kPerRow = 6;
constexpr int kSlotWidth = 13;
constexpr size_t kShownNameWidth = 12;
constexpr char kGoesOnMark = static_cast<char>(175);  // »
constexpr char kStandIn = static_cast<char>(254);     // ■ for bytes that are not text

// The PC glyph (128-255) of a Unicode character above ASCII, or -1.
int PcGlyphOf(char32_t character) {
    static const char16_t kHigh[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
        0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
        0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
        0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
        0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
        0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
        0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
        0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
        0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
        0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
    };
    for (int i = 0; i < 128; ++i)
        if (kHigh[i] == character) return 128 + i;
    return -1;
}

// Decodes one UTF-8 character at text[at]; returns its length, or 0 when the
// bytes there are not a well-formed character.
size_t DecodeUtf8(const std::string& text, size_t at, char32_t& character) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, value = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, value = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, value = lead & 0x07, least = 0x10000;
    else return 0;
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    character = value;
    return length;
}

FileListTable& Table() { return *static_cast<FileListTable*>(Editor.FileList); }
const std::string& NameOf(int index) { return Table().Names[index]; }

// Where entry i of the screenful starting at start stands.
int EntryRow(int index, int start) { return (index - start) / kPerRow + 2; }
int EntryColumn(int index, int start) { return ((index - start) % kPerRow) * kSlotWidth; }

void PutEntry(int index, int start, int attribute) {
    PutText(EntryRow(index, start), EntryColumn(index, start), attribute,
            DisplayName(NameOf(index), kShownNameWidth).c_str());
}

// The selected name in full (as far as the row goes) on row 24.
void ShowSelectedName(int index) {
    Editor.CursorRow = 24;
    Editor.CursorColumn = 0;
    SetCursor(24, 0);
    ClearToEndOfRow();
    PutText(24, 0, 15, DisplayName(NameOf(index), 80).c_str());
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
    size_t glyphs = 0;
    bool cut = false;
    for (size_t at = 0; at < name.size();) {
        const uint8_t byte = static_cast<uint8_t>(name[at]);
        char glyph = kStandIn;
        size_t length = 1;
        if (byte >= 32 && byte <= 126) {
            glyph = static_cast<char>(byte);
        } else if (byte >= 0x80) {
            char32_t character = 0;
            if (const size_t decoded = DecodeUtf8(name, at, character); decoded > 0) {
                length = decoded;
                const int pc = PcGlyphOf(character);
                if (pc >= 0) glyph = static_cast<char>(pc);
            }
        }
        if (glyphs == width) {
            cut = true;
            break;
        }
        shown += glyph;
        ++glyphs;
        at += length;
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
    PutText(0, 0, 0x1E, "Use  ");
    PutText(0, 5, 0x1F, "Arrows, PgUp, PgDn ");
    PutText(0, 24, 0x1E, "keys to Select - [");
    PutText(0, 42, 0x1F, "ENTER");
    PutText(0, 47, 0x1E, "] Selects File - [");
    PutText(0, 65, 0x1F, "ESC");
    PutText(0, 68, 0x1E, "] Aborts    ");

    // The directory centred on a line of exactly 80 cells; a longer one shows
    // its end, marked that it begins further left.
    std::string directory = DisplayName(Editor.CurrentDirectory, 4096);
    if (directory.size() > 80) directory = static_cast<char>(174) + directory.substr(directory.size() - 79);
    std::string line((80 - directory.size()) / 2, ' ');
    line += directory;
    line.resize(80, ' ');
    PutText(1, 0, 0x1F, line.c_str());

    PutText(23, 0, 0x1E, "Load Screen.  Type in filename (");
    PutText(23, 32, 0x1F, "d:\\path\\filename.ext");
    PutText(23, 52, 0x1E, ") or make selection above   ");
}

void DrawFileEntries(int first, int end) {
    const int clearColor = Editor.ClearColor;
    Editor.ClearColor = 0x70;
    ScrollWindow(kScrollUp, 0, 2, 0, 22, 79);
    for (int i = first; i < end; ++i) PutEntry(i, first, 0x70);
    Editor.ClearColor = clearColor;
}

std::string PickFile() {
    SaveScreen(*Editor.CurrentPage->Buffer);
    const int clearColor = Editor.ClearColor;
    Editor.ClearColor = 15;
    std::string name;
    OpenFileList list;
    FileListTable& table = list.Table;
    const int n = ListFiles(table);
    if (n <= 0) {
        Editor.ClearColor = clearColor;
        return name;
    }
    Editor.FileList = &table;

    int end = std::min(n, kScreenful);
    int start = 0;
    int selected = 0;
    int highlighted = 0;
    DrawPickerHeader();
    DrawFileEntries(0, end);
    PutEntry(0, 0, 15);
    PutText(24, 0, 15, DisplayName(NameOf(0), 80).c_str());
    Editor.CursorRow = 24;
    Editor.CursorColumn = 0;

    const auto pageBack = [&] {
        start -= kScreenful;
        end = std::min(start + kScreenful, n);
        selected = highlighted = end - 1;
        DrawFileEntries(start, end);
        PutEntry(selected, start, 15);
        ShowSelectedName(selected);
    };
    const auto pageForward = [&] {
        start = end;
        end = std::min(start + kScreenful, n);
        selected = highlighted = start;
        DrawFileEntries(start, end);
        PutEntry(selected, start, 15);
        ShowSelectedName(selected);
    };

    KeyCode key = 0;
    bool gaveUp = false;
    while (name.empty() && !gaveUp) {
        if (selected != highlighted) {
            // Only the two entries concerned and row 24 are redrawn.
            PutEntry(highlighted, start, 0x70);
            PutEntry(selected, start, 15);
            highlighted = selected;
            ShowSelectedName(selected);
        }
        key = ReadKey();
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
                if (key >= 32 && key <= 126) name = std::string(1, static_cast<char>(key));
                break;
        }
    }

    // A typed character starts a name, LF puts the selected one up for
    // editing; the list stays on screen until the field ends.
    if (key != Key::Enter && !name.empty()) {
        Editor.CursorRow = 24;
        Editor.CursorColumn = 0;
        SetCursor(24, 0);
        ClearToEndOfRow();
        char field[kNameTextSize] = {};
        std::strncpy(field, name.c_str(), sizeof field - 1);
        EditField(static_cast<int>(kNameTextSize) - 1, field);
        name = field;
    }

    ClearScreen();
    RestoreScreen(*Editor.CurrentPage->Buffer);
    Editor.ClearColor = clearColor;
    return name;
}
