#include <algorithm>

#include "page_test_support.h"

namespace {

// Moves the editing cursor from (0, 0) to (5, 6) and draws an X there.
std::vector<KeyCode> DrawXAtFiveSix() {
    return Script(Key::PgUp, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Right, Key::Right,
                  Key::Right, Key::Right, Key::Right, Key::Right, "X", Key::Left);
}

void ExpectCursorAt(int row, int column) {
    EXPECT_EQ(Editor.CursorRow, row);
    EXPECT_EQ(Editor.CursorColumn, column);
    EXPECT_EQ(platform::HardwareCursor.Row, row);
    EXPECT_EQ(platform::HardwareCursor.Column, column);
}

void ExpectWalk(const std::string& marks) {
    const Walk walk = WalkThePages();
    std::string back = marks;
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(walk.Forward, marks);
    EXPECT_EQ(walk.Back, back);
    EXPECT_EQ(static_cast<int>(walk.Forward.size()), Editor.PageCount);
}

}  // namespace

using PageList = PagesTest;

TEST_F(PageList, AddOnOnePageShowsABlankPageInTheClearColor) {
    for (int clearColor : {7, 0x17}) {
        SCOPED_TRACE(clearColor);
        RunKeys(Script("hello", Key::Down));
        Editor.ClearColor = clearColor;
        Continue({Key::AltE, 'a'});
        for (int row = 0; row <= 23; ++row)
            for (int column = 0; column < 80; ++column) {
                ASSERT_EQ(CharAt(row, column), ' ') << row << "," << column;
                ASSERT_EQ(AttrAt(row, column), clearColor) << row << "," << column;
            }
        EXPECT_EQ(PageField(), "Pg 02,02 ");
        EXPECT_EQ(RowText(24, 0, 8), "(01,01) ");
        ExpectCursorAt(0, 0);
        EXPECT_EQ(ImageRowText(*Editor.FirstPage.Buffer, 0, 0, 5), "hello");
        EXPECT_EQ(Editor.ClearColor, clearColor);
    }
}

TEST_F(PageList, AddOnPageTwoOfThreeInsertsAfterIt) {
    StartWithPages(3);
    GoToPage(2);
    Continue({Key::AltE, 'A'});
    EXPECT_EQ(Editor.PageNumber, 3);
    EXPECT_EQ(Editor.PageCount, 4);
    EXPECT_EQ(PageField(), "Pg 03,04 ");
    EXPECT_EQ(PageMarks(), "12 3");
    ExpectCursorAt(0, 0);
    Continue({Key::CtrlPgDn});
    EXPECT_EQ(CharAt(0, 0), '3');
    EXPECT_EQ(PageField(), "Pg 04,04 ");
    ExpectWalk("12 3");
}

TEST_F(PageList, DeleteKeepsTheCursorAndShowsTheRightPage) {
    struct Case {
        int pages;
        int deleteOn;
        KeyCode letter;
        const char* marksAfter;
        int numberAfter;
        const char* field;
    };
    const Case cases[] = {
        {3, 3, 'd', "12", 2, "Pg 02,02 "},  // the last page: its predecessor
        {3, 2, 'd', "13", 2, "Pg 02,02 "},  // a middle page: the following one takes its number
        {3, 1, 'D', "23", 1, "Pg 01,02 "},  // page 1: page 2 moves into the first record
        {5, 1, 'd', "2345", 1, "Pg 01,04 "},
        {1, 1, 'd', "1", 1, "Pg 01,01 "},   // the only page stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, delete on " << c.deleteOn);
        StartWithPages(c.pages);
        GoToPage(c.deleteOn);
        Continue(DrawXAtFiveSix());
        ExpectCursorAt(5, 6);
        Continue({Key::AltE, c.letter});
        EXPECT_EQ(PageMarks(), c.marksAfter);
        EXPECT_EQ(Editor.PageNumber, c.numberAfter);
        EXPECT_EQ(PageField(), c.field);
        EXPECT_EQ(CharAt(0, 0), c.marksAfter[c.numberAfter - 1]);
        ExpectCursorAt(5, 6);
        if (c.pages > 1) {
            EXPECT_NE(CharAt(5, 6), 'X');  // the deleted picture is gone
        }
        ExpectWalk(c.marksAfter);
    }
}

TEST_F(PageList, DeletingPageOneThenCtrlPgDnShowsTheFormerPageThree) {
    StartWithPages(3);
    GoToPage(1);
    Continue({Key::AltE, 'd', Key::CtrlPgDn});
    EXPECT_EQ(CharAt(0, 0), '3');
    EXPECT_EQ(PageField(), "Pg 02,02 ");
}

