// The text entry field: keys in, the text and the field's row out.
#include "prompts/entry_field.h"

#include <algorithm>

#include "unit/editing_support.h"

using namespace editing;

namespace {

constexpr int kFieldRow = 24;
constexpr Cell kBackground{'.', 0x1E};  // every cell of the field's row before it opens
constexpr int kTypedColor = 0x0B;

struct FieldCase {
    const char* Name;
    int Start, MaxLength;
    const char* Initial;
    std::vector<KeyCode> Keys;
    const char* Result;  // the buffer afterwards
    const char* Shown;   // the row from the start column afterwards
    bool CallerInsert = false;
};

void OpenField(int start, bool callerInsert) {
    StartEditor();
    FillPattern();
    for (Cell& cell : platform::DisplayMemory.Cells[kFieldRow]) cell = kBackground;
    Editor.TextColor = kTypedColor;
    Editor.InsertMode = callerInsert ? -1 : 0;
    Editor.CursorStartLine = callerInsert ? 0 : 6;
    PlaceCursor(kFieldRow, start);
}

TEST(EditField, KeysInTextOut) {
    const std::string eighty(80, 'z'), text79(79, 'z'), shown79 = text79 + ".";
    const FieldCase cases[] = {
        {"abc Backspace d", 10, 20, "", Script("abc", Key::Backspace, "d", Key::Enter), "abd", "abd."},
        {"abc Left Left Backspace", 10, 20, "", Script("abc", Key::Left, Key::Left, Key::Backspace, Key::Enter), "bc",
         "bc."},
        {"Right after the text does nothing", 10, 20, "", Script("abc", Key::Right, "d", Key::Enter), "abcd", "abcd."},
        {"Right comes back behind the text, no further", 10, 20, "",
         Script("abc", Key::Left, Key::Right, Key::Right, "d", Key::Enter), "abcd", "abcd."},
        {"Left stops at the start column", 10, 20, "", Script("ab", Key::Left, Key::Left, Key::Left, "X", Key::Enter),
         "Xb", "Xb."},
        {"one-character field takes a second key in place of the first", 10, 1, "", Script("xy", Key::Enter), "y",
         "y."},
        {"one-character answer y", 10, 1, "", Script("y", Key::Enter), "y", "y."},
        {"one-character answer, Esc leaves it empty", 10, 1, "", Script("y", Key::Esc), "", "y."},
        {"default Y and Enter", 10, 1, "Y", Script(Key::Enter), "Y", "Y."},
        {"default Y and Esc", 10, 1, "Y", Script(Key::Esc), "Y", "Y."},
        {"a typed key replaces the default", 10, 1, "Y", Script("n", Key::Enter), "n", "n."},
        {"a typed key replaces the default in insert mode", 10, 1, "Y", Script(Key::Ins, "n", Key::Enter), "n", "n."},
        {"a typed key replaces the default after Left", 10, 1, "Y", Script(Key::Left, "n", Key::Enter), "n", "n."},
        {"Esc keeps the initial text", 10, 20, "name.bbs", Script("xx", Key::Esc), "name.bbs", "name.bbsxx."},
        {"Enter with the text rubbed out keeps the old", 10, 20, "old",
         Script(Key::Backspace, Key::Backspace, Key::Backspace, Key::Enter), "old", "...."},
        {"initial text longer than the field is cut", 10, 3, "abcdef", Script(Key::Enter), "abc", "abc."},
        {"keys past the field's width are refused", 10, 3, "", Script("abcdef", Key::Enter), "abc", "abc."},
        {"Backspace in the start column does nothing", 10, 20, "", Script(Key::Backspace, "a", Key::Enter), "a", "a."},
        {"overwrite inside the text keeps its length", 10, 20, "",
         Script("abc", Key::Left, Key::Left, "X", Key::Enter), "aXc", "aXc."},
        {"Del inside the text", 10, 20, "", Script("abc", Key::Left, Key::Left, Key::Del, Key::Enter), "ac", "ac."},
        {"Del after the text removes nothing", 10, 20, "", Script("abc", Key::Del, Key::Enter), "abc", "abc."},
        {"Del in the start column does nothing", 10, 20, "",
         Script("abc", Key::Left, Key::Left, Key::Left, Key::Del, Key::Enter), "abc", "abc."},
        {"Ins inserts inside the text", 10, 20, "", Script("abc", Key::Left, Key::Left, Key::Ins, "X", Key::Enter),
         "aXbc", "aXbc."},
        {"Ins twice is overwrite again", 10, 20, "",
         Script("abc", Key::Left, Key::Left, Key::Ins, Key::Ins, "X", Key::Enter), "aXc", "aXc."},
        {"insert into a full field pushes the last out", 10, 3, "",
         Script("abc", Key::Left, Key::Left, Key::Ins, "X", Key::Enter), "aXb", "aXb."},
        {"insert moves only the field's cells", 10, 5, "",
         Script("abc", Key::Left, Key::Left, Key::Ins, "X", Key::Enter), "aXbc", "aXbc."},
        {"Backspace in insert mode", 10, 20, "", Script("abc", Key::Ins, Key::Left, Key::Backspace, Key::Enter), "ac",
         "ac."},
        {"other keys are ignored", 10, 20, "",
         Script("a", Key::CtrlEnter, Key::F1, Key::Up, Key::PgUp, Key::Tab, "b", Key::Enter), "ab", "ab."},
        {"Home goes to the start column", 10, 20, "", Script("abc", Key::Home, "X", Key::Enter), "Xbc", "Xbc."},
        {"End goes behind the text", 10, 20, "", Script("abc", Key::Home, Key::End, "d", Key::Enter), "abcd",
         "abcd."},
        {"End behind an initial text", 10, 20, "ab", Script(Key::Home, Key::End, "c", Key::Enter), "abc", "abc."},
        {"Esc after editing an initial text keeps it", 10, 20, "ab", Script(Key::Home, "X", Key::Esc), "ab", "Xb."},
        {"the field opens in overwrite mode", 10, 20, "", Script("ab", Key::Left, "X", Key::Enter), "aX", "aX.", true},
        {"a field reaching column 79 ends before it", 75, 10, "", Script("abcdefgh", Key::Enter), "abcd", "abcd."},
        {"insert in a field reaching column 79", 75, 10, "",
         Script("abcd", Key::Left, Key::Left, Key::Left, Key::Left, Key::Ins, "X", Key::Enter), "Xabc", "Xabc."},
        {"a field of 79 from column 0", 0, 79, "", Script(eighty.c_str(), Key::Enter), text79.c_str(), shown79.c_str()},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.Name);
        OpenField(c.Start, c.CallerInsert);
        const ScreenImage before = Snapshot();
        std::string buffer = c.Initial;
        headless::SetKeys(c.Keys);
        const bool entered = EditField(c.MaxLength, buffer);
        EXPECT_EQ(headless::KeysLeft(), 0u);
        EXPECT_EQ(entered, c.Keys.back() == Key::Enter);
        EXPECT_EQ(buffer, c.Result);
        EXPECT_EQ(RowText(kFieldRow, c.Start, static_cast<int>(std::strlen(c.Shown))), c.Shown);
        // Nothing outside the field changed, and the field never reaches column 79.
        const int fieldEnd = std::min(c.Start + c.MaxLength, 79);
        EXPECT_EQ(FirstDifference(before, 0, 23), "");
        EXPECT_EQ(FirstDifference(before, kFieldRow, kFieldRow, 0, c.Start - 1), "");
        EXPECT_EQ(FirstDifference(before, kFieldRow, kFieldRow, fieldEnd, 79), "");
        // The editing cursor is back on the start column; the editor's mode,
        // cursor shape and colour are its own again.
        EXPECT_EQ(Editor.CursorRow, kFieldRow);
        EXPECT_EQ(Editor.CursorColumn, c.Start);
        EXPECT_EQ(Editor.InsertMode, c.CallerInsert ? -1 : 0);
        EXPECT_EQ(Editor.CursorStartLine, c.CallerInsert ? 0 : 6);
        EXPECT_EQ(platform::HardwareCursor.StartLine, c.CallerInsert ? 0 : 6);
        EXPECT_EQ(platform::HardwareCursor.EndLine, 7);
        EXPECT_EQ(platform::HardwareCursor.Row, kFieldRow);
        EXPECT_EQ(Editor.TextColor, kTypedColor);
    }
}

