#pragma once

#include "codec/drawing_limits.h"  // kMaxPages, the most pages a drawing has
#include "core/editor_state.h"

// The page list: a doubly linked list of ScreenPage records from
// Editor.FirstPage (page 1, never released). Every operation keeps PageCount
// equal to the list's length and PageNumber equal to CurrentPage's position.
//
// Which picture is current: between two keys of the main loop the page shown
// is the display (rows 0-23) and its image is stale until the display is
// saved into it; every other page's picture is its image. The undo history
// (pages/history.h) reads the drawing by this rule.
//
// AddPage, DeletePage, NextPage and PreviousPage expect the current page's
// image to hold the current picture (the caller has saved the display) and
// end by showing the page that is then current.

// Inserts a blank page (spaces in ClearColor) directly after the current page
// and makes it current with the cursor at (0, 0). Without memory for it, or
// with kMaxPages pages already, says so on row 23 until a key and leaves the
// drawing as it was.
void AddPage();
// Removes the current page (nothing on a one-page drawing); the following
// page, or else the preceding one, becomes current. The cursor stays.
void DeletePage();
// To the following / preceding page with the cursor at (0, 0); on the last /
// the first page nothing changes but the page is shown again.
void NextPage();
void PreviousPage();
// All 2000 cells become spaces in ClearColor.
void BlankPage(ScreenImage& image);
// Reduces the list to page 1, whose image is left as it was; page 1 becomes
// current. If pages were removed the display shows page 1, otherwise the
// display is untouched.
void ResetPages();

// For the screen-file reader: links a blank page (spaces in ClearColor) after
// the last page and returns it, or returns nullptr, with nothing changed and
// nothing shown, when there is no memory for it. PageCount grows by one;
// CurrentPage, PageNumber, the cursor and the display stay as they are.
// The last page is looked for from `from`, a page of the list (the first page
// when none is given): a caller appending page after page passes the page it
// appended last, so that each append is one step, not a walk of the list.
ScreenPage* AppendPage(ScreenPage* from = nullptr);
// A drawing read apart from the page list (a load), page after page, which
// replaces the drawing only when it is complete: until then the drawing is
// as it was. Pages it still holds go with it.
class NewDrawing {
public:
    NewDrawing() = default;
    NewDrawing(const NewDrawing&) = delete;
    NewDrawing& operator=(const NewDrawing&) = delete;
    ~NewDrawing();

    // A blank page (spaces in ClearColor, row 24 too) after the last one;
    // nullptr, with nothing added, without memory for it.
    ScreenImage* AddPage();
    size_t Count() const { return count_; }
    // Page `index` (from 0) of those added.
    ScreenImage* Page(size_t index) const;

    // The drawing becomes these pages (at least one must have been added),
    // page 1 shown; the cursor stays where it is.
    void Replace();

private:
    ScreenPage* first_ = nullptr;  // records linked by Next and Prev
    ScreenPage* last_ = nullptr;
    ScreenPage** index_ = nullptr;  // the records by number, indexRoom_ of them
    size_t indexRoom_ = 0;
    size_t count_ = 0;
};

// The message for a page that cannot be had: "Unable to Allocate New Screen
// Page" on row 23 in light red until a key, then the current page's image is
// shown again and the cursor and ClearColor are put back.
void ReportNoPageMemory();

// ALT-E: the page menu.
void PageCommands();
