// The drawing tools through the main loop: keys and mouse reports in, cells
// of the display, the status line and undo out.
#include "../block/block_test_support.h"

#include "core/draw_modes.h"
#include "draw/pixel_colours.h"
#include "pages/history.h"

using namespace blocktest;
using headless::Click;
using headless::MouseKey;
using headless::Release;

namespace {

constexpr int kUpper = 0xDF, kLower = 0xDC, kFull = 0xDB;

KeyCode DragTo(int row, int column, int button = 0) { return MouseKey(MouseAction::Drag, button, row, column); }
KeyCode MousePress(int row, int column, int button) { return MouseKey(MouseAction::Press, button, row, column); }
KeyCode ReleaseOf(int row, int column, int button) { return MouseKey(MouseAction::Release, button, row, column); }

// The characters of rows top.. from column left, as the expected pictures are
// drawn: one text a row, code page 437 codes.
std::vector<std::string> Rows(int top, int left, int rows, int columns) {
    std::vector<std::string> text;
    for (int row = top; row < top + rows; ++row) text.push_back(RowText(row, left, columns));
    return text;
}
std::string Glyphs(std::initializer_list<int> codes) {
    std::string text;
    for (int code : codes) text += static_cast<char>(code);
    return text;
}

}  // namespace

// SPACE sets the pixel under the cursor, Down moves half a cell, Del clears;
// the status line counts pixel rows.
TEST(PixelTools, KeysSetAndClearHalves) {
    Start();
    MoveCursor(3, 10);
    Press({Key::AltV});
    EXPECT_EQ(RowText(24, 0, 19), "(07,11) Color Pix  ");
    Press({Key::Space});
    EXPECT_EQ(CharAt(3, 10), kUpper);
    EXPECT_EQ(AttrAt(3, 10), 0x0F);
    Press({Key::Down});
    EXPECT_EQ(RowText(24, 0, 8), "(08,11) ");
    EXPECT_EQ(Editor.CursorRow, 3);
    Press({Key::Enter});
    EXPECT_EQ(CharAt(3, 10), kFull);
    Press({Key::Up, Key::Del});
    EXPECT_EQ(CharAt(3, 10), kLower);
    EXPECT_EQ(AttrAt(3, 10), 0x0F);
    Press({Key::Down, Key::Backspace});
    EXPECT_EQ(CharAt(3, 10), ' ');  // both halves clear: a blank in the clear colour
    EXPECT_EQ(AttrAt(3, 10), 0x07);
    Press({Key::Down, Key::Down, Key::Down});  // lower half of row 3, then row 4 twice
    EXPECT_EQ(Editor.CursorRow, 5);
    EXPECT_EQ(RowText(24, 0, 8), "(11,11) ");
    Press({Key::Up, Key::Up, Key::Up, Key::Up, Key::Up, Key::Up, Key::Up, Key::Up, Key::Up, Key::Up, Key::Up});
    EXPECT_EQ(RowText(24, 0, 8), "(48,11) ");  // pixel row 1 up wraps to 48
    Press({Key::AltV});
    EXPECT_EQ(RowText(24, 0, 19), "(24,11) Color Text ");
    Press({Key::Space});  // without pixels SPACE types again
    EXPECT_EQ(CharAt(23, 10), ' ');
    EXPECT_EQ(Editor.CursorColumn, 11);
}

// Tab puts the pen down: each arrow then sets the pixel it reaches.
TEST(PixelTools, PenDrawsAsTheArrowsMove) {
    Start();
    MoveCursor(0, 0);
    Editor.TextColor = 0x0C;
    Press({Key::AltV, Key::Tab});
    EXPECT_EQ(RowText(24, 14, 5), "Pen  ");
    Press({Key::Right, Key::Right, Key::Down, Key::Down, Key::Tab, Key::Right});
    EXPECT_EQ(RowText(24, 14, 5), "Pix  ");
    EXPECT_EQ(Rows(0, 0, 2, 4), (std::vector<std::string>{Glyphs({kUpper, kUpper, kFull, ' '}),
                                                         Glyphs({' ', ' ', kUpper, ' '})}));
    EXPECT_EQ(AttrAt(0, 2), 0x0C);
}