// Texts are UTF-8: they show as PC glyphs, and what was not edited comes
// back byte for byte, even bytes that are not UTF-8 or characters the PC set
// lacks (each shown as the stand-in ■).
TEST(EditField, TextsShowAsTheirGlyphsAndComeBackAsTheirBytes) {
    const KeyCode eAcute = 130;  // é as the key decoder gives it
    const FieldCase cases[] = {
        {"a UTF-8 name shows decoded", 10, 20, "caf\xC3\xA9.bbs", Script(Key::Enter), "caf\xC3\xA9.bbs",
         "caf\x82.bbs."},
        {"bytes that are not UTF-8 come back", 10, 20, "a\xE9" "b", Script(Key::Enter), "a\xE9" "b", "a\xFE" "b."},
        {"a character the PC set lacks comes back", 10, 20, "\xE2\x82\xAC" "1", Script(Key::End, "2", Key::Enter),
         "\xE2\x82\xAC" "12", "\xFE" "12."},
        {"Backspace takes one character's bytes", 10, 20, "\xC3\xA9\xFF" "ab",
         Script(Key::Home, Key::Right, Key::Right, Key::Backspace, Key::Enter), "\xC3\xA9" "ab", "\x82" "ab."},
        {"Del moves the bytes with their cells", 10, 20, "x\xFFyz", Script(Key::Home, Key::Right, Key::Del, Key::Enter),
         "xyz", "xyz."},
        {"insert moves the bytes with their cells", 10, 20, "\xFF" "b",
         Script(Key::Home, Key::Ins, "a", Key::Enter), "a\xFF" "b", "a\xFE" "b."},
        {"overwriting a cell replaces its bytes", 10, 20, "\xFF" "b", Script(Key::Home, "a", Key::Enter), "ab",
         "ab."},
        {"a typed PC character comes back as UTF-8", 10, 20, "", Script("caf", eAcute, Key::Enter),
         "caf\xC3\xA9", "caf\x82."},
        {"a typed PC character in a one-character field", 10, 1, "Y", Script(eAcute, Key::Enter), "\xC3\xA9",
         "\x82."},
        {"a typed box-drawing character, and the glyph of a control code", 10, 20, "",
         Script(201, 205, Key::TypedGlyph + 1, Key::TypedGlyph + 127, Key::Enter), "\xE2\x95\x94\xE2\x95\x90\xE2\x98\xBA\xE2\x8C\x82",
         "\xC9\xCD\x01\x7F."},
        {"no such glyph: ignored", 10, 20, "", Script("a", Key::TypedGlyph + 40, "b", Key::Enter), "ab", "ab."},
        {"glyphs past the field's width are cut whole", 10, 3, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", Script(Key::Enter),
         "\xC3\xA9\xC3\xA9\xC3\xA9", "\x82\x82\x82."},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.Name);
        OpenField(c.Start, false);
        std::string text = c.Initial;
        headless::SetKeys(c.Keys);
        EXPECT_TRUE(EditField(c.MaxLength, text));
        EXPECT_EQ(text, c.Result);
        EXPECT_EQ(RowText(kFieldRow, c.Start, static_cast<int>(std::strlen(c.Shown))), c.Shown);
    }
}

