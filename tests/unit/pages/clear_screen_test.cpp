#include <cstring>

#include "page_test_support.h"

using ClearScreenKey = PagesTest;

namespace {

void ExpectClearedPage(int clearColor) {
    for (int row = 0; row <= 23; ++row)
        for (int column = 0; column < 80; ++column) {
            ASSERT_EQ(CharAt(row, column), ' ') << row << "," << column;
            ASSERT_EQ(AttrAt(row, column), clearColor) << row << "," << column;
        }
    EXPECT_EQ(RowText(24, 0, 8), "(01,01) ");  // the status line is drawn again
    EXPECT_EQ(AttrAt(24, 0), 10);
    EXPECT_EQ(Editor.CursorRow, 0);
    EXPECT_EQ(Editor.CursorColumn, 0);
    EXPECT_EQ(platform::HardwareCursor.Row, 0);
    EXPECT_EQ(platform::HardwareCursor.Column, 0);
    EXPECT_TRUE(SurfaceEquals(*Editor.CurrentPage->Buffer));  // the page holds the cleared picture
}

}  // namespace

TEST_F(ClearScreenKey, AsksOnRowTwentyThreeInItsOwnColors) {
    StartWithPages(3);
    GoToPage(2);
    Editor.ClearColor = 0x17;
    Continue({Key::AltC});  // the answer field waits
    EXPECT_EQ(RowText(23, 0, 43), "Clear [A]ll Pages or [C]urrent Page Only: C");
    struct Piece {
        int from, to, attribute;
    };
    for (const Piece& piece : {Piece{0, 6, 14}, Piece{7, 7, 15}, Piece{8, 21, 14}, Piece{22, 22, 15},
                               Piece{23, 40, 14}, Piece{41, 79, 15}})
        for (int column = piece.from; column <= piece.to; ++column)
            EXPECT_EQ(AttrAt(23, column), piece.attribute) << column;
    EXPECT_EQ(RowText(23, 43, 37), std::string(37, ' '));
    EXPECT_EQ(CharAt(0, 0), '2');  // the page above the question is untouched
}

TEST_F(ClearScreenKey, ClearsTheCurrentPageOrTheWholeDrawing) {
    struct Case {
        const char* name;
        int pages;
        int on;
        int clearColor;
        std::vector<KeyCode> answer;
        const char* marksAfter;  // the cleared page shows a space
        int numberAfter;
        const char* field;
        bool nameKept;
    };
    const Case cases[] = {
        {"one page asks nothing", 1, 1, 7, {}, " ", 1, "Pg 01,01 ", false},
        {"one page in 0x17", 1, 1, 0x17, {}, " ", 1, "Pg 01,01 ", false},
        {"C offered, Enter", 3, 2, 7, {Key::Enter}, "1 3", 2, "Pg 02,03 ", true},
        {"C typed again", 3, 2, 7, {Key::Backspace, 'C', Key::Enter}, "1 3", 2, "Pg 02,03 ", true},
        {"Esc", 3, 2, 7, {Key::Esc}, "1 3", 2, "Pg 02,03 ", true},
        {"emptied field", 3, 2, 7, {Key::Backspace, Key::Enter}, "1 3", 2, "Pg 02,03 ", true},
        {"another letter", 3, 2, 7, {Key::Backspace, 'x', Key::Enter}, "1 3", 2, "Pg 02,03 ", true},
        {"A", 3, 2, 7, {Key::Backspace, 'A', Key::Enter}, " ", 1, "Pg 01,01 ", false},
        {"a over the C", 3, 2, 7, {Key::Left, 'a', Key::Enter}, " ", 1, "Pg 01,01 ", false},
        {"a typed at once replaces the C", 3, 2, 7, {'a', Key::Enter}, " ", 1, "Pg 01,01 ", false},
        {"x typed at once replaces the C", 3, 2, 7, {'x', Key::Enter}, "1 3", 2, "Pg 02,03 ", true},
        {"A from page 3", 3, 3, 7, {Key::Backspace, 'A', Key::Enter}, " ", 1, "Pg 01,01 ", false},
        {"C in 0x17", 3, 2, 0x17, {Key::Enter}, "1 3", 2, "Pg 02,03 ", true},
        {"A in 0x17", 3, 2, 0x17, {Key::Backspace, 'a', Key::Enter}, " ", 1, "Pg 01,01 ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithPages(c.pages);
        GoToPage(c.on);
        Continue(Script(Key::Down, Key::Down, "drawing"));
        Editor.ClearColor = c.clearColor;
        std::strcpy(Editor.FileName, "SCREEN.BBS");
        std::vector<KeyCode> keys{Key::AltC};
        keys.insert(keys.end(), c.answer.begin(), c.answer.end());
        Continue(keys);
        ExpectClearedPage(c.clearColor);
        EXPECT_EQ(PageMarks(), c.marksAfter);
        EXPECT_EQ(Editor.PageNumber, c.numberAfter);
        EXPECT_EQ(PageField(), c.field);
        EXPECT_STREQ(Editor.FileName, c.nameKept ? "SCREEN.BBS" : "");
        EXPECT_EQ(Editor.ClearColor, c.clearColor);
        EXPECT_EQ(platform::HardwareCursor.StartLine, 6);
        EXPECT_EQ(Editor.InsertMode, 0);
    }
}

TEST_F(ClearScreenKey, OtherPagesKeepTheirPictures) {
    StartWithPages(3);
    GoToPage(2);
    Continue({Key::AltC, Key::Enter, Key::CtrlPgUp});
    EXPECT_EQ(CharAt(0, 0), '1');
    Continue({Key::CtrlPgDn, Key::CtrlPgDn});
    EXPECT_EQ(CharAt(0, 0), '3');
}
