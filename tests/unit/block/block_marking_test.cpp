#include "block_test_support.h"

#include "block/block_command.h"  // LastMarkedBlock
#include "block/block_menu.h"

using namespace blocktest;

TEST(InvertAttribute, ExchangesColorsKeepsBlinkAndIntensity) {
    struct Case {
        int In, Out;
    } cases[] = {{0x07, 0x70}, {0x70, 0x07}, {0x1F, 0x79}, {0x8E, 0xE8}, {0x00, 0x00},
                 {0xFF, 0xFF}, {0x4A, 0x2C}};
    for (const Case& c : cases) {
        EXPECT_EQ(InvertAttribute(c.In), c.Out) << std::hex << c.In;
        EXPECT_EQ(InvertAttribute(InvertAttribute(c.In)), c.In) << std::hex << c.In;
    }
}

// The corner prompts, and row 24 grey on black behind them whatever the
// clear-screen colour.
TEST(BlockMarking, CornerPromptsOnGreyWhateverTheClearColor) {
    struct Span {
        int Column, Attribute;
    };
    struct Case {
        std::vector<KeyCode> Keys;
        const char* Prompt;
        std::vector<Span> Spans;
    } cases[] = {
        {{Key::AltB},
         "Move to Upper Left Corner and Press [SPACE]  [ESC] Aborts",
         {{0, 14}, {36, 14}, {37, 15}, {41, 15}, {42, 14}, {46, 15}, {48, 15}, {49, 14}, {56, 14}, {57, 7}, {79, 7}}},
        {{Key::AltB, Key::Space},
         "Move to Lower Right Corner and Press [SPACE]  [ESC] Aborts",
         {{0, 14}, {37, 14}, {38, 15}, {42, 15}, {43, 14}, {47, 15}, {49, 15}, {50, 14}, {57, 14}, {58, 7}, {79, 7}}},
    };
    for (const Case& c : cases) {
        Start();
        Editor.ClearColor = 0x1E;
        MoveCursor(2, 9);
        Press(c.Keys);
        const std::string prompt = c.Prompt;
        EXPECT_EQ(RowText(24), prompt + std::string(80 - prompt.size(), ' '));
        for (const Span& s : c.Spans) EXPECT_EQ(AttrAt(24, s.Column), s.Attribute) << c.Prompt << s.Column;
        EXPECT_EQ(platform::HardwareCursor.Row, 2);
        EXPECT_EQ(platform::HardwareCursor.Column, 9);
        EXPECT_EQ(platform::HardwareCursor.StartLine, 6);  // visible while marking
    }
    // The menu: row 24 cleared in the user's clear colour, the cursor hidden.
    Start();
    Editor.ClearColor = 0x1E;
    Press({Key::AltB, Key::Space, Key::Space});
    EXPECT_EQ(RowText(24), std::string(80, ' '));
    EXPECT_EQ(AttrAt(24, 0), 0x1E);
    EXPECT_EQ(AttrAt(24, 79), 0x1E);
    EXPECT_EQ(platform::HardwareCursor.StartLine, 32);
}

// The highlight exchanges the colours of each marked cell; it is not a fixed
// colour, and blink and intensity stay.
TEST(BlockMarking, HighlightExchangesEachCellsColors) {
    auto run = [](std::vector<KeyCode> keys) {
        Start();
        Draw(3, 3, "a", 0x70);
        Draw(3, 4, "b", 0x8E);
        Draw(3, 5, "c", 0x1F);
        Draw(3, 6, "d", 0x07);
        MoveCursor(3, 3);
        Press(keys);
    };
    run({Key::AltB, Key::Space, Key::Right, Key::Right, Key::Right});
    struct Case {
        int Column, Marked, Unmarked;
    } cases[] = {{3, 0x07, 0x70}, {4, 0xE8, 0x8E}, {5, 0x79, 0x1F}, {6, 0x70, 0x07}, {7, 0x07, 0x07}};
    for (const Case& c : cases) EXPECT_EQ(AttrAt(3, c.Column), c.Marked) << c.Column;
    EXPECT_EQ(RowText(3, 3, 5), "abcd ");  // characters stay; column 7 is not marked
    run({Key::AltB, Key::Space, Key::Right, Key::Right, Key::Right, Key::Esc});
    for (const Case& c : cases) EXPECT_EQ(AttrAt(3, c.Column), c.Unmarked) << c.Column;
    // The first corner alone highlights its one cell the same way.
    run({Key::AltB, Key::Right});
    EXPECT_EQ(AttrAt(3, 3), 0x70);
    EXPECT_EQ(AttrAt(3, 4), 0xE8);
}

