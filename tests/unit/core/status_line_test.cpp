#include "core/status_line.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "unit/editing_support.h"

using namespace editing;

namespace {

struct Field {
    const char* Text;  // raw code page 437 bytes
    int Attribute;
};

// Row 24 as fields laid end to end from column 0; they must fill 80 cells.
void ExpectStatusRow(const std::vector<Field>& fields) {
    int column = 0;
    for (const Field& field : fields)
        for (const char* c = field.Text; *c != '\0'; ++c, ++column) {
            ASSERT_LT(column, 80);
            EXPECT_TRUE(Same(CellAt(24, column), Cell{static_cast<uint8_t>(*c), static_cast<uint8_t>(field.Attribute)}))
                << "column " << column << " is " << Describe(CellAt(24, column));
        }
    EXPECT_EQ(column, 80);
}

const Field kSet1{"1=\xDA 2=\xBF 3=\xC0 4=\xD9 5=\xC4 6=\xB3 7=\xC3 8=\xB4 9=\xC1 10=\xC2 ", 30};

struct StatusCase {
    const char* Name;
    std::vector<KeyCode> Keys;
    std::vector<Field> Row24;
};

// The page field takes columns 23-31; the set field begins at column 32.
TEST(StatusLine, RowReadsByteForByte) {
    const StatusCase cases[] = {
        {"at start",
         {},
         {{"(01,01) ", 10}, {"Color ", 15}, {"Text ", 12}, {"    ", 7}, {"Pg 01,01 ", 13}, {"Set:01 ", 14}, kSet1}},
        {"after Ins",
         {Key::Ins},
         {{"(01,01) ", 10}, {"Color ", 15}, {"Text ", 12}, {"INS ", 11}, {"Pg 01,01 ", 13}, {"Set:01 ", 14}, kSet1}},
        {"after a second Ins",
         {Key::Ins, Key::Ins},
         {{"(01,01) ", 10}, {"Color ", 15}, {"Text ", 12}, {"    ", 7}, {"Pg 01,01 ", 13}, {"Set:01 ", 14}, kSet1}},
        {"after ALT-F10",
         {Key::AltF10},
         {{"(01,01) ", 10},
          {"Color ", 15},
          {"Text ", 12},
          {"    ", 7},
          {"Pg 01,01 ", 13},
          {"Set:10 ", 14},
          {"1=\xE3 2=\xF1 3=\xF4 4=\xF5 5=\xEA 6=\x9D 7=\xE4 8=\xF8 9=\xFB 10=\xFC ", 30}}},
        {"set 7 as glyphs",
         {Key::AltF1 + 6},
         {{"(01,01) ", 10},
          {"Color ", 15},
          {"Text ", 12},
          {"    ", 7},
          {"Pg 01,01 ", 13},
          {"Set:07 ", 14},
          {"1=\x01 2=\x02 3=\x03 4=\x04 5=\x05 6=\x06 7=\xF0 8=\x7F 9=\x0E 10=\x0F ", 30}}},
        {"at (23,79)",
         {Key::PgDn},
         {{"(24,80) ", 10}, {"Color ", 15}, {"Text ", 12}, {"    ", 7}, {"Pg 01,01 ", 13}, {"Set:01 ", 14}, kSet1}},
        {"after typing three characters",
         Script("abc"),
         {{"(01,04) ", 10}, {"Color ", 15}, {"Text ", 12}, {"    ", 7}, {"Pg 01,01 ", 13}, {"Set:01 ", 14}, kSet1}},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RunKeys(c.Keys);
        ExpectStatusRow(c.Row24);
        EXPECT_EQ(platform::HardwareCursor.Row, Editor.CursorRow);  // never left on row 24
        EXPECT_EQ(platform::HardwareCursor.Column, Editor.CursorColumn);
    }
}

TEST(StatusLine, AltUOnA4EhCellShowsTheSampleYellowOnRed) {
    StartEditor();
    platform::DisplayMemory.Cells[0][0] = Cell{'R', 0x4E};
    Press({Key::AltU});
    ExpectStatusRow(
        {{"(01,01) ", 10}, {"Color ", 0x4E}, {"Text ", 12}, {"    ", 7}, {"Pg 01,01 ", 13}, {"Set:01 ", 14}, kSet1});
}

TEST(StatusLine, PagesShowFromOneWithTwoDigits) {
    StartEditor();
    Editor.PageNumber = 2;
    Editor.PageCount = 3;
    Editor.CharacterSet = 5;
    PlaceCursor(8, 0);
    DrawStatusLine();
    ExpectStatusRow({{"(09,01) ", 10},
                     {"Color ", 15},
                     {"Text ", 12},
                     {"    ", 7},
                     {"Pg 02,03 ", 13},
                     {"Set:06 ", 14},
                     {"1=\xB0 2=\xB1 3=\xB2 4=\xDB 5=\xDF 6=\xDC 7=\xDD 8=\xDE 9=\xFE 10=\xFA ", 30}});
}

// Both numbers show whole up to the page cap, in columns 23-31, with "Set:"
// at column 32 in every case.
TEST(StatusLine, PageNumbersShowWholeUpToTheCap) {
    const struct {
        int Number, Count;
        const char* Field;
    } cases[] = {
        {1, 1, "Pg 01,01 "},       {99, 99, "Pg 99,99 "},     {5, 120, "05,120   "},  {100, 100, "100,100  "},
        {343, 345, "343,345  "},   {1000, 9999, "1000,9999"}, {9999, 9999, "9999,9999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field);
        StartEditor();
        Editor.PageNumber = c.Number;
        Editor.PageCount = c.Count;
        DrawStatusLine();
        ExpectStatusRow({{"(01,01) ", 10}, {"Color ", 15}, {"Text ", 12}, {"    ", 7}, {c.Field, 13}, {"Set:01 ", 14},
                         kSet1});
    }
}

// The position field at every place of the drawing, and at the edges of its
// two digits, reads as printf writes "(%02d,%02d) ".
TEST(StatusLine, PositionFieldAtEveryCell) {
    StartEditor();
    for (int row = -1; row <= 100; ++row) {
        for (int column = -1; column <= 100; ++column) {
            const bool onGrid = row >= 0 && row <= 23 && column >= 0 && column <= 79;
            const bool edge = row == -1 || row == 99 || row == 100 || column == -1 || column == 99 || column == 100;
            if (!onGrid && !edge) continue;
            Editor.CursorRow = row;
            Editor.CursorColumn = column;
            ShowPosition();
            char expected[32];
            std::snprintf(expected, sizeof expected, "(%02d,%02d) ", row + 1, column + 1);
            const std::string shown = RowText(24, 0, static_cast<int>(std::strlen(expected)));
            ASSERT_EQ(shown, expected) << "cursor at " << row << "," << column;
        }
    }
}

// Which keys redraw which fields: row 24 is scribbled over after start-up,
// then one key runs through the main loop's body.
enum FieldMask { Position = 1, Color = 2, Mode = 4, Insert = 8, Page = 16, Set = 32, All = 63 };
struct FieldColumns {
    int Mask, First, Last;
} const kFields[] = {
    {Position, 0, 7}, {Color, 8, 13}, {Mode, 14, 18}, {Insert, 19, 22}, {Page, 23, 31}, {Set, 32, 79},
};

TEST(StatusLine, EachKeyRedrawsOnlyItsFields) {
    struct Case {
        const char* Name;
        KeyCode Key;  // 0: DrawStatusLine itself
        int Redrawn;
    } cases[] = {
        {"a typed character", 'a', Position},
        {"Right", Key::Right, Position},
        {"Left", Key::Left, Position},
        {"Up", Key::Up, Position},
        {"Down", Key::Down, Position},
        {"Home", Key::Home, Position},
        {"End", Key::End, Position},
        {"PgUp", Key::PgUp, Position},
        {"PgDn", Key::PgDn, Position},
        {"Enter", Key::Enter, Position},
        {"Backspace", Key::Backspace, Position},
        {"Del", Key::Del, Position},
        {"Ctrl-End", Key::CtrlEnd, Position},
        {"ALT-I", Key::AltI, Position},
        {"ALT-Y", Key::AltY, Position},
        {"F1", Key::F1, Position},
        {"Tab", Key::Tab, Position},
        {"Esc", Key::Esc, Position},
        {"Ins", Key::Ins, Position | Insert},
        {"ALT-U", Key::AltU, Position | Color},
        {"ALT-F3", Key::AltF1 + 2, Position | Set},
        {"DrawStatusLine", 0, All},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        StartEditor();
        PlaceCursor(0, 1);
        for (int column = 0; column < 80; ++column) platform::DisplayMemory.Cells[24][column] = Cell{'#', 0x77};
        if (c.Key == 0) {
            DrawStatusLine();
        } else {
            Press({c.Key});
        }
        for (const FieldColumns& field : kFields) {
            SCOPED_TRACE(field.First);
            const bool redrawn = (c.Redrawn & field.Mask) != 0;
            for (int column = field.First; column <= field.Last; ++column)
                ASSERT_EQ(Same(CellAt(24, column), Cell{'#', 0x77}), !redrawn) << "column " << column;
        }
    }
}

// The colour dialog puts back the screen it covered, row 24 as it was; then
// ALT-A redraws the whole status line and ALT-D only the position field. Of
// the commands, only ALT-A, ALT-C, ALT-E, the page changes, ALT-L and ALT-T
// are followed by the whole line; after the rest only the position field is
// drawn.
TEST(StatusLine, OnlyTheListedCommandsRedrawTheWholeLine) {
    struct Case {
        KeyCode Key;
        int Redrawn;
        std::vector<KeyCode> Answers{Key::Esc};  // the command's own keys
    } cases[] = {
        {Key::AltA, All},
        {Key::AltC, All, {}},
        {Key::AltD, Position},
        {Key::AltE, All},
        {Key::AltL, All},
        {Key::AltT, All, {Key::Enter, Key::Enter}},  // Y, and no command
        {Key::CtrlPgDn, All, {}},
        {Key::CtrlPgUp, All, {}},
        {Key::AltK, Position},
        {Key::AltO, Position},
        {Key::AltX, Position},
        {Key::AltW, Position},
        {Key::AltH, Position},
        {Key::AltB, Position},
        {Key::AltS, Position},
        {Key::AltP, Position},
    };
    // The picker of ALT-L opens only over a directory with a file to list.
    { std::ofstream("listed.bbs") << "A\r\n"; }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        StartEditor();
        for (int column = 0; column < 80; ++column) platform::DisplayMemory.Cells[24][column] = Cell{'#', 0x77};
        headless::SetKeys(c.Answers);
        Press({c.Key});
        ASSERT_EQ(headless::KeysLeft(), 0u);
        for (const FieldColumns& field : kFields)
            for (int column = field.First; column <= field.Last; ++column)
                ASSERT_EQ(Same(CellAt(24, column), Cell{'#', 0x77}), (c.Redrawn & field.Mask) == 0) << column;
    }
    std::remove("listed.bbs");
}

// Each field operation puts the hardware cursor back at the editing cursor
// and changes no editor state.
TEST(StatusLine, FieldOperationsLeaveTheCursorAtTheEditingCursor) {
    void (*const operations[])() = {DrawStatusLine, ShowPosition, ShowColor,       ShowMode,
                                    ShowInsert,     ShowPage,     ShowCharacterSet};
    for (auto operation : operations) {
        StartEditor();
        PlaceCursor(7, 9);
        platform::HardwareCursor.Row = 2;  // somewhere else
        const EditorState before = Editor;
        operation();
        EXPECT_EQ(platform::HardwareCursor.Row, 7);
        EXPECT_EQ(platform::HardwareCursor.Column, 9);
        EXPECT_EQ(platform::HardwareCursor.StartLine, 6);  // not hidden
        EXPECT_EQ(Editor.CursorRow, before.CursorRow);
        EXPECT_EQ(Editor.CursorColumn, before.CursorColumn);
        EXPECT_EQ(Editor.TextColor, before.TextColor);
        EXPECT_EQ(Editor.InsertMode, before.InsertMode);
    }
}

}  // namespace

