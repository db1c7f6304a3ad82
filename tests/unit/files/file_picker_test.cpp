// The file picker: the directory's files on screen, the keys that move the
// selection, and the name it gives back.
#include <cstdio>

#include "files/file_picker.h"
#include "files_test_support.h"

namespace {

std::string Numbered(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d", i);
    return name;
}

}  // namespace

using FilePickerTest = FilesTest;

TEST_F(FilePickerTest, ScreenLayoutAndWhatIsListed) {
    WriteFile("b.bbs", "B\r\n");
    WriteFile("a.bbs", "A\r\n");
    WriteFile("B.BBS", "b\r\n");
    WriteFile(".hidden", "h\r\n");
    std::filesystem::create_directory("sub");
    std::filesystem::create_symlink("a.bbs", "link");
    std::filesystem::create_symlink("sub", "dirlink");
    RunKeys(Script(Key::AltL));

    EXPECT_EQ(RowText(0), "Use  Arrows, PgUp, PgDn keys to Select - [ENTER] Selects File - [ESC] Aborts    ");
    const std::pair<int, int> row0[] = {{0, 0x1E}, {5, 0x1F}, {24, 0x1E}, {42, 0x1F}, {47, 0x1E}, {65, 0x1F},
                                        {68, 0x1E}, {79, 0x1E}};
    for (auto [column, attribute] : row0) EXPECT_EQ(AttrAt(0, column), attribute) << column;
    const std::string directory = Directory();
    const size_t left = (80 - directory.size()) / 2;
    EXPECT_EQ(RowText(1), std::string(left, ' ') + directory + std::string(80 - left - directory.size(), ' '));
    EXPECT_EQ(AttrAt(1, 0), 0x1F);
    EXPECT_EQ(AttrAt(1, 79), 0x1F);
    EXPECT_EQ(RowText(23), "Load Screen.  Type in filename (d:\\path\\filename.ext) or make selection above   ");
    EXPECT_EQ(AttrAt(23, 0), 0x1E);
    EXPECT_EQ(AttrAt(23, 32), 0x1F);
    EXPECT_EQ(AttrAt(23, 52), 0x1E);

    // Sorted by bytes; no hidden files, directories or links to them.
    EXPECT_EQ(RowText(2, 0, 52), std::string("B.BBS") + std::string(8, ' ') + "a.bbs" + std::string(8, ' ') +
                                     "b.bbs" + std::string(8, ' ') + "link" + std::string(9, ' '));
    EXPECT_EQ(AttrAt(2, 0), 15);
    EXPECT_EQ(AttrAt(2, 5), 0x70);
    EXPECT_EQ(AttrAt(2, 13), 0x70);
    EXPECT_EQ(AttrAt(22, 79), 0x70);
    EXPECT_EQ(RowText(24, 0, 6), "B.BBS ");
    EXPECT_EQ(AttrAt(24, 0), 15);
    EXPECT_EQ(AttrAt(24, 10), 0x0F);

    RunKeys(Script(Key::AltL, Key::Right));
    EXPECT_EQ(AttrAt(2, 0), 0x70);
    EXPECT_EQ(AttrAt(2, 13), 15);
    EXPECT_EQ(RowText(24, 0, 6), "a.bbs ");
}

