#include <cstring>
#include <functional>
#include <string>

#include "macros/macro_command.h"
#include "macros/macro_table.h"
#include "platform/memory.h"
#include "screen/video.h"
#include "test_support.h"

namespace {

ScreenImage Snapshot() {
    ScreenImage image;
    std::memcpy(&image, &platform::DisplayMemory, sizeof image);
    return image;
}

bool SameScreen(const ScreenImage& a, const ScreenImage& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The list screen as it must look with entry `first` on row 1 and the bar on
// row 1, built here cell by cell from the layout.
ScreenImage ExpectedList(int first) {
    ScreenImage image;
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 80; ++column) {
            uint8_t c = ' ';
            if (row == 0) c = column == 0 ? 0xC9 : column == 79 ? 0xBB : 0xCD;
            else if (row == 23) c = column == 0 ? 0xC8 : column == 79 ? 0xBC : 0xCD;
            else if (column == 0 || column == 79) c = 0xBA;
            image.Cells[row][column] = Cell{c, 0x1F};
        }
    for (int column = 0; column < 80; ++column) image.Cells[24][column] = Cell{' ', 7};
    const std::string title = "\xB5 WildCat Macros \xC6";
    for (size_t i = 0; i < title.size(); ++i) image.Cells[0][30 + i].Character = static_cast<uint8_t>(title[i]);
    for (int row = 1; row <= 22 && first + row - 1 < 44; ++row) {
        const MacroEntry& entry = MacroTable[first + row - 1];
        for (size_t i = 0; entry.Name[i] != '\0'; ++i) image.Cells[row][2 + i].Character = entry.Name[i];
        for (size_t i = 0; entry.Description[i] != '\0'; ++i)
            image.Cells[row][28 + i] = Cell{static_cast<uint8_t>(entry.Description[i]), 0x1E};
    }
    for (int column = 2; column <= 78; ++column) image.Cells[1][column].Attribute = column < 28 ? 0x7F : 0x7E;
    return image;
}

// The macro name shown on a list row (column 2 up to the first blank).
std::string ListName(int row) {
    std::string text = RowText(row, 2, 26);
    return text.substr(0, text.find(' '));
}

// Which list row carries the bar, or 0 when none or more than one does.
int BarRow() {
    int found = 0;
    for (int row = 1; row <= 22; ++row) {
        bool bar = true;
        for (int column = 2; column <= 78; ++column)
            bar = bar && AttrAt(row, column) == (column < 28 ? 0x7F : 0x7E);
        if (bar) found = found == 0 ? row : -1;
    }
    return found < 0 ? 0 : found;
}

std::vector<KeyCode> Repeat(KeyCode key, int times) { return std::vector<KeyCode>(times, key); }

}  // namespace

TEST(MacroList, ShowsTheFramedListWithTheBarOnTheFirstEntry) {
    RunKeys(Script(Key::AltW));
    EXPECT_TRUE(SameScreen(Snapshot(), ExpectedList(0)));
    EXPECT_EQ(platform::HardwareCursor.StartLine, 32);  // cursor hidden while the list is up
    EXPECT_EQ(Editor.ClearColor, 0x1F);
}

// Runs ALT-W on a fresh editor over the keys of the list, with a hook on
// every allocation the command makes; returns when the keys run out.
void RunMacroCommand(const std::vector<KeyCode>& keys, std::function<bool(size_t)> hook) {
    RunKeys({});
    platform::AllocationFailureHook = std::move(hook);
    headless::SetKeys(keys);
    try {
        MacroCommand();
    } catch (const headless::ScriptEnded&) {
    }
    platform::AllocationFailureHook = nullptr;
}

