// Helpers for the undo and redo tests: the whole drawing taken as it is
// (every page, the page shown, the cursor, the name), compared cell for cell.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/drawing_file.h"
#include "pages/history.h"
#include "page_test_support.h"

namespace history {

// Every page's rows 0-23 in list order (the display for the page shown),
// which page is shown, the cursor and the file name.
struct DrawingState {
    std::vector<std::vector<Cell>> Pages;
    int Shown = 0;
    int Row = 0;
    int Column = 0;
    std::string Name;
};

inline DrawingState DrawingNow() {
    DrawingState state;
    int number = 1;
    for (const ScreenPage* page = &Editor.FirstPage; page != nullptr; page = page->Next, ++number) {
        const Cell* cells = page == Editor.CurrentPage ? &platform::DisplayMemory.Cells[0][0] : &page->Buffer->Cells[0][0];
        state.Pages.emplace_back(cells, cells + 24 * 80);
        if (page == Editor.CurrentPage) state.Shown = number;
    }
    state.Row = Editor.CursorRow;
    state.Column = Editor.CursorColumn;
    state.Name = Editor.FileName;
    return state;
}

inline bool SameCell(const Cell& a, const Cell& b) { return a.Character == b.Character && a.Attribute == b.Attribute; }

// What differs, described; empty when the pages (and, unless told not to,
// the page shown and the cursor) agree. The name always counts.
inline std::string Difference(const DrawingState& want, const DrawingState& got, bool placeCounts = true) {
    if (want.Pages.size() != got.Pages.size())
        return std::to_string(got.Pages.size()) + " pages, want " + std::to_string(want.Pages.size());
    for (size_t page = 0; page < want.Pages.size(); ++page)
        for (size_t i = 0; i < want.Pages[page].size(); ++i)
            if (!SameCell(want.Pages[page][i], got.Pages[page][i]))
                return "page " + std::to_string(page + 1) + " cell (" + std::to_string(i / 80) + "," +
                       std::to_string(i % 80) + ")";
    if (want.Name != got.Name) return "name '" + got.Name + "', want '" + want.Name + "'";
    if (!placeCounts) return "";
    if (want.Shown != got.Shown) return "page " + std::to_string(got.Shown) + " shown, want " + std::to_string(want.Shown);
    if (want.Row != got.Row || want.Column != got.Column)
        return "cursor (" + std::to_string(got.Row) + "," + std::to_string(got.Column) + "), want (" +
               std::to_string(want.Row) + "," + std::to_string(want.Column) + ")";
    return "";
}

// A cell of page `page` that differs from its neighbours and from every
// other page's, never blank.
inline Cell PatternCell(int page, int row, int column) {
    return Cell{static_cast<uint8_t>('A' + (row * 7 + column * 3 + page * 5) % 26),
                static_cast<uint8_t>(1 + (row + column * 2 + page * 11) % 0x7E)};
}

// Three pages of patterns, page 2 shown, the cursor at (5, 7), the file
// name "art.bbs"; the history starts from there.
inline void StartWithDrawing(int pages = 3, int shown = 2) {
    StartWithPages(pages);
    int number = 1;
    for (ScreenPage* page = &Editor.FirstPage; page != nullptr; page = page->Next, ++number)
        for (int row = 0; row < 24; ++row)
            for (int column = 0; column < 80; ++column) {
                const Cell cell = PatternCell(number, row, column);
                page->Buffer->Cells[row][column] = cell;
                if (page == Editor.CurrentPage) platform::DisplayMemory.Cells[row][column] = cell;
            }
    GoToPage(shown);
    Editor.CursorRow = 5;
    Editor.CursorColumn = 7;
    SetCursor(5, 7);
    std::strcpy(Editor.FileName, "art.bbs");
    StartHistory();
    DrawingFile = DrawingFileState{};  // as if loaded from art.bbs: nothing unsaved
}


}  // namespace history