TEST_F(FilePickerTest, ScreenfulsOf126) {
    struct Case {
        int files;
        std::vector<KeyCode> keys;
        std::string selected;
        int row, column;  // where it stands
    };
    std::vector<KeyCode> twentyDowns(20, Key::Down);
    std::vector<KeyCode> rights(125, Key::Right);
    const auto then = [](std::vector<KeyCode> keys, KeyCode key) {
        keys.push_back(key);
        return keys;
    };
    const Case cases[] = {
        {126, {Key::PgDn}, "F125", 22, 65},
        {126, {Key::PgDn, Key::Right}, "F125", 22, 65},
        {126, {Key::PgDn, Key::Down}, "F125", 22, 65},
        {126, {Key::Up}, "F000", 2, 0},
        {126, {Key::Left}, "F000", 2, 0},
        {126, {Key::PgUp}, "F000", 2, 0},
        {126, {Key::Down, Key::Right}, "F007", 3, 13},
        {126, {Key::PgDn, Key::Up, Key::Left}, "F118", 21, 52},
        {127, {Key::PgDn}, "F126", 2, 0},
        {127, {Key::PgDn, Key::PgDn}, "F126", 2, 0},
        {127, {Key::PgDn, Key::PgUp}, "F125", 22, 65},
        {127, {Key::PgDn, Key::Left}, "F125", 22, 65},
        {127, {Key::PgDn, Key::Up}, "F125", 22, 65},
        {127, then(twentyDowns, Key::Down), "F126", 2, 0},
        {127, then(rights, Key::Right), "F126", 2, 0},
        {127, then(rights, Key::Left), "F124", 22, 52},
    };
    int made = 0;
    for (const Case& c : cases) {
        while (made < c.files) WriteFile(Numbered(made++), "x\r\n");
        std::vector<KeyCode> keys{Key::AltL};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        RunKeys(keys);
        SCOPED_TRACE(testing::Message() << c.files << " files, " << c.keys.size() << " keys, " << c.selected);
        EXPECT_EQ(RowText(24, 0, 5), c.selected + " ");
        EXPECT_EQ(RowText(c.row, c.column, 4), c.selected);
        EXPECT_EQ(AttrAt(c.row, c.column), 15);
        // One highlighted entry only.
        int highlighted = 0;
        for (int r = 2; r <= 22; ++r)
            for (int col = 0; col < 80; ++col) highlighted += AttrAt(r, col) == 15 ? 1 : 0;
        EXPECT_EQ(highlighted, 4);
        if (c.selected == "F126") {
            EXPECT_EQ(RowText(2, 4, 76), std::string(76, ' '));  // the second screenful holds one name
            EXPECT_EQ(RowText(22, 65, 4), "    ");
        } else {
            EXPECT_EQ(RowText(2, 0, 4), "F000");
            EXPECT_EQ(RowText(22, 65, 4), "F125");
        }
    }
}

TEST_F(FilePickerTest, TheNameItGivesBack) {
    WriteFile("a.bbs", "first\r\n");
    WriteFile("b.bbs", "second\r\n");
    WriteFile("qq.bbs", "typed\r\n");
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        const char* fileName;  // afterwards; "" when nothing was loaded
        const char* row0;
    };
    const Case cases[] = {
        {"Enter takes the selected name", Script(Key::AltL, Key::Right, Key::Enter), "b.bbs", "second"},
        {"LF puts it up for editing", Script(Key::AltL, Key::CtrlEnter, Key::Backspace, Key::Backspace,
                                             Key::Backspace, Key::Backspace, Key::Backspace, "qq.bbs", Key::Enter),
         "qq.bbs", "typed "},
        {"LF then Enter", Script(Key::AltL, Key::Right, Key::CtrlEnter, Key::Enter), "b.bbs", "second"},
        {"a typed letter starts the name", Script(Key::AltL, "qq.bbs", Key::Enter), "qq.bbs", "typed "},
        {"Esc in the picker", Script(Key::AltL, Key::Right, Key::Esc), "", "      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunKeys(c.keys);
        EXPECT_STREQ(Editor.FileName, c.fileName);
        EXPECT_EQ(RowText(0, 0, static_cast<int>(std::strlen(c.row0))), c.row0);
    }

    // The field on row 24 with the letter and the cursor after it; the list stays.
    RunKeys(Script(Key::AltL, "x"));
    EXPECT_EQ(RowText(24, 0, 2), "x ");
    EXPECT_EQ(platform::HardwareCursor.Row, 24);
    EXPECT_EQ(platform::HardwareCursor.Column, 1);
    EXPECT_EQ(RowText(2, 0, 5), "a.bbs");
    // Esc in the field gives up: nothing is looked up, nothing loaded.
    headless::ResetRecords();
    RunKeys(Script(Key::AltL, "x", Key::Esc));
    EXPECT_EQ(RowText(23, 0, 14), std::string(14, ' '));
    EXPECT_EQ(headless::BellCount(), 0);
    RunKeys(Script(Key::AltL, "qq.bbs", Key::Esc));
    EXPECT_STREQ(Editor.FileName, "");
    RunKeys(Script(Key::AltL, Key::CtrlEnter, Key::Esc));
    EXPECT_STREQ(Editor.FileName, "");

    // Esc leaves the display exactly as it was.
    RunKeys(Script("Hi"));
    const ScreenImage before = Display();
    RunKeys(Script("Hi", Key::AltL, Key::Down, Key::Esc));
    EXPECT_TRUE(SameImage(before, Display()));
    EXPECT_EQ(Editor.CursorColumn, 2);
    EXPECT_EQ(Editor.ClearColor, 7);
}