// A pixel beside another of a colour its cell cannot hold: without iCE
// colours the new one wins, the other goes dim, the bell rings once.
TEST(PixelTools, BrightConflictsWithAndWithoutIceColours) {
    for (bool ice : {false, true}) {
        Start();
        SetBrightBackgrounds(ice);
        MoveCursor(1, 1);
        Editor.TextColor = 0x0C;
        Press({Key::AltV, Key::Space, Key::Down});
        headless::ResetRecords();
        Editor.TextColor = 0x0E;
        Press({Key::Space});
        // ▀ light red over yellow, or ▄ yellow under red.
        EXPECT_EQ(CharAt(1, 1), ice ? kUpper : kLower) << ice;
        EXPECT_EQ(AttrAt(1, 1), ice ? 0xEC : 0x4E) << ice;
        EXPECT_EQ(headless::BellCount(), ice ? 0 : 1) << ice;
        SetBrightBackgrounds(false);
    }
}

// A left drag sets pixels at pixel resolution: entering a cell from above
// reaches its upper half; a right drag clears. One stroke, one undo step.
TEST(PixelTools, MouseStrokesSetAndClearInOneStep) {
    Start();
    StartHistory();
    Press({Key::AltV});
    Press({MousePress(3, 5, 0), DragTo(4, 5), DragTo(4, 8), ReleaseOf(4, 8, 0)});
    // Pixel rows 6 (the press), 7 and 8 in column 5, then row 8 to column 8.
    EXPECT_EQ(Rows(3, 4, 2, 6), (std::vector<std::string>{Glyphs({' ', kFull, ' ', ' ', ' ', ' '}),
                                                         Glyphs({' ', kUpper, kUpper, kUpper, kUpper, ' '})}));
    EXPECT_EQ(Editor.CursorRow, 4);
    EXPECT_EQ(Editor.CursorColumn, 8);
    EXPECT_EQ(RowText(24, 0, 8), "(09,09) ");
    EXPECT_EQ(HistoryNow().UndoSteps, 1u);
    // Coming up into row 3 from row 4 reaches its lower half.
    Press({MousePress(4, 6, 2), DragTo(3, 6, 2), ReleaseOf(3, 6, 2)});
    EXPECT_EQ(CharAt(4, 6), ' ');
    EXPECT_EQ(CharAt(3, 6), ' ');
    EXPECT_EQ(CharAt(3, 5), kFull);
    EXPECT_EQ(HistoryNow().UndoSteps, 2u);
    Press({Key::CtrlZ});
    EXPECT_EQ(CharAt(4, 6), kUpper);
    Press({Key::CtrlZ});
    EXPECT_EQ(RowText(3, 0, 80), std::string(80, ' '));
    EXPECT_EQ(RowText(4, 0, 80), std::string(80, ' '));
}

// ALT-R with pixels on: a 5x5 pixel circle by keys, one undo step.
TEST(ShapeTools, PixelEllipseByKeys) {
    Start();
    StartHistory();
    MoveCursor(2, 3);
    const std::vector<KeyCode> points{Key::AltV,  Key::AltR,  Key::Space, Key::Down,  Key::Down, Key::Down,
                                      Key::Down,  Key::Right, Key::Right, Key::Right, Key::Right, Key::Space};
    Press(points);  // the keys end with the menu shown
    EXPECT_EQ(RowText(8, 35, 15), "\xB5 Draw Shapes \xC6");
    EXPECT_EQ(RowText(10, 31, 9), "L -  Line");
    EXPECT_EQ(RowText(16, 31, 11), "ESC  Aborts");
    Start();
    StartHistory();
    MoveCursor(2, 3);
    Press(points + std::vector<KeyCode>{'e'});
    // Pixel rows 4-8 of columns 3-7: .###. #...# #...# #...# .###.
    EXPECT_EQ(Rows(2, 3, 3, 5), (std::vector<std::string>{Glyphs({kLower, kUpper, kUpper, kUpper, kLower}),
                                                         Glyphs({kFull, ' ', ' ', ' ', kFull}),
                                                         Glyphs({' ', kUpper, kUpper, kUpper, ' '})}));
    EXPECT_EQ(RowText(24, 0, 19), "(05,04) Color Pix  ");  // the cursor back where it was
    EXPECT_EQ(HistoryNow().UndoSteps, 1u);
    Press({Key::CtrlZ});
    EXPECT_EQ(RowText(2, 0, 80) + RowText(3, 0, 80) + RowText(4, 0, 80), std::string(240, ' '));
}

