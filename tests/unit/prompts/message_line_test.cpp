// Messages and yes/no questions on rows 23-24.
#include "prompts/message_line.h"

#include <functional>

#include "unit/editing_support.h"

using namespace editing;

namespace {

struct MessageCase {
    const char* Name;
    std::function<void()> Show;
    std::vector<KeyCode> Keys;
    size_t KeysLeft;
    int Bells;
};

std::string answer;

TEST(MessageLine, RowsComeBackExactlyAsTheyWere) {
    const MessageCase cases[] = {
        {"ShowMessage waiting, with a beep", [] { ShowMessage(12, "File Not Found", true, true); }, {'q', 'r'}, 1, 1},
        {"ShowMessage without waiting", [] { ShowMessage(14, "Saving", false, false); }, {'q'}, 1, 0},
        {"ShowTwoLineMessage",
         [] { ShowTwoLineMessage(12, "Unable To Open File", 15, "Press Any Key to Continue", true, true); },
         {Key::Esc},
         0,
         1},
        {"ShowTwoLineMessage without waiting", [] { ShowTwoLineMessage(12, "a", 15, "b", false, true); }, {}, 0, 1},
        {"AskYesNo", [] { AskYesNo(14, "Overwrite Existing File (Y/N)? ", true, answer); }, Script("y", Key::Enter), 0, 1},
        {"AskYesNo, Esc", [] { AskYesNo(15, "Exit (Y/N)? ", false, answer); }, Script("y", Key::Esc), 0, 0},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        StartEditor();
        FillPattern();
        DrawStatusLine();
        Editor.ClearColor = 0x30;
        Editor.TextColor = 0x0A;
        PlaceCursor(5, 6);
        answer.clear();
        const ScreenImage before = Snapshot();
        headless::ResetRecords();
        headless::SetKeys(c.Keys);
        c.Show();
        EXPECT_EQ(FirstDifference(before), "");
        EXPECT_EQ(headless::KeysLeft(), c.KeysLeft);
        EXPECT_EQ(headless::BellCount(), c.Bells);
        EXPECT_EQ(Editor.CursorRow, 5);
        EXPECT_EQ(Editor.CursorColumn, 6);
        EXPECT_EQ(platform::HardwareCursor.Row, 5);
        EXPECT_EQ(platform::HardwareCursor.Column, 6);
        EXPECT_EQ(Editor.ClearColor, 0x30);
        EXPECT_EQ(Editor.TextColor, 0x0A);
    }
}

TEST(MessageLine, AskYesNoGivesTheReply) {
    struct Case {
        const char* Default;
        std::vector<KeyCode> Keys;
        const char* Reply;
    } cases[] = {
        {"", Script("y", Key::Enter), "y"}, {"", Script("y", Key::Esc), ""}, {"", Script(Key::Enter), ""},
        {"Y", Script(Key::Enter), "Y"},     {"Y", Script(Key::Esc), "Y"},    {"Y", Script(Key::Backspace, "n", Key::Enter), "n"},
        {"Y", Script("n", Key::Enter), "n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Default) + " then " + std::to_string(c.Keys.front()));
        StartEditor();
        std::string reply = c.Default;
        headless::SetKeys(c.Keys);
        AskYesNo(14, "Delete (Y/N)? ", false, reply);
        EXPECT_EQ(reply, c.Reply);
    }
}

// What the message line shows while it waits for its key.
struct ShownRow {
    int Row;
    const char* Text;
    int Attribute;
};

TEST(MessageLine, WhileWaitingTheTextStandsOnBlankedRows) {
    struct Case {
        const char* Name;
        std::function<void()> Show;
        std::vector<ShownRow> Rows;
        int CursorRow, CursorColumn;  // the hardware cursor while waiting
    } cases[] = {
        {"ShowMessage", [] { ShowMessage(12, "File Not Found", true, true); }, {{23, "File Not Found", 12}}, 23, 13},
        {"ShowTwoLineMessage",
         [] { ShowTwoLineMessage(12, "Unable To Open File", 15, "Press Any Key to Continue", true, false); },
         {{23, "Unable To Open File", 12}, {24, "Press Any Key to Continue", 15}},
         24,
         24},
        {"AskYesNo with a default",
         [] {
             answer = std::string(1, 'Y');  // (not a literal: GCC 12 warns wrongly on that in Release)
             AskYesNo(14, "Sure? ", true, answer);
         },
         {{23, "Sure? Y", 14}},
         23,
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        StartEditor();
        FillPattern();
        Editor.ClearColor = 0x30;
        PlaceCursor(5, 6);
        const ScreenImage before = Snapshot();
        headless::SetKeys({});
        EXPECT_THROW(c.Show(), headless::ScriptEnded);
        for (const ShownRow& shown : c.Rows) {
            const int length = static_cast<int>(std::strlen(shown.Text));
            EXPECT_EQ(RowText(shown.Row, 0, length), shown.Text);
            EXPECT_EQ(AttrAt(shown.Row, 0), shown.Attribute);
            for (int column = length; column < 80; ++column)
                ASSERT_TRUE(Same(CellAt(shown.Row, column), Cell{' ', 0x30})) << shown.Row << "," << column;
        }
        EXPECT_EQ(FirstDifference(before, 0, 22), "");
        EXPECT_EQ(platform::HardwareCursor.Row, c.CursorRow);
        EXPECT_EQ(platform::HardwareCursor.Column, c.CursorColumn);
    }
}

}  // namespace