TEST(EditField, InitialTextInTheStartCellsColorTypedTextInTextColor) {
    OpenField(10, false);
    platform::DisplayMemory.Cells[kFieldRow][10] = Cell{' ', 0x4F};
    std::string buffer = "ab";
    headless::SetKeys(Script("c", Key::Enter));
    EditField(10, buffer);
    EXPECT_EQ(buffer, "abc");
    EXPECT_TRUE(Same(CellAt(kFieldRow, 10), Cell{'a', 0x4F}));
    EXPECT_TRUE(Same(CellAt(kFieldRow, 11), Cell{'b', 0x4F}));
    EXPECT_TRUE(Same(CellAt(kFieldRow, 12), Cell{'c', kTypedColor}));
}

// What the field looks like while it waits for a key: the script runs out
// inside it.
void StopInside(int maxLength, std::string& buffer, std::vector<KeyCode> keys) {
    headless::SetKeys(std::move(keys));
    EXPECT_THROW(EditField(maxLength, buffer), headless::ScriptEnded);
}

TEST(EditField, InsInsideTheFieldShowsTheBlockCursorButLeavesTheStatusLine) {
    StartEditor();
    const ScreenImage before = Snapshot();
    PlaceCursor(23, 0);
    std::string buffer;
    StopInside(20, buffer, Script(Key::Ins));
    EXPECT_EQ(platform::HardwareCursor.StartLine, 0);
    EXPECT_EQ(platform::HardwareCursor.EndLine, 7);
    EXPECT_EQ(FirstDifference(before, 24, 24), "");  // "    " stays in the insert field

    StartEditor();
    PlaceCursor(23, 0);
    headless::SetKeys(Script(Key::Ins, "ab", Key::Enter));
    EditField(20, buffer);
    EXPECT_EQ(buffer, "ab");
    EXPECT_EQ(Editor.InsertMode, 0);
    EXPECT_EQ(Editor.CursorStartLine, 6);
    EXPECT_EQ(platform::HardwareCursor.StartLine, 6);
    EXPECT_EQ(FirstDifference(before, 24, 24), "");
}

