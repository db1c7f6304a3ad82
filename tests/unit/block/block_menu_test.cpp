#include "block_test_support.h"

#include "block/block_command.h"  // LastMarkedBlock
#include "block/block_menu.h"
#include "screen/palette.h"

using namespace blocktest;

namespace {

// Marks (4, 10)-(6, 14) over the pattern and stops in the menu.
const std::vector<KeyCode> kToMenu{Key::AltB, Key::Space, Key::Down, Key::Down, Key::Right,
                                   Key::Right, Key::Right, Key::Right, Key::Space};

void RunOverPattern(const std::vector<KeyCode>& keys) {
    Start();
    DrawPattern();
    MoveCursor(4, 10);
    Press(keys);
}

}  // namespace

TEST(BlockMenu, BoxedMenuOverTheMarkedDrawing) {
    RunOverPattern(kToMenu);
    // The frame in style 2 and the title over its top line, all in 0x1F.
    EXPECT_EQ(RowText(5, 29, 25), "\xD5\xCD\xCD\xB5 Block Commands \xC6\xCD\xCD\xCD\xB8");
    EXPECT_EQ(RowText(21, 29, 25), "\xD4" + std::string(23, '\xCD') + "\xBE");
    EXPECT_EQ(RowText(6, 29, 25), "\xB3" + std::string(23, ' ') + "\xB3");
    struct Row {
        int Screen;
        const char* Label;
        const char* Text;
    } rows[] = {{7, "B - ", "Box Draw"},     {8, "C - ", "Copy Block"},     {9, "D - ", "Delete Block"},
                {10, "F - ", "Fill Block"},  {11, "I - ", "Insert Line"},   {12, "M - ", "Move Block"},
                {13, "P - ", "Paint"},       {14, "S - ", "Save Block"},    {15, "T - ", "Box Text"},
                {16, "X - ", "Cut to Clipboard"}, {17, "Y - ", "Delete Line"}, {18, "    ", ""},
                {19, "ESC ", "Aborts"},      {20, "    ", ""}};
    for (const Row& r : rows) {
        const std::string text = r.Text;
        EXPECT_EQ(RowText(r.Screen, 31, 4), r.Label) << r.Screen;
        EXPECT_EQ(RowText(r.Screen, 36, 17), text + std::string(17 - text.size(), ' ')) << r.Screen;
        EXPECT_EQ(AttrAt(r.Screen, 31), r.Label[0] == ' ' ? 0x1F : 0x1E) << r.Screen;
        EXPECT_EQ(AttrAt(r.Screen, 36), 0x1F) << r.Screen;
        EXPECT_EQ(AttrAt(r.Screen, 29), 0x1F) << r.Screen;
        EXPECT_EQ(AttrAt(r.Screen, 53), 0x1F) << r.Screen;
    }
    EXPECT_EQ(AttrAt(5, 29), 0x1F);
    EXPECT_EQ(AttrAt(5, 40), 0x1F);
    // Outside the box the marked block stays highlighted, the rest as drawn.
    EXPECT_EQ(AttrAt(4, 10), InvertAttribute(PatternCell(4, 10).Attribute));
    EXPECT_EQ(AttrAt(6, 14), InvertAttribute(PatternCell(6, 14).Attribute));
    EXPECT_EQ(AttrAt(6, 15), PatternCell(6, 15).Attribute);
    EXPECT_EQ(CharAt(4, 28), PatternCell(4, 28).Character);
    EXPECT_EQ(CharAt(22, 40), PatternCell(22, 40).Character);
    EXPECT_EQ(CharAt(10, 54), PatternCell(10, 54).Character);
}

// The menu decides on one key: letters in either case, ESC; every other key
// (arrows, function keys, Enter, other characters) is passed over.
TEST(BlockMenu, LettersInEitherCaseAndIgnoredKeys) {
    // Each entry's mark on the block, from the box's own run: B and b frame
    // it, D and d blank it, I inserts a row, and so on.
    struct Case {
        KeyCode Upper, Lower;
    } letters[] = {{'B', 'b'}, {'C', 'c'}, {'D', 'd'}, {'F', 'f'}, {'I', 'i'}, {'M', 'm'}, {'P', 'p'},
                   {'S', 's'}, {'T', 't'}, {'X', 'x'}, {'Y', 'y'}};
    const std::vector<KeyCode> ignored{Key::Up, Key::Down, Key::Left, Key::Right, Key::F1, Key::F10, Key::Enter,
                                       Key::Space, 'a', 'Z', '1', Key::Tab, Key::AltB, Key::Home, Key::Del};
    // After the entry, a few keys that finish whatever it asks for: '#' for
    // the fill prompt, ENTER for Copy and Move, ESC for Paint's colour dialog.
    const std::vector<KeyCode> finish{'#', Key::Enter, Key::Esc};
    for (const Case& c : letters) {
        RunOverPattern(kToMenu + std::vector<KeyCode>{c.Upper} + finish);
        const ScreenImage upper = Snapshot();
        const ClipboardCells upperClip = ClipboardCells::Take();
        RunOverPattern(kToMenu + ignored + std::vector<KeyCode>{c.Lower} + finish);
        EXPECT_EQ(CellsChanged(upper), 0) << static_cast<char>(c.Upper);
        EXPECT_TRUE(upperClip == ClipboardCells::Take()) << static_cast<char>(c.Upper);
    }
    // With only ignored keys the menu is still up.
    RunOverPattern(kToMenu + ignored);
    EXPECT_EQ(RowText(5, 32, 18), "\xB5 Block Commands \xC6");
}

