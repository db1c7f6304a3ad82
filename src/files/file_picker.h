// The file picker: the current directory's files, 126 to a screenful in 21
// rows of 6 (fewer, wider columns when a name needs them), chosen with the
// arrow and page keys or by typing a name.
#pragma once

#include <optional>
#include <string>

enum class Format;  // codec/format_registry.h

// The picker's table of names while it is open.
struct FileListTable {
    std::string* Names = nullptr;
    int Count = 0;
};

// Returns the chosen or typed name, or "" when the user gives up or there are
// no files (then nothing is drawn). The display is as before afterwards. F2,
// in the list or the name field, goes through the formats the file may be
// read in: as its content shows (readAs empty), WildCat, PCBoard, ANSI art;
// row 23 shows a chosen one.
std::string PickFile(std::optional<Format>* readAs = nullptr);

// Fills the table with the normal files of the current directory, sorted by
// the bytes of their names; returns their number, or -1 without memory.
int ListFiles(FileListTable& table);

// The columns of the list: PerRow slots of SlotWidth cells a row, each
// name shown in all but the slot's last cell.
struct PickerLayout {
    int PerRow = 6;
    int SlotWidth = 13;
    int NameWidth() const { return SlotWidth - 1; }
    int Screenful() const { return 21 * PerRow; }
};
// Six columns of 12 cells while every name fits in 12; else the most columns
// in which the longest name fits (5 of 15, 4 of 19, 3 of 25, 2 of 39), and
// one a row (79 cells) for longer names.
PickerLayout LayoutFor(const FileListTable& table);

// Clears the screen and draws rows 0, 1 and 23 of the picker.
void DrawPickerHeader();
// Blanks rows 2-22 and draws the table's entries first to end - 1.
void DrawFileEntries(const FileListTable& table, const PickerLayout& layout, int first, int end);

// How a name shows in at most width cells: printable ASCII as it is, other
// UTF-8 characters as their PC glyph, and bytes that are not text as a
// stand-in; a name that does not fit is cut with a mark that it goes on.
std::string DisplayName(const std::string& name, size_t width);