TEST_F(FilePickerTest, NothingToListShowsNothing) {
    RunKeys(Script("Hi"));
    const ScreenImage before = Display();
    RunKeys(Script("Hi", Key::AltL, kPastUnsavedMessage));
    EXPECT_TRUE(SameImage(before, Display()));
    EXPECT_EQ(Editor.ClearColor, 7);

    // No memory for the list: the same.
    WriteFile("a.bbs", "x\r\n");
    WriteFile("b.bbs", "x\r\n");
    RunKeysFailingAllocations([](size_t bytes) { return bytes == 2 * sizeof(std::string); }, Script("Hi", Key::AltL, kPastUnsavedMessage));
    platform::AllocationFailureHook = nullptr;
    EXPECT_TRUE(SameImage(before, Display()));
    EXPECT_EQ(Editor.ClearColor, 7);
}

TEST_F(FilePickerTest, NamesThatDoNotFitOrAreNotText) {
    const std::string longName = "a-rather-long-screen-name.bbs";
    const std::string latin1 = "caf\xE9.bbs";        // not UTF-8
    const std::string utf8 = "caf\xC3\xA9s.bbs";     // café: é is 130 in the PC set
    WriteFile(longName, "long\r\n");
    WriteFile(latin1, "latin\r\n");
    WriteFile(utf8, "utf\r\n");
    RunKeys(Script(Key::AltL));
    // The long name needs columns of 39: two a row, each name whole.
    EXPECT_EQ(RowText(2, 0, 30), longName + " ");
    EXPECT_EQ(RowText(2, 40, 10), "caf\x82s.bbs ");  // byte order: C3 before E9
    EXPECT_EQ(RowText(3, 0, 9), "caf\xFE.bbs ");
    EXPECT_EQ(RowText(24, 0, static_cast<int>(longName.size()) + 1), longName + " ");

    RunKeys(Script(Key::AltL, Key::Enter));
    EXPECT_STREQ(Editor.FileName, longName.c_str());
    EXPECT_EQ(RowText(0, 0, 4), "long");
    RunKeys(Script(Key::AltL, Key::Right, Key::Enter));
    EXPECT_EQ(RowText(0, 0, 3), "utf");
    RunKeys(Script(Key::AltL, Key::Right, Key::Right, Key::Enter));
    EXPECT_STREQ(Editor.FileName, latin1.c_str());
    EXPECT_EQ(RowText(0, 0, 5), "latin");

    struct Case {
        std::string name;
        size_t width;
        std::string shown;
    };
    const Case cases[] = {
        {"abcdefghijkl", 12, "abcdefghijkl"},
        {"abcdefghijklm", 12, "abcdefghijk\xAF"},
        {"tab\there", 12, "tab\xFEhere"},
        {"\xE2\x96\x91\xE2\x96\x88", 12, "\xB0\xDB"},  // shading and a full block
        {"\xF0\x9F\x98\x80x", 12, "\xFEx"},            // a character the PC set lacks
        {"\xC3", 12, "\xFE"},                          // cut short
        {"\xED\xA0\x80", 12, "\xFE\xFE\xFE"},          // a surrogate is not text
    };
    for (const Case& c : cases) EXPECT_EQ(DisplayName(c.name, c.width), c.shown) << c.name;
}