// Which cells are highlighted after each sequence of keys at the second
// corner: always the rectangle from the first corner to the cursor, which
// never goes above or left of the first corner, nor into row 24.
TEST(BlockMarking, SecondCornerKeepsTheRectangleAndItsLimits) {
    struct Case {
        const char* What;
        int StartRow, StartColumn;
        std::vector<KeyCode> Moves;
        int Bottom, Right;  // the cursor's corner after the moves
    } cases[] = {
        {"no move: one cell", 4, 6, {}, 4, 6},
        {"Up and Left at the first corner do nothing", 4, 6, {Key::Up, Key::Left}, 4, 6},
        {"grow then shrink", 4, 6, {Key::Down, Key::Down, Key::Right, Key::Right, Key::Right, Key::Up, Key::Left}, 5, 8},
        {"back to the corner and beyond", 4, 6, {Key::Down, Key::Right, Key::Up, Key::Left, Key::Up, Key::Left}, 4, 6},
        {"Down stops at row 23", 21, 0, {Key::Down, Key::Down, Key::Down, Key::Down}, 23, 0},
        {"Right stops at column 79, no wrap", 0, 77, {Key::Right, Key::Right, Key::Right, Key::Right}, 0, 79},
        {"the whole surface", 0, 0, std::vector<KeyCode>(23, Key::Down) + std::vector<KeyCode>(79, Key::Right), 23, 79},
        {"other keys ignored", 2, 2, {Key::Home, 'x', Key::Enter, Key::F1, Key::AltB, Key::Down}, 3, 2},
    };
    for (const Case& c : cases) {
        auto run = [&](std::vector<KeyCode> keys) {
            Start();
            DrawPattern();
            MoveCursor(c.StartRow, c.StartColumn);
            Press(keys);
        };
        run({});
        const ScreenImage drawing = Snapshot();
        run(std::vector<KeyCode>{Key::AltB, Key::Space} + c.Moves);
        for (int row = 0; row < 24; ++row)
            for (int column = 0; column < 80; ++column) {
                const bool marked = row >= c.StartRow && row <= c.Bottom && column >= c.StartColumn && column <= c.Right;
                const Cell& was = drawing.Cells[row][column];
                ASSERT_EQ(CharAt(row, column), was.Character) << c.What;
                ASSERT_EQ(AttrAt(row, column), marked ? InvertAttribute(was.Attribute) : was.Attribute)
                    << c.What << " at " << row << "," << column;
            }
        EXPECT_EQ(Editor.CursorRow, c.Bottom) << c.What;
        EXPECT_EQ(Editor.CursorColumn, c.Right) << c.What;
        EXPECT_EQ(platform::HardwareCursor.Row, c.Bottom) << c.What;
        EXPECT_EQ(platform::HardwareCursor.Column, c.Right) << c.What;
        run(std::vector<KeyCode>{Key::AltB, Key::Space} + c.Moves + std::vector<KeyCode>{Key::Space, Key::Esc});
        EXPECT_EQ(LastMarkedBlock().Top, c.StartRow) << c.What;
        EXPECT_EQ(LastMarkedBlock().Left, c.StartColumn) << c.What;
        EXPECT_EQ(LastMarkedBlock().Bottom, c.Bottom) << c.What;
        EXPECT_EQ(LastMarkedBlock().Right, c.Right) << c.What;
        EXPECT_EQ(CellsChanged(drawing, 0, 0, 23, 79), 0) << c.What;
    }
}

// The first corner moves as the arrow keys do in the editor, wrapping, with
// only the cell under the cursor highlighted.
TEST(BlockMarking, FirstCornerWrapsLikeTheArrowKeys) {
    struct Case {
        int Row, Column;
        KeyCode Key;
        int ToRow, ToColumn;
    } cases[] = {
        {0, 0, Key::Left, 23, 79}, {23, 79, Key::Right, 0, 0}, {0, 5, Key::Up, 23, 5},
        {23, 5, Key::Down, 0, 5},  {7, 79, Key::Right, 8, 0},  {7, 0, Key::Left, 6, 79},
    };
    for (const Case& c : cases) {
        auto run = [&](std::vector<KeyCode> keys) {
            Start();
            DrawPattern();
            MoveCursor(c.Row, c.Column);
            Press(keys);
        };
        run({});
        const ScreenImage drawing = Snapshot();
        run({Key::AltB, c.Key});
        EXPECT_EQ(Editor.CursorRow, c.ToRow);
        EXPECT_EQ(Editor.CursorColumn, c.ToColumn);
        EXPECT_EQ(CellsChanged(drawing, 0, 0, 23, 79), 1);
        EXPECT_EQ(AttrAt(c.ToRow, c.ToColumn), InvertAttribute(drawing.Cells[c.ToRow][c.ToColumn].Attribute));
        run({Key::AltB, c.Key, Key::Space, Key::Space, Key::Esc});
        EXPECT_EQ(LastMarkedBlock().Top, c.ToRow);
        EXPECT_EQ(LastMarkedBlock().Left, c.ToColumn);
        EXPECT_EQ(LastMarkedBlock().Bottom, c.ToRow);  // SPACE twice: a one-cell block
        EXPECT_EQ(LastMarkedBlock().Right, c.ToColumn);
    }
}