// Each piece is drawn in exactly its columns, whatever the editor's state,
// and a click anywhere in those columns is that piece's click.
TEST(StatusLine, EachPieceIsDrawnWhereItsClicksGo) {
    struct State {
        const char* Name;
        int Insert, Page, Pages, Set, TextColor, Row, Column;
    } states[] = {
        {"start", 0, 1, 1, 0, 15, 0, 0},
        {"insert, page 2 of 3, set 10", 1, 2, 3, 9, 0x4E, 23, 79},
        {"pages past 99", 0, 343, 345, 4, 0x8F, 12, 40},
        {"the page cap", 1, 9999, 9999, 7, 0, 5, 9},
    };
    struct Drawer {
        const char* Name;
        void (*Show)();
        std::vector<StatusPiece> Pieces;
    } drawers[] = {
        {"position", ShowPosition, {StatusPiece::Position}},
        {"colour", ShowColor, {StatusPiece::Color}},
        {"mode", ShowMode, {StatusPiece::Mode, StatusPiece::Mirror}},
        {"insert", ShowInsert, {StatusPiece::Insert}},
        {"page", ShowPage, {StatusPiece::Page}},
        {"set", ShowCharacterSet, {StatusPiece::SetNumber, StatusPiece::SetCharacters}},
    };
    const Cell marker{0xFE, 0x99};  // no piece draws it
    const auto widthOf = [](StatusPiece piece) {
        for (const StatusPieceLayout& layout : StatusLayout())
            if (layout.Piece == piece) return layout.Width;
        return 0;
    };
    for (const State& state : states) {
        StartEditor();
        Editor.InsertMode = state.Insert;
        Editor.PageNumber = state.Page;
        Editor.PageCount = state.Pages;
        Editor.CharacterSet = state.Set;
        Editor.TextColor = state.TextColor;
        Editor.CursorRow = state.Row;
        Editor.CursorColumn = state.Column;
        for (const Drawer& drawer : drawers) {
            SCOPED_TRACE(std::string(state.Name) + ", " + drawer.Name);
            for (Cell& cell : platform::DisplayMemory.Cells[24]) cell = marker;
            drawer.Show();
            for (int column = 0; column < 80; ++column) {
                bool inPiece = false;
                for (StatusPiece piece : drawer.Pieces)
                    inPiece |= column >= PieceColumn(piece) && column < PieceColumn(piece) + widthOf(piece);
                EXPECT_EQ(!Same(CellAt(24, column), marker), inPiece) << "column " << column;
            }
        }
    }
    // The pieces the mouse answers on, edge to edge; nothing past the row.
    StartEditor();
    for (const StatusPieceLayout& layout : StatusLayout()) {
        const KeyCode key = layout.Click != nullptr ? layout.Click() : 0;
        EXPECT_EQ(StatusLineClick(PieceColumn(layout.Piece)), key);
        EXPECT_EQ(StatusLineClick(PieceColumn(layout.Piece) + layout.Width - 1), key);
    }
    EXPECT_EQ(StatusLineClick(PieceColumn(StatusPiece::Color)), Key::AltA);
    EXPECT_EQ(StatusLineClick(79), Key::AltF1 + 1);  // set 1 shown: set 2 next
    EXPECT_EQ(StatusLineClick(80), 0);
}