// The columns widen for the longest name, as far as the row allows; a name
// longer than a row is cut in the list and shown whole (its end) on row 24.
TEST_F(FilePickerTest, TheColumnsWidenForTheLongestName) {
    struct Case {
        size_t longest;
        int perRow, slotWidth;
    };
    const Case cases[] = {{1, 6, 13}, {12, 6, 13}, {13, 5, 16}, {15, 5, 16}, {16, 4, 20}, {19, 4, 20},
                          {20, 3, 26}, {25, 3, 26}, {26, 2, 40}, {39, 2, 40}, {40, 1, 80}, {255, 1, 80}};
    for (const Case& c : cases) {
        std::string names[] = {"a.bbs", std::string(c.longest, 'n')};
        const PickerLayout layout = LayoutFor(FileListTable{names, 2});
        EXPECT_EQ(layout.PerRow, c.perRow) << c.longest;
        EXPECT_EQ(layout.SlotWidth, c.slotWidth) << c.longest;
    }
    std::string accented[] = {std::string(6, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9" + "xxx"};  // 12 glyphs, 15 bytes
    EXPECT_EQ(LayoutFor(FileListTable{accented, 1}).PerRow, 6) << "glyphs are counted, not bytes";

    const std::string huge = std::string(90, 'h') + ".bbs";
    WriteFile("b.bbs", "b\r\n");
    WriteFile(huge, "huge\r\n");
    RunKeys(Script(Key::AltL));
    EXPECT_EQ(RowText(2, 0, 6), "b.bbs ");
    EXPECT_EQ(RowText(3, 0, 80), std::string(78, 'h') + "\xAF ");
    RunKeys(Script(Key::AltL, Key::Down));
    EXPECT_EQ(RowText(24), "\xAE" + std::string(75, 'h') + ".bbs");
    RunKeys(Script(Key::AltL, Key::Down, Key::Enter));
    EXPECT_EQ(RowText(0, 0, 4), "huge");
    // Put up for editing with Ctrl-J, the whole name stays in the field.
    RunKeys(Script(Key::AltL, Key::Down, Key::CtrlEnter, Key::Enter));
    EXPECT_EQ(RowText(0, 0, 4), "huge");
}

// A name shows as its glyphs in the name fields too, and goes back to the
// system as the same bytes: the picker's field after LF, the save's proposed
// name, and names typed with PC characters beyond ASCII.
TEST_F(FilePickerTest, NamesShowAsTheirGlyphsInTheNameFields) {
    const std::string utf8 = "caf\xC3\xA9.bbs";  // café
    const std::string latin1 = "d\xE9j\xE0.bbs";  // not UTF-8
    const std::string shownUtf8 = "caf\x82.bbs ";
    WriteFile(utf8, "utf\r\n");
    WriteFile(latin1, "latin\r\n");
    const KeyCode eAcute = 130;  // é as the key decoder gives it
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        std::string shown;  // row 24 from column 0 while the field waits
    };
    const Case cases[] = {
        {"the picker's field after LF", Script(Key::AltL, Key::CtrlEnter), shownUtf8},
        {"the picker's field, a name typed", Script(Key::AltL, "caf", eAcute), "caf\x82 "},
        {"the save's proposed name", Script(Key::AltL, Key::Enter, Key::AltS), shownUtf8},
        {"the save's proposed name opened with LF", Script(Key::AltL, Key::Enter, Key::AltS, Key::CtrlEnter),
         shownUtf8},
        {"a name not UTF-8 in the picker's field", Script(Key::AltL, Key::Right, Key::CtrlEnter), "d\xFEj\xFE.bbs "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunKeys(c.keys);
        EXPECT_EQ(RowText(24, 0, static_cast<int>(c.shown.size())), c.shown);
    }

    // The bytes that come back are the name's own.
    RunKeys(Script(Key::AltL, Key::CtrlEnter, Key::Enter));
    EXPECT_EQ(Editor.FileName, utf8);
    EXPECT_EQ(RowText(0, 0, 3), "utf");
    RunKeys(Script(Key::AltL, Key::Right, Key::CtrlEnter, Key::Enter));
    EXPECT_EQ(Editor.FileName, latin1);
    RunKeys(Script(Key::AltL, "caf", eAcute, ".bbs", Key::Enter));
    EXPECT_EQ(Editor.FileName, utf8);
    RunKeys(Script(Key::AltL, Key::Enter, "x", Key::AltS, Key::End, Key::Backspace, Key::Backspace, Key::Backspace,
                   Key::Backspace, "2.bbs", Key::Enter));
    EXPECT_EQ(ReadFile("caf\xC3\xA9" "2.bbs"), PageOf({"@0F@xtf"}));
    RunKeys(Script("new", Key::AltS, "n", eAcute, "e.bbs", Key::Enter));
    EXPECT_EQ(ReadFile("n\xC3\xA9" "e.bbs"), PageOf({"@0F@new"}));
}

// The list comes up with the cursor hidden, the selected name on row 24
// included (the cursor shows again once the selection has moved).
TEST_F(FilePickerTest, TheListComesUpWithTheCursorHidden) {
    WriteFile("a.bbs", "A\r\n");
    WriteFile("b.bbs", "B\r\n");
    RunKeys(Script(Key::AltL));
    EXPECT_EQ(platform::HardwareCursor.StartLine, 32);
    EXPECT_EQ(RowText(24, 0, 6), "a.bbs ");
}
