#include "page_test_support.h"

using PageMenu = PagesTest;

namespace {

// The display as the menu draws it over `under`.
ScreenImage MenuOver(const ScreenImage& under) {
    ScreenImage image = under;
    auto put = [&](int row, int column, int character, int attribute) {
        image.Cells[row][column] = Cell{static_cast<uint8_t>(character), static_cast<uint8_t>(attribute)};
    };
    for (int row = 5; row <= 14; ++row)
        for (int column = 29; column <= 56; ++column) {
            int character = ' ';
            const bool edgeRow = row == 5 || row == 14;
            if (column == 29) character = row == 5 ? 0xD5 : row == 14 ? 0xD4 : 0xB3;
            else if (column == 56) character = row == 5 ? 0xB8 : row == 14 ? 0xBE : 0xB3;
            else if (edgeRow) character = 0xCD;
            put(row, column, character, 0x1F);
        }
    const std::string title = "\xB5 Page Commands \xC6";
    for (size_t i = 0; i < title.size(); ++i) put(5, 35 + static_cast<int>(i), static_cast<uint8_t>(title[i]), 0x1F);
    const char* labels[] = {"A - ", "D - ", "N - ", "P - ", "", "ESC"};
    const char* texts[] = {"Add New Page", "Delete Current Page", "Get Next Page", "Get Previous Page", "", "Aborts"};
    for (int i = 0; i < 6; ++i) {
        for (int k = 0; labels[i][k] != '\0'; ++k) put(7 + i, 31 + k, labels[i][k], 0x1E);
        for (int k = 0; texts[i][k] != '\0'; ++k) put(7 + i, 36 + k, texts[i][k], 0x1F);
    }
    return image;
}

void ExpectDisplay(const ScreenImage& expected) {
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column) {
            const Cell& want = expected.Cells[row][column];
            ASSERT_EQ(CharAt(row, column), want.Character) << row << "," << column;
            ASSERT_EQ(AttrAt(row, column), want.Attribute) << row << "," << column;
        }
}

}  // namespace

TEST_F(PageMenu, IsDrawnCellForCellOverThePage) {
    StartWithPages(2);
    Continue(Script(Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down,
                    "                                  The quick brown fox jumps"));
    const ScreenImage under = DisplayCopy();
    Continue({Key::AltE});  // the menu waits for its key
    ExpectDisplay(MenuOver(under));
    EXPECT_EQ(platform::HardwareCursor.StartLine, 32);  // hidden
    EXPECT_TRUE(std::memcmp(Editor.CurrentPage->Buffer, &under, sizeof under) == 0);  // the page was saved
}

TEST_F(PageMenu, EscPutsTheDisplayBackExactly) {
    StartWithPages(2);
    Continue(Script(Key::Ins, Key::Down, "drawn", Key::Down));
    const ScreenImage before = DisplayCopy();
    Continue({Key::AltE, Key::Esc});
    EXPECT_TRUE(DisplayEquals(before));
    EXPECT_EQ(Editor.PageNumber, 2);
    EXPECT_EQ(Editor.PageCount, 2);
    EXPECT_EQ(platform::HardwareCursor.StartLine, 0);  // the insert-mode block cursor is back
    EXPECT_EQ(platform::HardwareCursor.EndLine, 7);
    EXPECT_EQ(platform::HardwareCursor.Row, Editor.CursorRow);
    EXPECT_EQ(platform::HardwareCursor.Column, Editor.CursorColumn);
}

TEST_F(PageMenu, IgnoresKeysOutsideItsTable) {
    const std::vector<KeyCode> ignored{Key::Up,   Key::Down,  Key::F1,  Key::AltA,      Key::AltE, Key::CtrlPgDn,
                                       Key::CtrlPgUp, Key::Home, Key::Del, Key::Enter, Key::Space, Key::Tab,
                                       Key::Backspace, 'x', 'Z', 'e', '1', '-', 1, 200, 255};
    // The script ends with the menu still waiting.
    StartWithPages(2);
    const ScreenImage under = DisplayCopy();
    std::vector<KeyCode> keys{Key::AltE};
    keys.insert(keys.end(), ignored.begin(), ignored.end());
    Continue(keys);
    EXPECT_EQ(headless::KeysLeft(), 0u);
    ExpectDisplay(MenuOver(under));
    EXPECT_EQ(Editor.PageCount, 2);
    EXPECT_EQ(Editor.PageNumber, 2);

    // A letter of the table after them still acts.
    StartWithPages(2);
    keys.push_back('A');
    Continue(keys);
    EXPECT_EQ(Editor.PageCount, 3);
    EXPECT_EQ(Editor.PageNumber, 3);
    EXPECT_EQ(PageMarks(), "12 ");
    EXPECT_EQ(platform::HardwareCursor.StartLine, 6);
}