TEST(EditField, OpensWithTheUnderlineInAnInsertModeEditor) {
    StartEditor();
    Editor.InsertMode = -1;
    Editor.CursorStartLine = 0;
    PlaceCursor(23, 5);
    std::string buffer = "Y";
    StopInside(1, buffer, {});
    EXPECT_EQ(platform::HardwareCursor.StartLine, 6);
    EXPECT_EQ(platform::HardwareCursor.Row, 23);
    EXPECT_EQ(platform::HardwareCursor.Column, 6);  // after the initial text
    EXPECT_EQ(CharAt(23, 5), 'Y');
}

// The field opens under the editing cursor even when the hardware cursor was
// left elsewhere by the caller's drawing.
TEST(EditField, OpensUnderTheEditingCursor) {
    OpenField(30, false);
    platform::HardwareCursor.Row = 2;
    platform::HardwareCursor.Column = 0;
    std::string buffer;
    headless::SetKeys(Script("ab", Key::Enter));
    EditField(5, buffer);
    EXPECT_EQ(buffer, "ab");
    EXPECT_EQ(RowText(kFieldRow, 30, 3), "ab.");
    EXPECT_TRUE(Same(CellAt(2, 0), PatternCell(2, 0)));
}

}  // namespace

// A long field takes the rest of the row and scrolls: the text may be longer
// than the row, the cursor always stands on a shown cell or just after the
// text, and nothing outside the field's columns moves.
TEST(EditField, ALongFieldScrollsToHoldATextLongerThanTheRow) {
    const std::string hundred = std::string(60, 'a') + std::string(40, 'b');  // 100 characters
    struct Case {
        const char* Name;
        int Start, MaxLength;
        std::string Initial;
        std::vector<KeyCode> Keys;
        std::string Result;
        std::string Shown;  // columns Start to 78 while the field waits after the keys (Keys without Enter)
        int CursorColumn;
    };
    const std::string tail69 = hundred.substr(31);
    const Case cases[] = {
        {"an initial text longer than the row shows its end", 10, 4095, hundred, {}, hundred, tail69, 79},
        {"Home shows its start", 10, 4095, hundred, Script(Key::Home), hundred, hundred.substr(0, 69), 10},
        {"Left from the start of the window scrolls one back", 10, 4095, hundred,
         Script(Key::Home, Key::End, Key::Left, Key::Left), hundred, tail69, 77},
        {"Right past the window scrolls one on", 10, 4095, hundred,
         Script(Key::Home) + std::vector<KeyCode>(69, Key::Right), hundred, hundred.substr(1, 69), 78},
        {"typing past the row scrolls", 0, 4095, "", Script(std::string(85, 'x').c_str()), std::string(85, 'x'),
         std::string(79, 'x'), 79},
        {"Backspace at the end scrolls back to fill the row", 10, 4095, hundred,
         Script(Key::Backspace, Key::Backspace), hundred.substr(0, 98), hundred.substr(29, 69), 79},
        {"a text the row holds does not scroll", 10, 4095, "short", Script(Key::Home), "short",
         "short" + std::string(64, '.'), 10},
        {"the capacity is the most it holds", 70, 12, "", Script("abcdefghijklmn"), "abcdefghijkl", "defghijkl", 79},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OpenField(c.Start, false);
        const ScreenImage before = Snapshot();
        std::string text = c.Initial;
        headless::SetKeys(c.Keys);
        EXPECT_THROW(EditLongField(c.MaxLength, text), headless::ScriptEnded);
        EXPECT_EQ(RowText(kFieldRow, c.Start, 79 - c.Start), c.Shown);
        EXPECT_EQ(platform::HardwareCursor.Column, c.CursorColumn);
        EXPECT_EQ(FirstDifference(before, kFieldRow, kFieldRow, 0, c.Start - 1), "");
        EXPECT_EQ(FirstDifference(before, kFieldRow, kFieldRow, 79, 79), "");

        OpenField(c.Start, false);
        text = c.Initial;
        std::vector<KeyCode> keys = c.Keys;
        keys.push_back(Key::Enter);
        headless::SetKeys(keys);
        EXPECT_TRUE(EditLongField(c.MaxLength, text));
        EXPECT_EQ(text, c.Result);
    }
}
