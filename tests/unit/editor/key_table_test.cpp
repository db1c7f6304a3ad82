// The key table's own rules: a key has one row at most, every listed row
// shows on the help screen, the help's layout follows its rows, and a row
// that undo sees as changing the page shown changes nothing else.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editor/key_table.h"
#include "editor/quick_help.h"
#include "help/help_screen.h"
#include "screen/palette.h"
#include "unit/editing_support.h"

using namespace editing;

namespace {

int RowsOf(KeyCode key) {
    int rows = 0;
    for (const KeyCommand& command : KeyTable()) rows += command.Covers(key) ? 1 : 0;
    return rows;
}

// The help screen up, waiting for a key.
void ShowHelp() {
    StartEditor();
    headless::SetKeys({});
    try {
        QuickHelp();
    } catch (const headless::ScriptEnded&) {
    }
}

bool TextAt(int row, int column, const char* text, int attribute) {
    for (int i = 0; text[i] != '\0'; ++i)
        if (column + i >= 80 || CharAt(row, column + i) != static_cast<uint8_t>(text[i]) ||
            AttrAt(row, column + i) != attribute)
            return false;
    return true;
}

// Where the line's key name and, blanks after it on the same row and inside
// the same half of the screen, its text stand; -1 when nowhere.
int RowShowing(const HelpLine& line) {
    for (int row = 0; row < 25; ++row)
        for (int half : {0, 40}) {
            if (!TextAt(row, half, line.KeyName, Palette::HelpKey)) continue;
            int column = half + static_cast<int>(std::strlen(line.KeyName));
            while (column < half + 40 && CharAt(row, column) == ' ') ++column;
            if (TextAt(row, column, line.Text, Palette::HelpText) &&
                column + static_cast<int>(std::strlen(line.Text)) <= half + 40)
                return row;
        }
    return -1;
}

}  // namespace

TEST(KeyTable, NoKeyHasTwoRows) {
    for (KeyCode key = 0; key <= Key::Mouse; ++key) ASSERT_LE(RowsOf(key), 1) << "key " << key;
    for (KeyCode key : {Key::Mouse, Key::CtrlZ, Key::CtrlY, KeyCode{' '}, KeyCode{'~'}, Key::F10, Key::AltF10})
        EXPECT_EQ(RowsOf(key), 1) << "key " << key;
    EXPECT_EQ(CommandOfKey(127), nullptr);  // not a key of the main loop
    for (const KeyCommand& command : KeyTable()) EXPECT_LE(command.Keys.First, command.Keys.Last);
}

TEST(KeyTable, EveryListedRowShowsOnTheHelpScreen) {
    ShowHelp();
    int listed = 0;
    for (const KeyCommand& command : KeyTable()) {
        if (command.Help.Group == HelpGroup::None) continue;
        ++listed;
        SCOPED_TRACE(command.Help.KeyName);
        const int row = RowShowing(command.Help);
        ASSERT_GE(row, 0) << "not on the help screen";
        // The commands stand between "Commands:" and the movement keys, the
        // keys between them and the prompt.
        if (command.Help.Group == HelpGroup::Commands) EXPECT_TRUE(row >= 6 && row < 20) << row;
        else EXPECT_TRUE(row >= 20 && row < 24) << row;
    }
    EXPECT_EQ(listed, 33);
}

