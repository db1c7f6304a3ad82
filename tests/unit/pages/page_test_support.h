// Helpers for the page tests: drawings of several marked pages, a main loop
// that carries on from where the last run stopped, and the list's invariants.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editor/main_loop.h"
#include "core/read_key.h"
#include "core/status_line.h"
#include "pages/page_list.h"
#include "platform/memory.h"
#include "screen/video.h"
#include "test_support.h"

// Checks what every page operation keeps: PageCount is the list's length,
// PageNumber the position of CurrentPage, the Prev links mirror the Next
// links, and every page has an image.
inline void ExpectListInvariants() {
    int length = 0, position = 0;
    const ScreenPage* previous = nullptr;
    for (const ScreenPage* page = &Editor.FirstPage; page != nullptr && length < 10000; page = page->Next) {
        ++length;
        if (page == Editor.CurrentPage) position = length;
        EXPECT_EQ(page->Prev, previous) << "page " << length;
        EXPECT_NE(page->Buffer, nullptr) << "page " << length;
        previous = page;
    }
    EXPECT_EQ(Editor.PageCount, length);
    EXPECT_EQ(Editor.PageNumber, position);
    EXPECT_GE(Editor.PageNumber, 1);
}

// Runs the main loop on from the present state over more keys, checking the
// invariants after each key, until the keys run out.
inline void Continue(std::vector<KeyCode> keys) { RunFromHere(std::move(keys), ExpectListInvariants); }

// Starts the editor and builds pages marked '1', '2', ... at (0, 0), each
// added after the last; the last page is current.
inline void StartWithPages(int count) {
    std::vector<KeyCode> keys{'1'};
    for (int i = 2; i <= count; ++i) {
        keys.push_back(Key::AltE);
        keys.push_back('a');
        keys.push_back('0' + i);
    }
    RunKeys(keys);
    ExpectListInvariants();
}

// Goes to page `number` with Ctrl-PgUp / Ctrl-PgDn.
inline void GoToPage(int number) {
    std::vector<KeyCode> keys;
    for (int i = Editor.PageNumber; i > number; --i) keys.push_back(Key::CtrlPgUp);
    for (int i = Editor.PageNumber; i < number; ++i) keys.push_back(Key::CtrlPgDn);
    Continue(keys);
    ASSERT_EQ(Editor.PageNumber, number);
}

// The mark of every page in list order: the image's (0, 0) for the pages
// not shown, the display's for the current one.
inline std::string PageMarks() {
    std::string marks;
    int guard = 0;
    for (const ScreenPage* page = &Editor.FirstPage; page != nullptr && ++guard < 10000; page = page->Next)
        marks += static_cast<char>(page == Editor.CurrentPage ? CharAt(0, 0) : page->Buffer->Cells[0][0].Character);
    return marks;
}

// The page field of the status line ("Pg nn,nn  "; its last column is the
// character set's).
inline std::string PageField() { return RowText(24, 23, 9); }

inline bool DisplayEquals(const ScreenImage& image) {
    return std::memcmp(&platform::DisplayMemory, &image, sizeof image) == 0;
}

// Rows 0-23 only: a saved page's row 24 is the status line as it was.
inline bool SurfaceEquals(const ScreenImage& image) {
    return std::memcmp(&platform::DisplayMemory, &image, 24 * 80 * sizeof(Cell)) == 0;
}

inline ScreenImage DisplayCopy() {
    ScreenImage image;
    std::memcpy(&image, &platform::DisplayMemory, sizeof image);
    return image;
}

// Visits every page from page 1 to the last with Ctrl-PgDn and back with
// Ctrl-PgUp (one press past each end), noting the mark shown at each stop.
struct Walk {
    std::string Forward;
    std::string Back;
};
inline Walk WalkThePages() {
    GoToPage(1);
    Walk walk;
    walk.Forward += static_cast<char>(CharAt(0, 0));
    for (int i = 1; i < Editor.PageCount; ++i) {
        Continue({Key::CtrlPgDn});
        walk.Forward += static_cast<char>(CharAt(0, 0));
    }
    Continue({Key::CtrlPgDn});  // on the last page: nothing
    walk.Back += static_cast<char>(CharAt(0, 0));
    for (int i = 1; i < Editor.PageCount; ++i) {
        Continue({Key::CtrlPgUp});
        walk.Back += static_cast<char>(CharAt(0, 0));
    }
    Continue({Key::CtrlPgUp});  // on page 1: nothing
    EXPECT_EQ(Editor.PageNumber, 1);
    return walk;
}

// Puts the editor back after each test, so that a test's pages are released
// by the page list and not left to the next test.
class PagesTest : public ::testing::Test {
protected:
    void TearDown() override { headless::ResetEditor(); }
};