// The list is composed in a work image and shown in one copy; without the
// image it is drawn straight on the display, and must look the same.
TEST(MacroList, SameScreenWithAndWithoutTheWorkImage) {
    const std::vector<std::vector<KeyCode>> scripts = {
        {},
        Script(Key::PgDn),
        Script(Key::PgDn, Key::PgDn),
        Script(Key::PgDn, Key::PgDn, Key::PgUp, Key::Down),
        Script(Key::Down, Key::PgDn, Key::Up, Key::Up),
    };
    for (const auto& script : scripts) {
        int imagesGiven = 0;
        RunMacroCommand(script, [&](size_t bytes) {
            imagesGiven += bytes == sizeof(ScreenImage);
            return false;
        });
        const ScreenImage composed = Snapshot();
        EXPECT_GT(imagesGiven, 0);

        int imagesRefused = 0;
        RunMacroCommand(script, [&](size_t bytes) {
            imagesRefused += bytes == sizeof(ScreenImage);
            return true;
        });
        EXPECT_EQ(imagesRefused, imagesGiven);
        EXPECT_TRUE(SameScreen(Snapshot(), composed)) << "script of " << script.size() << " keys";
        EXPECT_EQ(Editor.ClearColor, 0x1F);  // blanks opened by scrolling are blue either way
    }
    // And with no work image Enter still inserts, and everything comes back.
    RunMacroCommand(Script(Key::PgDn, Key::Enter), [](size_t) { return true; });
    EXPECT_EQ(RowText(0, 0, 7), "@MEMO@ ");
    EXPECT_EQ(Editor.ClearColor, 7);
    EXPECT_EQ(RowText(24, 0, 8), "(01,01) ");
}

TEST(MacroList, DownsMoveTheBarAndScrollAtTheBottom) {
    RunKeys(Script(Key::AltW) + Repeat(Key::Down, 21));
    EXPECT_EQ(BarRow(), 22);
    EXPECT_EQ(ListName(22), "@MEMO@");
    EXPECT_EQ(ListName(1), "@BBS@");
    EXPECT_EQ(AttrAt(21, 2), 0x1F);  // the row left behind is plain again
    EXPECT_EQ(AttrAt(21, 28), 0x1E);

    RunKeys(Script(Key::AltW) + Repeat(Key::Down, 22));
    EXPECT_EQ(BarRow(), 22);
    EXPECT_EQ(ListName(22), "@MLEVEL@");
    EXPECT_EQ(RowText(22, 28, 24), "Users Current Menu Level");
    EXPECT_EQ(ListName(21), "@MEMO@");
    EXPECT_EQ(ListName(1), "@BDATE@");
    // The frame does not move with the list.
    for (int row = 1; row <= 22; ++row) {
        EXPECT_EQ(CharAt(row, 0), 0xBA);
        EXPECT_EQ(CharAt(row, 79), 0xBA);
        EXPECT_EQ(AttrAt(row, 79), 0x1F);
    }
    EXPECT_EQ(RowText(0, 30, 18), "\xB5 WildCat Macros \xC6");
    EXPECT_EQ(RowText(23, 1, 78), std::string(78, '\xCD'));

    // Back up: the bar climbs to row 1, then the entries above scroll in.
    RunKeys(Script(Key::AltW) + Repeat(Key::Down, 23) + Repeat(Key::Up, 21));
    EXPECT_EQ(BarRow(), 1);
    EXPECT_EQ(ListName(1), "@BELL@");
    RunKeys(Script(Key::AltW) + Repeat(Key::Down, 23) + Repeat(Key::Up, 23));
    EXPECT_EQ(BarRow(), 1);
    EXPECT_EQ(ListName(1), "@BBS@");
    EXPECT_EQ(ListName(2), "@BDATE@");
    EXPECT_EQ(ListName(22), "@MEMO@");
    EXPECT_EQ(RowText(1, 28, 15), "Name of the BBS");
    EXPECT_EQ(AttrAt(1, 1), 0x1F);
}