// ESC closes the menu and the highlight: the drawing is as before ALT-B.
TEST(BlockMenu, EscLeavesTheDrawingAsItWas) {
    RunOverPattern({});
    const ScreenImage before = Snapshot();
    RunOverPattern(kToMenu + std::vector<KeyCode>{Key::Esc});
    EXPECT_EQ(CellsChanged(before), 0);
    EXPECT_EQ(LastMarkedBlock().Top, 4);
    EXPECT_EQ(LastMarkedBlock().Left, 10);
    EXPECT_EQ(LastMarkedBlock().Bottom, 6);
    EXPECT_EQ(LastMarkedBlock().Right, 14);
}

// Without memory for what the box covers, the one-line menu on row 24 takes
// its place, and every letter still works, named on the line or not.
TEST(BlockMenu, OneLineMenuWithoutMemoryForTheBox) {
    auto run = [](const std::vector<KeyCode>& keys, bool failBox) {
        Start();
        DrawPattern();
        Editor.ClearColor = 0x40;
        MoveCursor(4, 10);
        if (failBox) FailAllocationsOf(850);
        Press(keys);
        platform::AllocationFailureHook = nullptr;
    };
    run(kToMenu, true);
    EXPECT_EQ(RowText(24), "[B]ox Draw, [C]opy, [D]elete, [M]ove, [F]ill, or [S]ave [ESC] Aborts" + std::string(12, ' '));
    struct Span {
        int Column, Attribute;
    } spans[] = {{0, 14}, {1, 15}, {2, 14}, {12, 14}, {13, 15}, {14, 14}, {21, 15}, {22, 14}, {31, 15}, {32, 14},
                 {39, 15}, {40, 14}, {49, 14}, {50, 15}, {51, 14}, {55, 14}, {56, 14}, {57, 15}, {59, 15},
                 {60, 14}, {67, 14}, {68, 0x40}, {79, 0x40}};
    for (const Span& s : spans) EXPECT_EQ(AttrAt(24, s.Column), s.Attribute) << s.Column;
    // Nothing boxed: rows 0-23 show the drawing with the block highlighted.
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 80; ++column) {
            const bool marked = row >= 4 && row <= 6 && column >= 10 && column <= 14;
            const Cell drawn = PatternCell(row, column);
            ASSERT_EQ(AttrAt(row, column), marked ? InvertAttribute(drawn.Attribute) : drawn.Attribute);
        }

    // Every entry gives the same drawing as from the boxed menu.
    for (KeyCode letter : {'b', 'c', 'd', 'f', 'I', 'm', 'P', 'T', 'X', 'Y'}) {
        const std::vector<KeyCode> keys = kToMenu + std::vector<KeyCode>{letter, '#', Key::Right, Key::Enter, Key::Esc};
        run(keys, false);
        const ScreenImage boxed = Snapshot();
        const ClipboardCells boxedClip = ClipboardCells::Take();
        run(keys, true);
        EXPECT_EQ(CellsChanged(boxed), 0) << static_cast<char>(letter);
        EXPECT_TRUE(boxedClip == ClipboardCells::Take()) << static_cast<char>(letter);
    }
}

// Each entry does its own thing: a cell inside the block after each letter.
TEST(BlockMenu, EachLetterRunsItsEntry) {
    struct Case {
        KeyCode Letter;
        int Character, Attribute;  // cell (5, 12), in the middle of the block
    } cases[] = {
        {'b', ' ', 15},                                                   // Box Draw: inside cleared in TextColor
        {'t', PatternCell(5, 12).Character, PatternCell(5, 12).Attribute},  // Box Text: inside kept
        {'d', ' ', 7},                                                    // Delete: ClearColor
        {'f', '#', 15},                                                   // Fill '#'
        {'i', PatternCell(4, 12).Character, PatternCell(4, 12).Attribute},  // Insert Line: row 4 moved down
        {'y', PatternCell(6, 12).Character, PatternCell(6, 12).Attribute},  // Delete Line: row 6 moved up
        {'p', PatternCell(5, 12).Character, 15},                           // Paint in TextColor
    };
    for (const Case& c : cases) {
        RunOverPattern(kToMenu + std::vector<KeyCode>{c.Letter, '#', Key::Esc});  // ESC leaves Paint's dialog
        EXPECT_EQ(CharAt(5, 12), c.Character) << static_cast<char>(c.Letter);
        EXPECT_EQ(AttrAt(5, 12), c.Attribute) << static_cast<char>(c.Letter);
    }
}

// A click on the one-line menu stands for the key whose word is drawn under
// it: read from the screen, a word runs from its "[" to the next one, and
// its key is the white name after the "[".
TEST(BlockMenu, OneLineMenuClicksGoWhereTheWordsAreDrawn) {
    Start();
    for (Cell& cell : platform::DisplayMemory.Cells[24]) cell = Cell{' ', 7};  // as ALT-B clears it
    ShowBlockMenu(platform::WorkBuffer<Cell>{});
    int lastDrawn = 79;
    while (lastDrawn >= 0 && CharAt(24, lastDrawn) == ' ') --lastDrawn;
    ASSERT_EQ(RowText(24, 0, lastDrawn + 1), "[B]ox Draw, [C]opy, [D]elete, [M]ove, [F]ill, or [S]ave [ESC] Aborts");
    for (int column = 0; column < 80; ++column) {
        KeyCode drawn = 0;
        if (column <= lastDrawn) {
            int open = column;
            while (CharAt(24, open) != '[') --open;
            std::string name;
            for (int at = open + 1; AttrAt(24, at) == Palette::Key; ++at) name += static_cast<char>(CharAt(24, at));
            drawn = name == "ESC" ? Key::Esc : name.size() == 1 ? KeyCode{name[0]} : -1;
        }
        EXPECT_EQ(OneLineMenuKeyAt(column), drawn) << "column " << column;
    }
}