// Row 24, the cursor and its shape after every way out of ALT-B.
TEST(BlockMarking, RowTwentyFourAndCursorComeBackAfterEveryWayOut) {
    struct Case {
        const char* What;
        std::vector<KeyCode> Keys;
    } cases[] = {
        {"ESC at the first corner", {Key::AltB, Key::Right, Key::Down, Key::Esc}},
        {"ESC at the second corner", {Key::AltB, Key::Space, Key::Right, Key::Down, Key::Esc}},
        {"ESC in the menu", {Key::AltB, Key::Space, Key::Right, Key::Space, Key::Esc}},
        {"Box Draw", {Key::AltB, Key::Down, Key::Space, Key::Right, Key::Space, 'b'}},
        {"Box Text", {Key::AltB, Key::Space, Key::Right, Key::Space, 'T'}},
        {"Delete", {Key::AltB, Key::Space, Key::Down, Key::Space, 'd'}},
        {"Fill", {Key::AltB, Key::Space, Key::Space, 'f', '*'}},
        {"Fill cancelled", {Key::AltB, Key::Space, Key::Space, 'f', Key::Esc}},
        {"Paint", {Key::AltB, Key::Space, Key::Space, 'p', Key::Esc}},
        {"Insert Line", {Key::AltB, Key::Space, Key::Down, Key::Space, 'i'}},
        {"Delete Line", {Key::AltB, Key::Space, Key::Down, Key::Space, 'y'}},
        {"Copy", {Key::AltB, Key::Space, Key::Space, 'c', Key::Right, Key::Enter}},
        {"Move aborted", {Key::AltB, Key::Space, Key::Space, 'm', Key::Right, Key::Esc}},
        {"Cut", {Key::AltB, Key::Space, Key::Space, 'x'}},
        {"Save Block", {Key::AltB, Key::Space, Key::Space, 's', Key::Esc}},
    };
    for (bool insertMode : {false, true}) {
        for (const Case& c : cases) {
            Start();
            DrawPattern();
            if (insertMode) Press({Key::Ins});
            MoveCursor(6, 40);
            Editor.ClearColor = 0x30;
            Press({Key::F1});  // the cursor to (6, 41), the status line up to date
            const ScreenImage before = Snapshot();
            const int shape = platform::HardwareCursor.StartLine;
            Press(c.Keys);
            EXPECT_EQ(CellsChanged(before, 24, 0, 24, 79), 0) << c.What;
            EXPECT_EQ(Editor.CursorRow, 6) << c.What;
            EXPECT_EQ(Editor.CursorColumn, 41) << c.What;
            EXPECT_EQ(platform::HardwareCursor.Row, 6) << c.What;
            EXPECT_EQ(platform::HardwareCursor.Column, 41) << c.What;
            EXPECT_EQ(platform::HardwareCursor.StartLine, shape) << c.What;
            EXPECT_EQ(platform::HardwareCursor.StartLine, insertMode ? 0 : 6) << c.What;
            EXPECT_EQ(platform::HardwareCursor.EndLine, 7) << c.What;
            EXPECT_EQ(Editor.ClearColor, 0x30) << c.What;
        }
    }
}

// An aborted marking leaves the drawing exactly as it was.
TEST(BlockMarking, AbortAtEitherCornerLeavesTheDrawing) {
    for (bool atSecond : {false, true}) {
        Start();
        DrawPattern();
        const ScreenImage before = Snapshot();
        Press(atSecond ? std::vector<KeyCode>{Key::AltB, Key::Space, Key::Down, Key::Right, Key::Esc}
                       : std::vector<KeyCode>{Key::AltB, Key::Down, Key::Right, Key::Esc});
        EXPECT_EQ(CellsChanged(before), 0) << atSecond;
    }
}

// Without memory for the row-24 save, ALT-B still runs and the status line
// is drawn afresh at the end.
TEST(BlockMarking, NoMemoryForTheRowSaveRedrawsTheStatusLine) {
    for (bool abort : {false, true}) {
        Start();
        DrawPattern();
        MoveCursor(2, 3);
        const ScreenImage before = Snapshot();
        FailAllocationsOf(160);
        Press(abort ? std::vector<KeyCode>{Key::AltB, Key::Esc}
                    : std::vector<KeyCode>{Key::AltB, Key::Space, Key::Right, Key::Space, 'd'});
        platform::AllocationFailureHook = nullptr;
        EXPECT_EQ(CellsChanged(before, 24, 0, 24, 79), 0) << abort;
        EXPECT_EQ(CellsChanged(before, 0, 0, 23, 79), abort ? 0 : 2) << abort;
        EXPECT_EQ(Editor.CursorRow, 2);
        EXPECT_EQ(Editor.CursorColumn, 3);
    }
}