TEST(MacroList, PageDownAndPageUp) {
    RunKeys(Script(Key::AltW, Key::PgDn));
    EXPECT_TRUE(SameScreen(Snapshot(), ExpectedList(21)));
    EXPECT_EQ(ListName(1), "@MEMO@");

    RunKeys(Script(Key::AltW, Key::PgDn, Key::PgDn));
    EXPECT_TRUE(SameScreen(Snapshot(), ExpectedList(42)));
    EXPECT_EQ(ListName(1), "@USER@");
    EXPECT_EQ(ListName(2), "@VER@");
    for (int row = 3; row <= 22; ++row) EXPECT_EQ(RowText(row, 1, 78), std::string(78, ' ')) << row;

    RunKeys(Script(Key::AltW, Key::PgDn, Key::PgDn, Key::PgDn));
    EXPECT_TRUE(SameScreen(Snapshot(), ExpectedList(43)));
    EXPECT_EQ(ListName(1), "@VER@");

    // From "@USER@" on row 1, Down reaches row 2 and goes no further.
    RunKeys(Script(Key::AltW, Key::PgDn, Key::PgDn, Key::Down, Key::Down, Key::Down));
    EXPECT_EQ(BarRow(), 2);
    EXPECT_EQ(ListName(2), "@VER@");

    // PgUp goes back 21 entries, never past the first.
    RunKeys(Script(Key::AltW, Key::PgDn, Key::PgDn, Key::PgUp));
    EXPECT_TRUE(SameScreen(Snapshot(), ExpectedList(21)));
    RunKeys(Script(Key::AltW, Key::Down, Key::Down, Key::PgUp));
    EXPECT_TRUE(SameScreen(Snapshot(), ExpectedList(0)));
}

// Keys that must leave the list exactly as it stands.
TEST(MacroList, KeysThatDoNothing) {
    struct Case {
        const char* what;
        std::vector<KeyCode> before;
        KeyCode key;
    };
    const Case cases[] = {
        {"Up on @BBS@", Script(Key::AltW), Key::Up},
        {"PgUp on @BBS@", Script(Key::AltW), Key::PgUp},
        {"Down on @VER@ alone", Script(Key::AltW, Key::PgDn, Key::PgDn, Key::PgDn), Key::Down},
        {"PgDn on @VER@", Script(Key::AltW, Key::PgDn, Key::PgDn, Key::Down), Key::PgDn},
        {"Down on @VER@ on row 2", Script(Key::AltW, Key::PgDn, Key::PgDn, Key::Down), Key::Down},
        {"a letter", Script(Key::AltW, Key::Down), 'a'},
        {"Home", Script(Key::AltW, Key::Down), Key::Home},
        {"F1", Script(Key::AltW, Key::Down), Key::F1},
        {"Tab", Script(Key::AltW, Key::Down), Key::Tab},
    };
    for (const Case& c : cases) {
        RunKeys(c.before);
        const ScreenImage before = Snapshot();
        std::vector<KeyCode> keys = c.before;
        keys.push_back(c.key);
        RunKeys(keys);
        EXPECT_TRUE(SameScreen(Snapshot(), before)) << c.what;
        // The picker is still waiting for its keys: Enter takes the same entry.
        keys.push_back(Key::Enter);
        RunKeys(c.before + Script(Key::Enter));
        const std::string expected = RowText(0, 0, 10);
        RunKeys(keys);
        EXPECT_EQ(RowText(0, 0, 10), expected) << c.what;
    }
}

TEST(MacroInsert, EnterAtOnceTakesTheFirstMacro) {
    for (KeyCode enter : {Key::Enter, Key::CtrlEnter}) {
        RunKeys(Script(Key::AltW, enter));
        EXPECT_EQ(RowText(0, 0, 6), "@BBS@ ");
        for (int column = 0; column < 5; ++column) EXPECT_EQ(AttrAt(0, column), 15);
        EXPECT_EQ(ImageRowText(*Editor.CurrentPage->Buffer, 0, 0, 5), "@BBS@");
        // The cursor stays on the macro's first character.
        EXPECT_EQ(Editor.CursorRow, 0);
        EXPECT_EQ(Editor.CursorColumn, 0);
        EXPECT_EQ(platform::HardwareCursor.Row, 0);
        EXPECT_EQ(platform::HardwareCursor.Column, 0);
        EXPECT_EQ(platform::HardwareCursor.StartLine, 6);
        EXPECT_EQ(Editor.ClearColor, 7);
        EXPECT_EQ(RowText(24, 0, 8), "(01,01) ");  // the status line is back
    }
}