TEST(KeyTable, TheHelpLayoutFollowsItsRows) {
    const auto command = [](const char* name) { return HelpLine{HelpGroup::Commands, name, "text"}; };
    const auto key = [](const char* name) { return HelpLine{HelpGroup::Keys, name, "text"}; };
    std::vector<HelpLine> fourteenCommands(14, command("ALT-A"));
    for (int i = 0; i < 8; ++i) fourteenCommands.push_back(key("PgUp"));
    std::vector<HelpLine> rightLonger(14, command("ALT-A"));
    rightLonger.push_back(command("CTRL-Z"));
    for (int i = 0; i < 7; ++i) rightLonger.push_back(key("PgUp"));
    struct Case {
        const char* Name;
        std::vector<HelpLine> Lines;
        size_t Placed;
        std::vector<PlacedLine> Expected;  // some of the places (Line, Row, KeyColumn, TextColumn)
    } cases[] = {
        {"nothing to list", {}, 0, {}},
        {"a line of no group is not drawn", {HelpLine{}, command("ALT-A")}, 1, {{1, 6, 0, 6}}},
        {"the fourteenth command opens the right column", fourteenCommands, 22,
         {{12, 18, 0, 6}, {13, 6, 40, 46}, {14, 20, 0, 5}}},
        {"without keys the commands run down to row 23", std::vector<HelpLine>(19, command("ALT-A")), 19,
         {{17, 23, 0, 6}, {18, 6, 40, 46}}},
        {"a longer name moves every command's text", {command("ALT-A"), command("CTRL-Z")}, 2,
         {{0, 6, 0, 7}, {1, 7, 0, 7}}},
        {"each column of commands aligns on its own longest name", rightLonger, 22,
         {{0, 6, 0, 6}, {12, 18, 0, 6}, {13, 6, 40, 47}, {14, 7, 40, 47}}},
        {"a key's text is one blank after its own name", {key("PgUp"), key("ALT F1-F10"), key("HOME")}, 3,
         {{0, 22, 0, 5}, {1, 23, 0, 11}, {2, 22, 40, 45}}},
    };
    // Twenty-seven commands and eight keys: the commands have rows 6-18 of
    // two columns, so the last one has no place and the keys keep theirs.
    std::vector<HelpLine> full(27, command("ALT-A"));
    for (int i = 0; i < 8; ++i) full.push_back(key("PgUp"));
    // Ten keys take rows 19-23: the commands lose a row.
    std::vector<HelpLine> moreKeys(13, command("ALT-A"));
    for (int i = 0; i < 10; ++i) moreKeys.push_back(key("PgUp"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<PlacedLine> placed = LayOutHelp(c.Lines);
        ASSERT_EQ(placed.size(), c.Placed);
        for (const PlacedLine& want : c.Expected) {
            const auto found = std::find_if(placed.begin(), placed.end(), [&](const PlacedLine& p) { return p.Line == want.Line; });
            ASSERT_NE(found, placed.end()) << "line " << want.Line;
            EXPECT_EQ(found->Row, want.Row) << "line " << want.Line;
            EXPECT_EQ(found->KeyColumn, want.KeyColumn) << "line " << want.Line;
            EXPECT_EQ(found->TextColumn, want.TextColumn) << "line " << want.Line;
        }
    }
    const std::vector<PlacedLine> fullPlaces = LayOutHelp(full);
    ASSERT_EQ(fullPlaces.size(), 34u);
    for (const PlacedLine& p : fullPlaces) EXPECT_NE(p.Line, 26u) << "the 27th command is drawn";
    EXPECT_EQ(fullPlaces.back().Row, 23);
    const std::vector<PlacedLine> morePlaces = LayOutHelp(moreKeys);
    ASSERT_EQ(morePlaces.size(), 23u);
    EXPECT_EQ(morePlaces[12].Row, 6);        // 12 rows a column: the 13th command heads the right column
    EXPECT_EQ(morePlaces[12].KeyColumn, 40);
    EXPECT_EQ(morePlaces[13].Row, 19);       // the first key
}

// The keys of typing, moving and drawing on the page change the page shown
// at most: they leave every other page and the page list alone.
TEST(KeyTable, RowsOfTheShownPageChangeNoOtherPage) {
    const auto onThePage = [](KeyCode key) {
        if ((key >= 32 && key <= 126) || (key >= Key::F1 && key <= Key::F10) || (key >= Key::AltF1 && key <= Key::AltF10))
            return true;
        for (const KeyCode k : {Key::Backspace, Key::Enter, Key::CtrlEnter, Key::Up, Key::Down, Key::Left, Key::Right,
                                Key::Ins, Key::Del, Key::Tab, Key::ShiftTab, Key::Esc, Key::PgUp, Key::PgDn, Key::Home,
                                Key::End, Key::CtrlEnd, Key::AltI, Key::AltY, Key::AltU, Key::AltF, Key::AltM, Key::AltR,
                                Key::AltV})
            if (key == k) return true;
        return false;
    };
    for (const KeyCommand& command : KeyTable()) {
        if (!onThePage(command.Keys.First)) continue;
        for (KeyCode key : {command.Keys.First, command.Keys.Last}) {
            SCOPED_TRACE("key " + std::to_string(key));
            RunKeys(Script("page one", Key::AltE, "a", "page two", Key::CtrlPgUp, Key::Down));
            ASSERT_EQ(Editor.PageCount, 2);
            ASSERT_EQ(Editor.CurrentPage, &Editor.FirstPage);
            ScreenPage* second = Editor.FirstPage.Next;
            const ScreenImage before = *second->Buffer;
            // A command that asks for more (ALT-R's points, ALT-F's
            // character) is looked at where it waits.
            headless::SetKeys({});
            try {
                Press({key});
            } catch (const headless::ScriptEnded&) {
            }
            EXPECT_EQ(Editor.PageCount, 2);
            EXPECT_EQ(Editor.CurrentPage, &Editor.FirstPage);
            EXPECT_EQ(Editor.FirstPage.Next, second);
            EXPECT_EQ(std::memcmp(&before, second->Buffer, sizeof before), 0);
        }
    }
}