TEST_F(PageList, NoPageBeyondEitherEndChangesNothing) {
    struct Case {
        int pages;
        int on;
        std::vector<KeyCode> keys;
    };
    const Case cases[] = {
        {3, 3, {Key::CtrlPgDn}}, {3, 3, {Key::AltE, 'n'}}, {3, 1, {Key::CtrlPgUp}},
        {3, 1, {Key::AltE, 'P'}}, {1, 1, {Key::AltE, 'N'}}, {1, 1, {Key::AltE, 'p'}},
        {1, 1, {Key::CtrlPgDn}}, {1, 1, {Key::CtrlPgUp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, on " << c.on << ", key " << c.keys.back());
        StartWithPages(c.pages);
        GoToPage(c.on);
        Continue(DrawXAtFiveSix());
        const ScreenImage before = DisplayCopy();
        const std::string marks = PageMarks();
        Continue(c.keys);
        EXPECT_TRUE(DisplayEquals(before));
        EXPECT_EQ(Editor.PageNumber, c.on);
        EXPECT_EQ(PageMarks(), marks);
        ExpectCursorAt(5, 6);
        EXPECT_EQ(platform::HardwareCursor.StartLine, 6);
    }
}

TEST_F(PageList, APageChangePutsTheCursorHomeAndKeepsWhatWasDrawn) {
    struct Case {
        std::vector<KeyCode> go;
        std::vector<KeyCode> back;
        char shown;
        const char* field;
    };
    const Case cases[] = {
        {{Key::CtrlPgDn}, {Key::CtrlPgUp}, '3', "Pg 03,03 "},
        {{Key::CtrlPgUp}, {Key::CtrlPgDn}, '1', "Pg 01,03 "},
        {{Key::AltE, 'n'}, {Key::AltE, 'P'}, '3', "Pg 03,03 "},
        {{Key::AltE, 'p'}, {Key::AltE, 'N'}, '1', "Pg 01,03 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.go.back());
        StartWithPages(3);
        GoToPage(2);
        Continue(DrawXAtFiveSix());
        Continue(c.go);
        EXPECT_EQ(CharAt(0, 0), c.shown);
        EXPECT_EQ(PageField(), c.field);
        EXPECT_EQ(RowText(24, 0, 8), "(01,01) ");
        ExpectCursorAt(0, 0);
        EXPECT_EQ(platform::HardwareCursor.StartLine, 6);
        Continue(c.back);
        EXPECT_EQ(CharAt(0, 0), '2');
        EXPECT_EQ(CharAt(5, 6), 'X');
        EXPECT_EQ(PageField(), "Pg 02,03 ");
        ExpectCursorAt(0, 0);
    }
}

TEST_F(PageList, NoMemoryForANewPageSaysSoAndChangesNothing) {
    struct Case {
        const char* failing;
        size_t bytes;
    };
    const Case cases[] = {{"record", sizeof(ScreenPage)}, {"image", sizeof(ScreenImage)}};
    for (const Case& c : cases) {
        // Once stopped at the message (the script ends while it waits), once
        // carried on past it with a key.
        for (bool pressKey : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.failing << (pressKey ? ", key pressed" : ", message shown"));
            StartWithPages(2);
            GoToPage(1);
            Continue(DrawXAtFiveSix());
            Editor.ClearColor = 0x17;
            const ScreenImage before = DisplayCopy();
            const size_t failing = c.bytes;
            platform::AllocationFailureHook = [failing](size_t bytes) { return bytes == failing; };
            std::vector<KeyCode> keys{Key::AltE, 'a'};
            if (pressKey) keys.push_back('x');
            Continue(keys);
            platform::AllocationFailureHook = nullptr;
            EXPECT_EQ(Editor.PageCount, 2);
            EXPECT_EQ(PageMarks(), "12");
            if (!pressKey) {
                EXPECT_EQ(RowText(23, 0, 34), "Unable to Allocate New Screen Page");
                for (int column = 0; column < 80; ++column)
                    EXPECT_EQ(AttrAt(23, column), column < 34 ? 12 : 7) << column;
                EXPECT_EQ(RowText(23, 34, 46), std::string(46, ' '));
                EXPECT_EQ(CharAt(6, 29), 0xB3);  // the menu is still under it
                continue;
            }
            EXPECT_TRUE(DisplayEquals(before));
            EXPECT_EQ(Editor.PageNumber, 1);
            EXPECT_EQ(Editor.ClearColor, 0x17);
            ExpectCursorAt(5, 6);
            EXPECT_EQ(platform::HardwareCursor.StartLine, 6);
        }
    }
}

TEST_F(PageList, ResetFromPageFourOfFiveKeepsPageOne) {
    StartWithPages(5);
    GoToPage(4);
    ResetPages();
    ExpectListInvariants();
    EXPECT_EQ(Editor.CurrentPage, &Editor.FirstPage);
    EXPECT_EQ(Editor.FirstPage.Next, nullptr);
    EXPECT_EQ(Editor.PageCount, 1);
    EXPECT_EQ(Editor.PageNumber, 1);
    EXPECT_EQ(CharAt(0, 0), '1');  // page 1's picture is shown
    EXPECT_TRUE(DisplayEquals(*Editor.FirstPage.Buffer));
}

TEST_F(PageList, ResetOnOnePageLeavesTheDisplayAlone) {
    RunKeys(Script("1"));
    SaveScreen(*Editor.FirstPage.Buffer);
    Continue(Script("Z"));  // on the display only
    const ScreenImage before = DisplayCopy();
    ResetPages();
    EXPECT_TRUE(DisplayEquals(before));
    EXPECT_EQ(Editor.FirstPage.Buffer->Cells[0][1].Character, ' ');
    ExpectListInvariants();
}

TEST_F(PageList, AppendPageAddsABlankLastPageAndKeepsTheCurrentOne) {
    StartWithPages(3);
    GoToPage(2);
    Editor.ClearColor = 0x17;
    const ScreenImage before = DisplayCopy();
    ScreenPage* page = AppendPage();
    ASSERT_NE(page, nullptr);
    ExpectListInvariants();
    EXPECT_EQ(Editor.PageCount, 4);
    EXPECT_EQ(Editor.PageNumber, 2);
    EXPECT_EQ(page->Next, nullptr);
    EXPECT_EQ(page->Prev->Buffer->Cells[0][0].Character, '3');
    EXPECT_EQ(page->Buffer->Cells[24][79].Character, ' ');
    EXPECT_EQ(page->Buffer->Cells[24][79].Attribute, 0x17);
    EXPECT_TRUE(DisplayEquals(before));
    EXPECT_EQ(PageMarks(), "123 ");

    platform::AllocationFailureHook = [](size_t bytes) { return bytes == sizeof(ScreenImage); };
    EXPECT_EQ(AppendPage(), nullptr);
    platform::AllocationFailureHook = nullptr;
    ExpectListInvariants();
    EXPECT_EQ(Editor.PageCount, 4);
    EXPECT_TRUE(DisplayEquals(before));
}

// Given a page to look from, the new page still goes after the last one,
// whether that page is the last, one before it, or the first.
TEST_F(PageList, AppendPageFromAnyPageGoesAfterTheLast) {
    StartWithPages(3);
    GoToPage(1);
    ScreenPage* third = Editor.FirstPage.Next->Next;
    ScreenPage* fourth = AppendPage(third);
    ASSERT_NE(fourth, nullptr);
    fourth->Buffer->Cells[0][0].Character = '4';
    ScreenPage* fifth = AppendPage(Editor.FirstPage.Next);  // from page 2: two steps on
    ASSERT_NE(fifth, nullptr);
    fifth->Buffer->Cells[0][0].Character = '5';
    ScreenPage* sixth = AppendPage(&Editor.FirstPage);
    ASSERT_NE(sixth, nullptr);
    sixth->Buffer->Cells[0][0].Character = '6';
    ExpectListInvariants();
    EXPECT_EQ(Editor.PageCount, 6);
    EXPECT_EQ(Editor.PageNumber, 1);
    EXPECT_EQ(fourth->Prev, third);
    EXPECT_EQ(fifth->Prev, fourth);
    EXPECT_EQ(sixth->Prev, fifth);
    EXPECT_EQ(sixth->Next, nullptr);
    EXPECT_EQ(PageMarks(), "123456");
}

// Many adds and deletes in every position, the invariants checked after each
// key; the sanitizer build shows any page released twice or never.
TEST_F(PageList, LongRunsOfAddsAndDeletesKeepTheList) {
    StartWithPages(4);
    std::vector<KeyCode> keys;
    const KeyCode moves[] = {'a', 'd', 'n', 'p', 'a', 'a', 'p', 'p', 'p', 'd', 'n', 'd', 'a', 'd', 'd', 'd', 'd'};
    for (int round = 0; round < 6; ++round)
        for (KeyCode move : moves) {
            keys.push_back(Key::AltE);
            keys.push_back(move);
            keys.push_back(Key::CtrlPgUp);
        }
    Continue(keys);
    const Walk walk = WalkThePages();
    EXPECT_EQ(static_cast<int>(walk.Forward.size()), Editor.PageCount);
    for (int i = 0; i < 40; ++i) Continue({Key::AltE, 'a'});
    EXPECT_EQ(Editor.PageNumber, Editor.PageCount);
    Continue({Key::AltE, 'p', Key::AltE, 'p'});
    ResetPages();
    ExpectListInvariants();
}