// The macro must end by column 79 of the cursor row.
TEST(MacroInsert, FitTestAtTheEndOfTheRow) {
    struct Case {
        std::vector<KeyCode> choose;  // keys in the list that reach the macro
        const char* name;
        int column;
        bool fits;
    };
    const std::vector<KeyCode> user = Script(Key::PgDn, Key::PgDn);
    const std::vector<KeyCode> lastCall = Repeat(Key::Down, 13);
    const Case cases[] = {
        {user, "@USER@", 74, true},
        {user, "@USER@", 75, false},
        {user, "@USER@", 79, false},
        {lastCall, "@LASTCALL@", 70, true},
        {lastCall, "@LASTCALL@", 71, false},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        const std::vector<KeyCode> toColumn = Script(Key::Down, Key::Down, Key::End) + Repeat(Key::Left, 79 - c.column);
        RunKeys(toColumn);
        const ScreenImage before = Snapshot();
        RunKeys(toColumn + Script(Key::AltW) + c.choose + Script(Key::Enter));
        if (c.fits) {
            EXPECT_EQ(RowText(2, c.column, static_cast<int>(name.size())), name);
            EXPECT_EQ(ImageRowText(*Editor.CurrentPage->Buffer, 2, c.column, static_cast<int>(name.size())), name);
            EXPECT_EQ(Editor.CursorColumn, c.column);
            continue;
        }
        // The message waits over the blank row 24 of the list for a key.
        EXPECT_EQ(RowText(24, 0, 35), "Insert Macro Would Cause Line Wrap ") << name << " at " << c.column;
        EXPECT_EQ(AttrAt(24, 0), 12);
        EXPECT_EQ(AttrAt(24, 33), 12);
        EXPECT_EQ(AttrAt(24, 34), 7);
        EXPECT_EQ(AttrAt(0, 0), 0x1F);  // the list is still behind it
        RunKeys(toColumn + Script(Key::AltW) + c.choose + Script(Key::Enter, 'x'));
        EXPECT_TRUE(SameScreen(Snapshot(), before)) << name << " at " << c.column;
        EXPECT_EQ(Editor.CursorRow, 2);
        EXPECT_EQ(Editor.CursorColumn, c.column);
    }
}

TEST(MacroInsert, EscLeavesEverythingAsItWas) {
    const std::vector<KeyCode> drawing = Script("Hello", Key::Down, Key::F2, "ab", Key::Ins);
    RunKeys(drawing);
    const ScreenImage before = Snapshot();
    const auto cursor = platform::HardwareCursor;
    RunKeys(drawing + Script(Key::AltW, Key::Down, Key::PgDn, Key::Down, Key::Esc));
    EXPECT_TRUE(SameScreen(Snapshot(), before));  // row 24 included
    EXPECT_EQ(Editor.CursorRow, 1);
    EXPECT_EQ(Editor.CursorColumn, 8);
    EXPECT_EQ(platform::HardwareCursor.Row, cursor.Row);
    EXPECT_EQ(platform::HardwareCursor.Column, cursor.Column);
    EXPECT_EQ(platform::HardwareCursor.StartLine, 0);  // the insert-mode block cursor
    EXPECT_EQ(Editor.ClearColor, 7);
}