// ALT-R in cells: the points by keys or the mouse, in any direction, the
// character asked for; ESC at any step draws nothing.
TEST(ShapeTools, CellShapesByKeysAndMouse) {
    struct Case {
        const char* Name;
        std::vector<KeyCode> Keys;
        std::vector<std::string> Expected;  // rows 1-4 from column 1
    } cases[] = {
        {"rectangle by keys", {Key::AltR, Key::Space, Key::Down, Key::Down, Key::Right, Key::Right, Key::Right,
                               Key::Space, 'r', '*'},
         {"     ", " ****", " *  *", " ****"}},
        {"filled rectangle up and left", {Key::AltR, Key::Space, Key::Up, Key::Left, Key::Left, Key::Space, 'B',
                                          Key::F1},
         {"\xDA\xDA   ", "\xDA\xDA   ", "     ", "     "}},
        {"line by a drag", {Key::AltR, MousePress(1, 1, 0), DragTo(2, 3), DragTo(4, 5), ReleaseOf(4, 5, 0), 'l', '#'},
         {"#    ", " #   ", "  ## ", "    #"}},
        {"ellipse by two clicks", {Key::AltR, Click(1, 1), Release(1, 1), Click(3, 3), Release(3, 3), 'e', 'o'},
         {" o   ", "o o  ", " o   ", "     "}},
        {"line by a click up and right", {Key::AltR, Key::Space, Click(1, 5), Release(1, 5), 'L', '/'},
         {"   //", " //  ", "     ", "     "}},
        {"ESC at the first point", {Key::AltR, Key::Esc}, {"     ", "     ", "     ", "     "}},
        {"ESC at the second point", {Key::AltR, Key::Space, Key::Right, Key::Esc}, {"     ", "     ", "     ", "     "}},
        {"ESC in the menu", {Key::AltR, Key::Space, Key::Space, Key::Esc}, {"     ", "     ", "     ", "     "}},
        {"a click outside the menu", {Key::AltR, Key::Space, Key::Space, Click(20, 70)}, {"     ", "     ", "     ", "     "}},
        {"a click on Line", {Key::AltR, Key::Space, Key::Right, Key::Space, Click(10, 40), '-'},
         {"     ", " --  ", "     ", "     "}},
        {"ESC for the character", {Key::AltR, Key::Space, Key::Space, 'R', Key::Esc}, {"     ", "     ", "     ", "     "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        MoveCursor(2, 2);
        const ScreenImage before = Snapshot();
        Press(c.Keys);
        std::vector<std::string> rows = Rows(1, 1, 4, 5);
        EXPECT_EQ(rows, c.Expected);
        // Row 24 and the cursor as they were.
        EXPECT_EQ(CellsChanged(before, 24, 0, 24, 79), 0);
        EXPECT_EQ(Editor.CursorRow, 2);
        EXPECT_EQ(Editor.CursorColumn, 2);
    }
}

// ALT-F in cells: the region of cells that look the same, holes left out;
// ENTER colours it only; ESC fills nothing; a click moves the fill.
TEST(FillTools, CellRegionsByKeysAndClick) {
    struct Case {
        const char* Name;
        std::vector<KeyCode> Keys;
        std::vector<std::string> Expected;  // rows 0-4, columns 0-6
        int InsideAttribute;                // of (1, 1) afterwards
    } cases[] = {
        {"inside the outline, round the hole", {Key::AltF, '.'},
         {"#####  ", "#...#  ", "#.#.#  ", "#...#  ", "#####  "}, 0x0E},
        {"F1 of the set", {Key::AltF, Key::F1},
         {"#####  ", "#\xB0\xB0\xB0#  ", "#\xB0#\xB0#  ", "#\xB0\xB0\xB0#  ", "#####  "}, 0x0E},
        {"ENTER: the colour only", {Key::AltF, Key::Enter},
         {"#####  ", "#   #  ", "# # #  ", "#   #  ", "#####  "}, 0x0E},
        {"ESC: nothing", {Key::AltF, Key::Esc}, {"#####  ", "#   #  ", "# # #  ", "#   #  ", "#####  "}, 0x07},
        {"a click outside the outline", {Key::AltF, Click(0, 6), Release(0, 6), '~'},
         {"#####~~", "#   #~~", "# # #~~", "#   #~~", "#####~~"}, 0x07},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        Editor.CharacterSet = 5;
        const char* picture[] = {"#####", "#   #", "# # #", "#   #", "#####"};
        for (int row = 0; row < 5; ++row) Draw(row, 0, picture[row], 0x07);
        Draw(2, 2, "#", 0x07);
        MoveCursor(1, 1);
        Editor.TextColor = 0x0E;
        const ScreenImage before = Snapshot();
        Press(c.Keys);
        EXPECT_EQ(Rows(0, 0, 5, 7), c.Expected);
        EXPECT_EQ(AttrAt(1, 1), c.InsideAttribute);
        EXPECT_EQ(AttrAt(0, 0), 0x07);
        EXPECT_EQ(CellsChanged(before, 24, 0, 24, 79), 0);  // the status line as it was
    }
}

// A blank matches a blank of its background whatever its foreground; text or
// another background stops the fill. The whole page fills at once.
TEST(FillTools, BlanksMatchByBackgroundAndAFullPage) {
    Start();
    Draw(0, 0, "  ", 0x1E);   // blue blanks, yellow foreground
    Draw(0, 2, "  ", 0x14);   // blue blanks, red foreground: the same look
    Draw(0, 4, " ", 0x24);    // green: another region
    Draw(0, 5, "a", 0x14);    // text in blue
    Draw(0, 6, " ", 0x17);
    MoveCursor(0, 0);
    Editor.TextColor = 0x4F;
    Press({Key::AltF, Key::Enter});
    for (int column = 0; column < 4; ++column) EXPECT_EQ(AttrAt(0, column), 0x4F) << column;
    EXPECT_EQ(AttrAt(0, 4), 0x24);
    EXPECT_EQ(AttrAt(0, 5), 0x14);
    EXPECT_EQ(AttrAt(0, 6), 0x17);

    Start();
    StartHistory();
    MoveCursor(12, 40);
    Press({Key::AltF, 'X'});
    for (int row = 0; row < 24; ++row) ASSERT_EQ(RowText(row), std::string(80, 'X')) << row;
    EXPECT_EQ(RowText(24, 0, 8), "(13,41) ");
    EXPECT_EQ(HistoryNow().UndoSteps, 1u);
    Press({Key::CtrlZ});
    for (int row = 0; row < 24; ++row) ASSERT_EQ(RowText(row), std::string(80, ' ')) << row;
}

// With pixels on ALT-F fills the pixels of one colour without asking; so
// does a middle click.
TEST(FillTools, PixelRegions) {
    for (bool byMouse : {false, true}) {
        SCOPED_TRACE(byMouse ? "middle click" : "ALT-F");
        Start();
        // A pixel ring: rows 0-1 of columns 0-2 hold pixel rows 0-3.
        // Pixels: ### / #.# / #.# / ###; the inside is pixel rows 1-2 of column 1.
        Draw(0, 0, "\xDB\xDF\xDB", 0x0C);
        Draw(1, 0, "\xDB\xDC\xDB", 0x0C);
        MoveCursor(0, 1);
        Editor.TextColor = 0x01;
        Press({Key::AltV});
        if (byMouse) Press({MouseKey(MouseAction::Press, 1, 0, 5), MouseKey(MouseAction::Release, 1, 0, 5)});
        else Press({Key::Down, Key::AltF});
        if (byMouse) {
            // Outside the ring: every pixel of the page but the ring turns blue.
            EXPECT_EQ(CharAt(0, 5), kFull);
            EXPECT_EQ(AttrAt(0, 5) & 0x0F, 0x01);
            EXPECT_EQ(CharAt(0, 1), kUpper);  // the hole inside is not reached
            EXPECT_EQ(AttrAt(0, 1), 0x0C);
        } else {
            EXPECT_EQ(CharAt(0, 1), kUpper);
            EXPECT_EQ(AttrAt(0, 1), 0x1C);  // light red over blue
            EXPECT_EQ(CharAt(1, 1), kLower);
            EXPECT_EQ(AttrAt(1, 1), 0x1C);  // blue over light red
            EXPECT_EQ(CharAt(0, 5), ' ');
        }
    }
}

// Under a mirror, typed characters, deletions, pixels, shapes and fills are
// drawn at their images too, mirrored; ALT-M cycles and the status line shows
// which. Each key stays one undo step.
TEST(MirrorTools, EverythingAlsoAtItsImage) {
    struct Probe {
        int Row, Column, Character;
    };
    struct Case {
        const char* Name;
        std::vector<KeyCode> Keys;  // from (0, 0) with the mirror already cycled
        int Cycles;                 // ALT-M presses: 1 left-right, 2 up-down, 3 both
        std::vector<Probe> Probes;
    } cases[] = {
        {"typing left-right", {'(', '/'}, 1, {{0, 0, '('}, {0, 79, ')'}, {0, 1, '/'}, {0, 78, '\\'}}},
        {"typing up-down", {'/', Key::F1}, 2, {{0, 0, '/'}, {23, 0, '\\'}, {0, 1, 0xDA}, {23, 1, 0xC0}}},
        {"a corner in both", {Key::F1}, 3, {{0, 0, 0xDA}, {0, 79, 0xBF}, {23, 0, 0xC0}, {23, 79, 0xD9}}},
        {"a deletion closes up each half",
         {'a', 'b', Key::Home, Key::Del}, 1, {{0, 0, 'b'}, {0, 79, 'b'}, {0, 78, ' '}, {0, 1, ' '}}},
        {"a deletion in the right half",
         {Key::End, 'z', Key::Up, Key::End, Key::Left, Key::Del}, 1,
         {{0, 78, 'z'}, {0, 79, ' '}, {0, 1, 'z'}, {0, 0, ' '}}},
        {"inserting makes room in each half",
         {'a', 'b', Key::Home, Key::Ins, 'x'}, 1,
         {{0, 0, 'x'}, {0, 1, 'a'}, {0, 2, 'b'}, {0, 79, 'x'}, {0, 78, 'a'}, {0, 77, 'b'}, {0, 3, ' '}}},
        {"inserting loses the cell by the axis, on both sides",
         std::vector<KeyCode>{Key::End} + std::vector<KeyCode>(40, Key::Left) +
             std::vector<KeyCode>{'q', Key::Home, Key::Ins, 'x'},
         1, {{0, 38, ' '}, {0, 39, ' '}, {0, 40, ' '}, {0, 41, ' '}, {0, 0, 'x'}, {0, 79, 'x'}}},
        {"inserting up-down shifts both rows as typing does", {'a', Key::Home, Key::Ins, 'x'}, 2,
         {{0, 0, 'x'}, {0, 1, 'a'}, {23, 0, 'x'}, {23, 1, 'a'}}},
        {"a deletion up-down", {'a', 'b', Key::Home, Key::Del}, 2, {{0, 0, 'b'}, {23, 0, 'b'}, {23, 1, ' '}}},
        {"a pixel in both", {Key::AltV, Key::Space}, 3, {{0, 0, 0xDF}, {0, 79, 0xDF}, {23, 0, 0xDC}, {23, 79, 0xDC}}},
        {"a cell line", {Key::AltR, Key::Space, Key::Right, Key::Right, Key::Space, 'L', '<'}, 1,
         {{0, 0, '<'}, {0, 2, '<'}, {0, 77, '>'}, {0, 79, '>'}, {0, 3, ' '}}},
        {"a fill of the left half stays left", {Key::AltF, '#'}, 2, {{0, 79, '#'}, {23, 0, '#'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        StartHistory();
        for (int i = 0; i < c.Cycles; ++i) Press({Key::AltM});
        const int marks[] = {' ', 0x1D, 0x12, 0xC5};
        EXPECT_EQ(CharAt(24, 18), marks[c.Cycles]);
        EXPECT_EQ(RowText(24, 23, 9), "Pg 01,01 ");  // no field lost
        EXPECT_EQ(RowText(24, 32, 7), "Set:01 ");
        Press(c.Keys);
        for (const Probe& p : c.Probes) EXPECT_EQ(CharAt(p.Row, p.Column), p.Character) << p.Row << "," << p.Column;
        // Undo takes back the last key with its images.
        const size_t steps = HistoryNow().UndoSteps;
        Press({Key::CtrlZ});
        EXPECT_EQ(HistoryNow().UndoSteps, steps - 1);
    }
    Start();
    for (int i = 0; i < 4; ++i) Press({Key::AltM});
    EXPECT_EQ(CharAt(24, 18), ' ');
    Press({'x'});
    EXPECT_EQ(CharAt(0, 79), ' ');
}

// ALT-B: a click for the second corner above or left of the first marks
// the rectangle between the two, as a drag does.
TEST(BlockMouse, SecondCornerClickInEveryDirection) {
    struct Case {
        int Row, Column;  // the second click; the first corner is (5, 10)
        int Top, Left, Bottom, Right;
    } cases[] = {
        {8, 14, 5, 10, 8, 14}, {2, 3, 2, 3, 5, 10}, {2, 14, 2, 10, 5, 14}, {8, 3, 5, 3, 8, 10}, {5, 10, 5, 10, 5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Row) + "," + std::to_string(c.Column));
        Start();
        DrawPattern();
        MoveCursor(0, 0);
        Press({Key::AltB, Click(5, 10), Release(5, 10), Click(c.Row, c.Column), Release(c.Row, c.Column)});
        EXPECT_EQ(LastMarkedBlock().Top, c.Top);
        EXPECT_EQ(LastMarkedBlock().Left, c.Left);
        EXPECT_EQ(LastMarkedBlock().Bottom, c.Bottom);
        EXPECT_EQ(LastMarkedBlock().Right, c.Right);
        EXPECT_EQ(RowText(5, 32, 18), "\xB5 Block Commands \xC6");  // the menu is open
        for (int row = 0; row < 24; ++row)
            for (int column = 0; column < 80; ++column) {
                if (row >= 5 && row <= 21 && column >= 29 && column <= 53) continue;  // under the menu
                const bool inside = row >= c.Top && row <= c.Bottom && column >= c.Left && column <= c.Right;
                const int drawn = PatternCell(row, column).Attribute;
                ASSERT_EQ(AttrAt(row, column), inside ? InvertAttribute(drawn) : drawn) << row << "," << column;
            }
    }
}

// The mode field answers clicks: its letters turn pixels on and off, its
// last column cycles the mirror.
TEST(PixelTools, ModeFieldClicks) {
    Start();
    Press({Click(24, 15), Release(24, 15)});
    EXPECT_TRUE(Tools.Pixels);
    EXPECT_EQ(RowText(24, 14, 5), "Pix  ");
    Press({Click(24, 18), Release(24, 18), Click(24, 18), Release(24, 18)});
    EXPECT_EQ(Tools.Mirror, MirrorMode::UpDown);
    EXPECT_EQ(CharAt(24, 18), 0x12);
    Press({Key::AltR});
    EXPECT_EQ(RowText(24, 0, 19), "Move to First Point");
    Press({Click(24, 14), Release(24, 14)});
    EXPECT_FALSE(Tools.Pixels);
}


// The tools work on the page shown, whichever it is, and undo finds them
// there; the other page is left alone.
TEST(FillTools, OnASecondPageAndItsUndo) {
    Start();
    StartHistory();
    Press(Script("one", Key::AltE, "a"));  // page 2 of 2, shown
    ASSERT_EQ(Editor.PageNumber, 2);
    MoveCursor(5, 5);
    Press({Key::AltF, '+', Key::AltV, Key::AltR, Key::Space, Key::Down, Key::Right, Key::Space, 'B'});
    EXPECT_EQ(RowText(0, 0, 3), "+++");
    // The filled rectangle of pixel rows 10-11, columns 5-6: two full cells.
    EXPECT_EQ(CharAt(5, 5), kFull);
    EXPECT_EQ(CharAt(5, 6), kFull);
    Press({Key::CtrlZ});
    EXPECT_EQ(CharAt(5, 5), '+');
    Press({Key::CtrlZ});
    EXPECT_EQ(RowText(0, 0, 3), "   ");
    EXPECT_EQ(Editor.PageNumber, 2);
    EXPECT_EQ(ImageRowText(*Editor.FirstPage.Buffer, 0, 0, 3), "one");
}
