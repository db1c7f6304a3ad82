#include "block_test_support.h"

#include "block/place_block.h"

using namespace blocktest;

namespace {

struct Rect {
    int Top, Left, Bottom, Right;
    bool Holds(int row, int column) const { return row >= Top && row <= Bottom && column >= Left && column <= Right; }
};

// Marks `block` over the pattern (ClearColor 0x43 for the blanks), chooses
// Copy or Move and presses the keys.
void RunPlace(const Rect& block, bool move, const std::vector<KeyCode>& keys) {
    Start();
    DrawPattern();
    Editor.ClearColor = 0x43;
    MoveCursor(block.Top, block.Left);
    Press(Mark(block.Top, block.Left, block.Bottom, block.Right) + std::vector<KeyCode>{move ? 'm' : 'C'} + keys);
}

// Where the arrow keys take the placement, stopping at the edges.
Rect Slide(Rect at, const std::vector<KeyCode>& keys) {
    for (KeyCode key : keys) {
        if (key == Key::Up && at.Top > 0) at.Top--, at.Bottom--;
        if (key == Key::Down && at.Bottom < 23) at.Top++, at.Bottom++;
        if (key == Key::Left && at.Left > 0) at.Left--, at.Right--;
        if (key == Key::Right && at.Right < 79) at.Left++, at.Right++;
    }
    return at;
}

// What rows 0-23 must show: the block at the placement (highlighted until
// dropped), blank cells in the rest of the marked area for Move, the drawing
// everywhere else.
Cell Expected(const Rect& block, const Rect& at, bool move, bool dropped, int row, int column) {
    if (at.Holds(row, column)) {
        Cell cell = PatternCell(block.Top + row - at.Top, block.Left + column - at.Left);
        if (!dropped) cell.Attribute = static_cast<uint8_t>(InvertAttribute(cell.Attribute));
        return cell;
    }
    if (move && block.Holds(row, column)) return Cell{' ', 0x43};
    return PatternCell(row, column);
}

void ExpectPlaced(const char* what, const Rect& block, const Rect& at, bool move, bool dropped) {
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 80; ++column) {
            const Cell want = Expected(block, at, move, dropped, row, column);
            ASSERT_EQ(CharAt(row, column), want.Character) << what << " at " << row << "," << column;
            ASSERT_EQ(AttrAt(row, column), want.Attribute) << what << " at " << row << "," << column;
        }
}

}  // namespace

TEST(PlaceBlock, PromptForCopyAndMove) {
    for (bool move : {false, true}) {
        RunPlace({3, 4, 5, 8}, move, {});
        EXPECT_EQ(RowText(24), std::string(move ? "MOVE " : "COPY ") +
                                   "Block - \x18\x19\x1B\x1A Moves Block  [ENTER]  [ESC] Aborts" + std::string(28, ' '));
        struct Span {
            int Column, Attribute;
        } spans[] = {{0, 10}, {4, 10}, {5, 14}, {12, 14}, {13, 15}, {16, 15}, {17, 0x43}, {18, 14}, {31, 14},
                     {32, 15}, {36, 15}, {37, 14}, {40, 14}, {41, 15}, {43, 15}, {44, 14}, {51, 14}, {52, 0x43}};
        for (const Span& s : spans) EXPECT_EQ(AttrAt(24, s.Column), s.Attribute) << move << " " << s.Column;
        EXPECT_EQ(platform::HardwareCursor.Row, 24);
        EXPECT_EQ(platform::HardwareCursor.Column, 51);
        EXPECT_EQ(platform::HardwareCursor.StartLine, 6);
    }
}

// Key sequences for Copy and Move, checked against what the display must
// show after each key, and after ENTER or ESC.
TEST(PlaceBlock, SlidingMatchesTheDrawingAfterEveryKey) {
    using K = std::vector<KeyCode>;
    struct Case {
        const char* What;
        Rect Block;
        K Keys;
    } cases[] = {
        {"ENTER at once", {3, 4, 5, 8}, {}},
        {"one column right", {3, 4, 5, 8}, {Key::Right}},
        {"away and back", {3, 4, 5, 8}, {Key::Right, Key::Right, Key::Down, Key::Down, Key::Left, Key::Up, Key::Up, Key::Left}},
        {"far away", {3, 4, 5, 8}, {Key::Down, Key::Down, Key::Down, Key::Down, Key::Right, Key::Right, Key::Right,
                                    Key::Right, Key::Right, Key::Right, Key::Up}},
        {"overlapping diagonal", {6, 20, 12, 40}, {Key::Down, Key::Right, Key::Down, Key::Right, Key::Left, Key::Up}},
        {"top-left edges", {0, 0, 2, 3}, {Key::Up, Key::Left, Key::Up, Key::Down, Key::Up, Key::Up}},
        {"bottom-right edges", {21, 76, 23, 79}, {Key::Down, Key::Right, Key::Right, Key::Left, Key::Down}},
        {"whole width", {10, 0, 11, 79}, {Key::Left, Key::Right, Key::Up, Key::Up, Key::Down}},
        {"whole surface", {0, 0, 23, 79}, {Key::Up, Key::Down, Key::Left, Key::Right}},
        {"other keys ignored", {3, 4, 5, 8}, {Key::Home, 'x', Key::Space, Key::F1, Key::Right, Key::Tab}},
    };
    for (bool move : {false, true}) {
        for (const Case& c : cases) {
            for (size_t n = 0; n <= c.Keys.size(); ++n) {
                const K prefix(c.Keys.begin(), c.Keys.begin() + static_cast<long>(n));
                RunPlace(c.Block, move, prefix);
                ExpectPlaced(c.What, c.Block, Slide(c.Block, prefix), move, false);
            }
            RunPlace(c.Block, move, c.Keys + K{Key::Enter});
            ExpectPlaced(c.What, c.Block, Slide(c.Block, c.Keys), move, true);
            // ESC, even after moving, leaves the drawing as before ALT-B.
            RunPlace(c.Block, move, c.Keys + K{Key::Esc});
            ExpectPlaced(c.What, c.Block, c.Block, false, true);
            EXPECT_EQ(Editor.CursorRow, c.Block.Top);
            EXPECT_EQ(Editor.CursorColumn, c.Block.Left);
        }
    }
}