TEST(MacroInsert, LandsInTheTextColorOverOrIntoTheRow) {
    struct Case {
        const char* what;
        bool insert;
        int column;
        const char* row;  // row 0 from column 0 afterwards
    };
    const std::string full = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!#$%&()*+,-./:;<=>";
    ASSERT_EQ(full.size(), 80u);
    const Case cases[] = {
        {"overwrite", false, 3, "012@BBS@89abc"},
        {"insert", true, 3, "012@BBS@3456789abc"},
    };
    for (const Case& c : cases) {
        RunKeys(Script(full.c_str(), Key::PgUp) + Repeat(Key::Right, c.column) +
                (c.insert ? Script(Key::Ins) : Script()));
        Editor.TextColor = 0x4E;
        headless::SetKeys({Key::Enter});
        MacroCommand();
        const std::string expected = c.row;
        EXPECT_EQ(RowText(0, 0, static_cast<int>(expected.size())), expected) << c.what;
        for (int column = 0; column < 80; ++column)
            EXPECT_EQ(AttrAt(0, column), column >= 3 && column < 8 ? 0x4E : 15) << c.what << " column " << column;
        if (c.insert) {
            EXPECT_EQ(RowText(0, 75, 5), full.substr(70, 5)) << "the last five cells are pushed out";
        } else {
            EXPECT_EQ(RowText(0, 8), full.substr(8));
        }
        EXPECT_EQ(RowText(1), std::string(80, ' '));  // nothing spills to the next row
        EXPECT_TRUE(std::memcmp(Editor.CurrentPage->Buffer, &platform::DisplayMemory, sizeof(ScreenImage)) == 0);
    }

    // In insert mode at the very end of the row the macro just fits.
    RunKeys(Script(full.c_str(), Key::PgUp, Key::End) + Repeat(Key::Left, 4) + Script(Key::Ins, Key::AltW, Key::Enter));
    EXPECT_EQ(RowText(0), full.substr(0, 75) + "@BBS@");
}

TEST(MacroInsert, EveryAltWStartsAgainAtTheTop) {
    RunKeys(Script(Key::AltW, Key::PgDn, Key::Down, Key::Esc, Key::AltW));
    EXPECT_TRUE(SameScreen(Snapshot(), ExpectedList(0)));
}

TEST(MacroInsert, ChosenAfterScrollingAndPaging) {
    struct Case {
        std::vector<KeyCode> keys;
        const char* name;
    };
    const Case cases[] = {
        {Repeat(Key::Down, 22), "@MLEVEL@"},
        {Script(Key::PgDn), "@MEMO@"},
        {Script(Key::PgDn, Key::Down, Key::Up, Key::Up), "@MEMO2@"},
        {Script(Key::PgDn, Key::PgDn, Key::PgDn), "@VER@"},
        {Repeat(Key::Down, 30) + Repeat(Key::Up, 30), "@BBS@"},
    };
    for (const Case& c : cases) {
        RunKeys(Script(Key::AltW) + c.keys + Script(Key::Enter));
        const std::string name = c.name;
        EXPECT_EQ(RowText(0, 0, static_cast<int>(name.size()) + 1), name + " ");
    }
}

// The records the list relies on: ascending by character codes, each name a
// whole @-macro, every field zero-padded to its end.
TEST(MacroTable, RecordsInOrderAndPadded) {
    for (int i = 0; i < kMacroCount; ++i) {
        const MacroEntry& entry = MacroTable[i];
        const std::string name(entry.Name), description(entry.Description);
        EXPECT_GE(name.size(), 5u) << i;
        EXPECT_LE(name.size(), 10u) << i;
        EXPECT_EQ(name.front(), '@') << i;
        EXPECT_EQ(name.back(), '@') << i;
        EXPECT_EQ(name.find('@', 1), name.size() - 1) << i;
        EXPECT_GE(description.size(), 11u) << i;
        EXPECT_LE(description.size(), 49u) << i;
        for (size_t b = name.size(); b < sizeof entry.Name; ++b) EXPECT_EQ(entry.Name[b], '\0') << i;
        for (size_t b = description.size(); b < sizeof entry.Description; ++b)
            EXPECT_EQ(entry.Description[b], '\0') << i;
        if (i > 0) {
            EXPECT_LT(std::strcmp(MacroTable[i - 1].Name, entry.Name), 0) << i;
        }
    }
    EXPECT_STREQ(MacroTable[19].Name, "@MEMO1@");
    EXPECT_STREQ(MacroTable[21].Name, "@MEMO@");
    EXPECT_STREQ(MacroTable[25].Description, "Makes Screen Unstoppable in current display file.");
}
