#include "core/cursor.h"

#include "unit/editing_support.h"

using namespace editing;

namespace {

struct MoveCase {
    const char* Name;
    std::vector<KeyCode> Keys;
    int Row, Column;  // the editing cursor afterwards
};

// Left and Right (and typing) run round one ring of 24 x 80 positions; Up and
// Down round each column's ring of 24 rows. Row 24 is never reached.
TEST(Typing, CursorKeysAndTheirRings) {
    const MoveCase cases[] = {
        {"Right at (23,79) goes to (0,0)", {Key::PgDn, Key::Right}, 0, 0},
        {"typing at (23,79) goes to (0,0)", {Key::PgDn, 'x'}, 0, 0},
        {"Left at (0,0) goes to (23,79)", {Key::Left}, 23, 79},
        {"Right at the row's end goes to the next row", {Key::End, Key::Right}, 1, 0},
        {"Left at the row's start goes to the row above", {Key::Down, Key::Left}, 0, 79},
        {"typing at the row's end goes on in the next row", {Key::End, 'x'}, 1, 0},
        {"Up on row 0 goes to row 23, same column", {Key::Right, Key::Right, Key::Up}, 23, 2},
        {"Down on row 23 goes to row 0, same column", {Key::PgDn, Key::Down}, 0, 79},
        {"Home", {Key::Down, Key::Right, Key::Right, Key::Home}, 1, 0},
        {"End", {Key::Down, Key::End}, 1, 79},
        {"PgUp", {Key::Down, Key::Right, Key::PgUp}, 0, 0},
        {"PgDn", {Key::PgDn}, 23, 79},
        {"Enter goes to column 0 of the next row", {Key::Right, Key::Right, Key::Enter}, 1, 0},
        {"Ctrl-Enter as Enter", {Key::Right, Key::CtrlEnter}, 1, 0},
        {"Enter on row 23 goes to (0,0)", {Key::PgDn, Key::Enter}, 0, 0},
        {"Backspace in column 0 stays", {Key::Down, Key::Backspace}, 1, 0},
        {"Backspace elsewhere moves left", {Key::Right, Key::Right, Key::Backspace}, 0, 1},
        {"Del and Ctrl-End stay", {Key::Right, Key::Del, Key::CtrlEnd}, 0, 1},
        {"ALT-I and ALT-Y stay", {Key::Down, Key::Right, Key::AltI, Key::AltY}, 1, 1},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RunKeys(c.Keys);
        EXPECT_EQ(Editor.CursorRow, c.Row);
        EXPECT_EQ(Editor.CursorColumn, c.Column);
        EXPECT_EQ(platform::HardwareCursor.Row, c.Row);
        EXPECT_EQ(platform::HardwareCursor.Column, c.Column);
    }
}

// Where a stretch of cells comes from after an edit.
enum class From { Old, Typed, Blank };
struct Span {
    int First, Last;  // columns (or rows) of the stretch
    From Kind;
    int Shift = 0;  // Old: the cells come from this many columns (rows) further on
};

constexpr int kTextColor = 0x0E;
constexpr int kClearColor = 0x70;

Cell Expected(const Span& span, int row, int column, bool spansAreRows) {
    switch (span.Kind) {
        case From::Typed: return Cell{'x', kTextColor};
        case From::Blank: return Cell{' ', kClearColor};
        default: return spansAreRows ? PatternCell(row + span.Shift, column) : PatternCell(row, column + span.Shift);
    }
}

struct EditCase {
    const char* Name;
    int Row, Column;
    bool Insert;
    std::vector<KeyCode> Keys;
    int EndRow, EndColumn;
    std::vector<Span> Spans;  // over the columns of the cursor row, or over rows
};

// Starts the editor over a patterned display (row 24 included) with the
// cursor, mode and colours of a case.
void Prepare(const EditCase& c) {
    StartEditor();
    FillPattern();
    Editor.TextColor = kTextColor;
    Editor.ClearColor = kClearColor;
    Editor.InsertMode = c.Insert ? -1 : 0;
    PlaceCursor(c.Row, c.Column);
}

// Checks the spans; every cell they do not cover is as before, and on row
// 24 only the position field (columns 0-7) was redrawn.
void Check(const EditCase& c, const ScreenImage& before, bool spansAreRows) {
    int covered = 0;
    for (const Span& span : c.Spans) {
        covered += span.Last - span.First + 1;
        for (int i = span.First; i <= span.Last; ++i)
            for (int other = 0; other < (spansAreRows ? 80 : 1); ++other) {
                const int row = spansAreRows ? i : c.Row;
                const int column = spansAreRows ? other : i;
                ASSERT_TRUE(Same(CellAt(row, column), Expected(span, row, column, spansAreRows)))
                    << "(" << row << "," << column << ") is " << Describe(CellAt(row, column));
            }
    }
    EXPECT_EQ(covered, spansAreRows ? 24 : 80);
    for (int row = 0; row < 24; ++row)
        if (!spansAreRows && row != c.Row) {
            ASSERT_EQ(FirstDifference(before, row, row), "");
        }
    EXPECT_EQ(FirstDifference(before, 24, 24, 8, 79), "");
    EXPECT_EQ(Editor.CursorRow, c.EndRow);
    EXPECT_EQ(Editor.CursorColumn, c.EndColumn);
    EXPECT_EQ(platform::HardwareCursor.Row, c.EndRow);
    EXPECT_EQ(platform::HardwareCursor.Column, c.EndColumn);
    EXPECT_EQ(Editor.InsertMode, c.Insert ? -1 : 0);
    EXPECT_EQ(Editor.TextColor, kTextColor);
    EXPECT_EQ(platform::HardwareCursor.StartLine, Editor.CursorStartLine);
}

TEST(Typing, TypingDeletingAndClearingWithinARow) {
    using enum From;
    const EditCase cases[] = {
        {"overwrite in column 10", 5, 10, false, {'x'}, 5, 11, {{0, 9, Old}, {10, 10, Typed}, {11, 79, Old}}},
        {"insert in column 10 loses column 79", 5, 10, true, {'x'}, 5, 11, {{0, 9, Old}, {10, 10, Typed}, {11, 79, Old, -1}}},
        {"insert in column 0", 5, 0, true, {'x'}, 5, 1, {{0, 0, Typed}, {1, 79, Old, -1}}},
        {"insert in column 79 shifts nothing", 5, 79, true, {'x'}, 6, 0, {{0, 78, Old}, {79, 79, Typed}}},
        {"typing at (23,79)", 23, 79, false, {'x'}, 0, 0, {{0, 78, Old}, {79, 79, Typed}}},
        {"Del closes up with the colours", 5, 10, false, {Key::Del}, 5, 10, {{0, 9, Old}, {10, 78, Old, 1}, {79, 79, Blank}}},
        {"Del in column 0", 5, 0, false, {Key::Del}, 5, 0, {{0, 78, Old, 1}, {79, 79, Blank}}},
        {"Del in insert mode deletes the same", 5, 10, true, {Key::Del}, 5, 10, {{0, 9, Old}, {10, 78, Old, 1}, {79, 79, Blank}}},
        {"Del in column 79 blanks only it", 5, 79, false, {Key::Del}, 5, 79, {{0, 78, Old}, {79, 79, Blank}}},
        {"Del at (23,79) blanks only it", 23, 79, false, {Key::Del}, 23, 79, {{0, 78, Old}, {79, 79, Blank}}},
        {"Backspace in column 5", 5, 5, false, {Key::Backspace}, 5, 4, {{0, 3, Old}, {4, 78, Old, 1}, {79, 79, Blank}}},
        {"Backspace in column 79", 5, 79, false, {Key::Backspace}, 5, 78, {{0, 77, Old}, {78, 78, Old, 1}, {79, 79, Blank}}},
        {"Backspace in column 0 does nothing", 5, 0, false, {Key::Backspace}, 5, 0, {{0, 79, Old}}},
        {"Ctrl-End blanks in ClearColor", 5, 10, false, {Key::CtrlEnd}, 5, 10, {{0, 9, Old}, {10, 79, Blank}}},
        {"Ctrl-End in column 0", 5, 0, false, {Key::CtrlEnd}, 5, 0, {{0, 79, Blank}}},
        {"Ctrl-End in column 79", 23, 79, true, {Key::CtrlEnd}, 23, 79, {{0, 78, Old}, {79, 79, Blank}}},
        {"Ctrl-K, for terminals without Ctrl-End", 5, 10, false, {Key::CtrlK}, 5, 10, {{0, 9, Old}, {10, 79, Blank}}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Prepare(c);
        const ScreenImage before = Snapshot();
        Press(c.Keys);
        Check(c, before, false);
    }
}

// ALT-I and ALT-Y scroll rows cursor row-23 only; row 24 never moves.
TEST(Typing, InsertRowAndDeleteRow) {
    using enum From;
    const EditCase cases[] = {
        {"ALT-I on row 5", 5, 10, false, {Key::AltI}, 5, 10, {{0, 4, Old}, {5, 5, Blank}, {6, 23, Old, -1}}},
        {"ALT-I on row 0", 0, 0, false, {Key::AltI}, 0, 0, {{0, 0, Blank}, {1, 23, Old, -1}}},
        {"ALT-I on row 23", 23, 79, false, {Key::AltI}, 23, 79, {{0, 22, Old}, {23, 23, Blank}}},
        {"ALT-Y on row 5", 5, 10, false, {Key::AltY}, 5, 10, {{0, 4, Old}, {5, 22, Old, 1}, {23, 23, Blank}}},
        {"ALT-Y on row 0", 0, 3, true, {Key::AltY}, 0, 3, {{0, 22, Old, 1}, {23, 23, Blank}}},
        {"ALT-Y on row 23", 23, 0, false, {Key::AltY}, 23, 0, {{0, 22, Old}, {23, 23, Blank}}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Prepare(c);
        const ScreenImage before = Snapshot();
        Press(c.Keys);
        Check(c, before, true);
    }
}

TEST(Typing, PrintableKeysTypeInTextColor) {
    RunKeys(Script("Hi ~"));
    EXPECT_EQ(RowText(0, 0, 5), "Hi ~ ");
    for (int column = 0; column < 4; ++column) EXPECT_EQ(AttrAt(0, column), 15);
    EXPECT_EQ(AttrAt(0, 4), 7);
    EXPECT_EQ(Editor.CursorColumn, 4);
}

// F1-F10 type the selected set's characters; control codes are glyphs and
// do nothing else. ALT-F1 to ALT-F10 only select.
TEST(Typing, FunctionKeysTypeTheSelectedSet) {
    struct Case {
        KeyCode Select;
        const char* Codes;
    } cases[] = {
        {Key::AltF1, "\xDA\xBF\xC0\xD9\xC4\xB3\xC3\xB4\xC1\xC2"},
        {Key::AltF1 + 6, "\x01\x02\x03\x04\x05\x06\xF0\x7F\x0E\x0F"},
        {Key::AltF1 + 7, "\x18\x19\x1E\x1F\x10\x11\x12\x1D\x14\x15"},
        {Key::AltF10, "\xE3\xF1\xF4\xF5\xEA\x9D\xE4\xF8\xFB\xFC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Select - Key::AltF1 + 1);
        RunKeys({c.Select});
        EXPECT_EQ(RowText(0, 0, 10), std::string(10, ' '));  // selecting types nothing
        RunKeys({c.Select, Key::F1, Key::F2, Key::F3, Key::F4, Key::F5, Key::F6, Key::F7, Key::F8, Key::F9,
                 Key::F10});
        EXPECT_EQ(RowText(0, 0, 11), std::string(c.Codes) + " ");
        for (int column = 0; column < 10; ++column) EXPECT_EQ(AttrAt(0, column), 15);
        EXPECT_EQ(RowText(1), std::string(80, ' '));
        EXPECT_EQ(Editor.CursorRow, 0);
        EXPECT_EQ(Editor.CursorColumn, 10);
        EXPECT_EQ(headless::BellCount(), 0);
    }
}

// ALT-U takes the colour under the cursor, blink bit and all.
TEST(Typing, AltUTakesTheColorUnderTheCursor) {
    StartEditor();
    platform::DisplayMemory.Cells[3][7] = Cell{'B', 0x9E};
    PlaceCursor(3, 7);
    Press({Key::AltU});
    EXPECT_EQ(Editor.TextColor, 0x9E);
    EXPECT_EQ(AttrAt(24, 8), 0x9E);  // the colour sample
    EXPECT_TRUE(Same(CellAt(3, 7), Cell{'B', 0x9E}));
    Press({'z'});
    EXPECT_TRUE(Same(CellAt(3, 7), Cell{'z', 0x9E}));  // typed characters blink
}

TEST(Typing, InsToggleSwitchesModeAndCursorShape) {
    RunKeys({Key::Ins});
    EXPECT_EQ(Editor.InsertMode, -1);
    EXPECT_EQ(platform::HardwareCursor.StartLine, 0);
    EXPECT_EQ(platform::HardwareCursor.EndLine, 7);
    RunKeys({Key::Ins, Key::Ins});
    EXPECT_EQ(Editor.InsertMode, 0);
    EXPECT_EQ(platform::HardwareCursor.StartLine, 6);
    EXPECT_EQ(platform::HardwareCursor.EndLine, 7);
    // Insert mode lasts: typing twice in column 0 keeps both characters.
    RunKeys(Script("ab", Key::Ins, Key::Home, "xy"));
    EXPECT_EQ(RowText(0, 0, 5), "xyab ");
}

}  // namespace