// The result lives on the display: the page's image keeps the drawing.
TEST(PlaceBlock, PageImageUnchanged) {
    for (bool move : {false, true}) {
        RunPlace({3, 4, 5, 8}, move, {Key::Right, Key::Down, Key::Enter});
        for (int row = 0; row < 24; ++row)
            for (int column = 0; column < 80; ++column) {
                const Cell& kept = Editor.CurrentPage->Buffer->Cells[row][column];
                ASSERT_TRUE(SameCell(kept, PatternCell(row, column))) << row << "," << column;
            }
    }
}

TEST(PlaceBlock, NoMemoryForTheMovingBlock) {
    for (bool move : {false, true}) {
        auto run = [&](const std::vector<KeyCode>& more) {
            Start();
            DrawPattern();
            MoveCursor(3, 4);
            const ScreenImage before = Snapshot();
            FailAllocationsOf(3 * 5 * 2);  // a block of 3 rows of 5 cells
            Press(Mark(3, 4, 5, 8) + std::vector<KeyCode>{move ? 'M' : 'c'} + more);
            platform::AllocationFailureHook = nullptr;
            return before;
        };
        run({});
        EXPECT_EQ(RowText(24), "Not Enough Memory to Cut Marked Block" + std::string(43, ' '));
        EXPECT_EQ(AttrAt(24, 0), 12);
        EXPECT_EQ(AttrAt(24, 36), 12);
        EXPECT_EQ(AttrAt(24, 37), 7);
        EXPECT_EQ(AttrAt(3, 4), InvertAttribute(PatternCell(3, 4).Attribute));  // until the key
        const ScreenImage before = run({Key::Right});  // any key ends it; nothing moves
        EXPECT_EQ(CellsChanged(before), 0) << move;
        EXPECT_EQ(Editor.CursorRow, 3);
        EXPECT_EQ(Editor.CursorColumn, 4);
    }
}

// The mouse: a press on the block takes hold of it, a drag carries it as far
// as the edges let it, the release drops it as ENTER does.
TEST(PlaceBlock, ADragCarriesTheBlockAndTheReleaseDropsIt) {
    using headless::MouseKey;
    const auto press = [](int row, int column) { return MouseKey(MouseAction::Press, 0, row, column); };
    const auto drag = [](int row, int column) { return MouseKey(MouseAction::Drag, 0, row, column); };
    const auto release = [](int row, int column) { return MouseKey(MouseAction::Release, 0, row, column); };
    using K = std::vector<KeyCode>;
    struct Case {
        const char* What;
        K Keys;
        Rect At;       // where the block stands afterwards
        bool Dropped;  // released: the highlight gone
    } cases[] = {
        {"held at its corner, carried", {press(3, 4), drag(4, 6), drag(10, 20)}, {10, 20, 12, 24}, false},
        {"held inside, carried", {press(4, 6), drag(9, 9)}, {8, 7, 10, 11}, false},
        {"dropped", {press(4, 6), drag(9, 9), release(9, 9)}, {8, 7, 10, 11}, true},
        {"against the edges", {press(3, 4), drag(0, 0), drag(30, 90)}, {21, 75, 23, 79}, false},
        {"a press beside the block holds nothing", {press(10, 30), drag(12, 40), release(12, 40)}, {3, 4, 5, 8}, false},
        {"arrows after a drop are not needed", {press(3, 4), release(3, 4)}, {3, 4, 5, 8}, true},
        {"arrows and the mouse together", {Key::Right, press(3, 5), drag(3, 7), Key::Down}, {4, 7, 6, 11}, false},
    };
    for (bool move : {false, true}) {
        for (const Case& c : cases) {
            RunPlace({3, 4, 5, 8}, move, c.Keys);
            ExpectPlaced(c.What, {3, 4, 5, 8}, c.At, move, c.Dropped);
            if (c.Dropped) {
            }
        }
    }
}
