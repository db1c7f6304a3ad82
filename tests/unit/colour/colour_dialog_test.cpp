#include <cstring>
#include <string>
#include <vector>

#include "colour/colour_dialog.h"
#include "colour/colour_state.h"
#include "test_support.h"

namespace {

std::vector<KeyCode> Repeat(KeyCode key, int times) { return std::vector<KeyCode>(times, key); }

// Inside ALT-A opened on text colour 15 (foreground 7, bright, on black): the
// keys a user presses to reach a colour.
std::vector<KeyCode> ComposeFrom15(int color) {
    std::vector<KeyCode> keys;
    if (color & 128) keys.push_back(Key::F5);
    if (!(color & 8)) keys.push_back(Key::F6);
    return keys + Repeat(Key::F2, ((color & 7) + 1) % 8) + Repeat(Key::F4, (color >> 4) & 7);
}

// From start-up: ALT-A, the keys, ESC. Leaves TextColor at colour.
std::vector<KeyCode> SetTextColor(int color) { return Script(Key::AltA) + ComposeFrom15(color) + Script(Key::Esc); }

// From start-up (clear colour 7): ALT-D, the background steps, ESC.
std::vector<KeyCode> SetClearColor(int color) {
    return Script(Key::AltD) + Repeat(Key::F4, (color >> 4) & 7) + Script(Key::Esc);
}

struct Piece {
    int row;
    int column;
    int color;
    const char* text;
};

// The dialog's fixed pieces as the user sees them.
const Piece kBoth[] = {
    {0, 35, 10, "Tessela"},
    {9, 15, 14, "Back Ground Color"},
    {11, 35, 15, "\x11"}, {11, 36, 12, "F3"}, {11, 40, 12, "F4"}, {11, 42, 15, "\x10"},
    {23, 32, 15, "ESC"}, {23, 36, 14, "To Return"},
};
const Piece kTextOnly[] = {
    {1, 29, 10, "TEXT Color Selection"},
    {4, 15, 14, "Fore Ground Color"},
    {6, 35, 15, "\x11"}, {6, 36, 12, "F1"}, {6, 40, 12, "F2"}, {6, 42, 15, "\x10"},
    {15, 22, 12, "F5"}, {15, 57, 12, "F6"},
    {16, 20, 14, "Toggle"}, {16, 55, 14, "Toggle"},
    {17, 20, 14, "Blink"}, {17, 55, 14, "Bright"},
};
const Piece kClearOnly[] = {
    {1, 26, 10, "CLEAR Screen Color Selection"},
};

void Put(ScreenImage& image, const Piece& piece) {
    for (int i = 0; piece.text[i] != '\0'; ++i)
        image.Cells[piece.row][piece.column + i] =
            Cell{static_cast<uint8_t>(piece.text[i]), static_cast<uint8_t>(piece.color)};
}

// The whole dialog screen for a colour being composed: grey blanks, the
// fixed pieces, swatches, markers, indicators and the sample.
ScreenImage ExpectedDialog(bool clearScreen, int color) {
    ScreenImage image;
    for (auto& row : image.Cells)
        for (Cell& cell : row) cell = Cell{' ', 7};
    for (const Piece& piece : kBoth) Put(image, piece);
    const int background = (color >> 4) & 7;
    for (int k = 0; k < 8; ++k) Put(image, {9, 33 + 4 * k, 16 * k, "   "});
    Put(image, {10, 34 + 4 * background, 15, "\x18"});
    if (clearScreen) {
        for (const Piece& piece : kClearOnly) Put(image, piece);
        Put(image, {20, 27, color, "Current CLEAR Screen Color"});
        return image;
    }
    for (const Piece& piece : kTextOnly) Put(image, piece);
    for (int k = 0; k < 8; ++k) Put(image, {4, 33 + 4 * k, (color & 0x88) + k, "XXX"});
    Put(image, {5, 34 + 4 * (color & 7), 15, "\x18"});
    Put(image, (color & 128) ? Piece{14, 21, 143, " ON"} : Piece{14, 21, 7, "OFF"});
    Put(image, (color & 8) ? Piece{14, 56, 15, " ON"} : Piece{14, 56, 7, "OFF"});
    Put(image, {20, 30, color, "Current TEXT Color"});
    return image;
}

std::string Difference(const ScreenImage& expected, int fromRow = 0, int toRow = 24) {
    for (int row = fromRow; row <= toRow; ++row)
        for (int column = 0; column < 80; ++column) {
            const Cell& want = expected.Cells[row][column];
            if (want.Character != CharAt(row, column) || want.Attribute != AttrAt(row, column))
                return "first difference at (" + std::to_string(row) + ", " + std::to_string(column) + "): got " +
                       std::to_string(CharAt(row, column)) + "/" + std::to_string(AttrAt(row, column)) +
                       ", want " + std::to_string(want.Character) + "/" + std::to_string(want.Attribute);
        }
    return "";
}

ScreenImage Display() {
    ScreenImage image;
    std::memcpy(&image, &platform::DisplayMemory, sizeof image);
    return image;
}

// The cells of a marker row other than the one marker are grey blanks.
std::string MarkerRowProblem(int row, int swatch) {
    for (int column = 0; column < 80; ++column) {
        const bool marker = column == 34 + 4 * swatch;
        const int wantCharacter = marker ? 24 : ' ';
        const int wantAttribute = marker ? 15 : 7;
        if (CharAt(row, column) != wantCharacter || AttrAt(row, column) != wantAttribute)
            return "row " + std::to_string(row) + " column " + std::to_string(column);
    }
    return "";
}

}  // namespace

TEST(ColorDialog, ScreenCellForCell) {
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        bool clearScreen;
        int color;  // the colour the dialog shows
    };
    const Case cases[] = {
        {"ALT-A on 15", Script(Key::AltA), false, 15},
        {"ALT-A on 0x9C", SetTextColor(0x9C) + Script(Key::AltA), false, 0x9C},
        {"ALT-A on 0", SetTextColor(0) + Script(Key::AltA), false, 0},
        {"ALT-A on 0xFF", SetTextColor(0xFF) + Script(Key::AltA), false, 0xFF},
        {"F5 turns blink on", Script(Key::AltA, Key::F5), false, 0x8F},
        {"F5 twice", Script(Key::AltA, Key::F5, Key::F5), false, 15},
        {"F6 F2 F4 F4", Script(Key::AltA, Key::F6, Key::F2, Key::F4, Key::F4), false, 0x20},
        {"blue clear colour, ALT-A", SetClearColor(0x17) + Script(Key::AltA), false, 15},
        {"ALT-D on 7", Script(Key::AltD), true, 7},
        {"ALT-D on 0x17", SetClearColor(0x17) + Script(Key::AltD), true, 0x17},
        {"ALT-D F3", Script(Key::AltD, Key::F3), true, 0x77},
        {"ALT-D foreground keys", Script(Key::AltD, Key::F1, Key::F2, Key::Left, Key::Right, Key::F5, Key::F6), true,
         7},
    };
    for (const Case& c : cases) {
        RunKeys(Script("drawing under the dialog", Key::Down, Key::Down) + c.keys);
        EXPECT_EQ(Difference(ExpectedDialog(c.clearScreen, c.color)), "") << c.name;
        EXPECT_EQ(platform::HardwareCursor.StartLine, 32) << c.name;  // no cursor while it is open
        EXPECT_EQ(Editor.ClearColor, 7) << c.name;
    }
}

TEST(ColorDialog, EscAtOnceStoresTheSameColor) {
    for (int color : {0, 7, 8, 15, 0x70, 0x80, 0x8F, 0x9C, 0xF0, 0xFF}) {
        RunKeys(SetClearColor(0x37) + SetTextColor(color) + Script(Key::AltA, Key::Esc));
        EXPECT_EQ(Editor.TextColor, color);
        EXPECT_EQ(Editor.ClearColor, 0x37) << "text colour " << color;
    }
    for (int background = 0; background < 8; ++background) {
        const int clear = 16 * background + 7;
        RunKeys(SetTextColor(0x9C) + SetClearColor(clear) + Script(Key::AltD, Key::Esc));
        EXPECT_EQ(Editor.ClearColor, clear);
        EXPECT_EQ(Editor.TextColor, 0x9C) << "clear colour " << clear;
    }
}

// Every one of the 256 attributes can be composed, and the status line's
// colour field shows it afterwards.
TEST(ColorDialog, ComposesEveryAttribute) {
    for (int color = 0; color < 256; ++color) {
        RunKeys(SetTextColor(color));
        ASSERT_EQ(Editor.TextColor, color);
        EXPECT_EQ(RowText(24, 8, 6), "Color ");
        for (int column = 8; column < 14; ++column) ASSERT_EQ(AttrAt(24, column), color) << column;
    }
}

TEST(ColorDialog, StepsWrapWithoutLeavingAMarker) {
    struct Case {
        std::vector<KeyCode> keys;  // after ALT-A on 15 or ALT-D on 7
        bool clearScreen;
        int foreground;  // swatch of the foreground marker
        int background;  // swatch of the background marker
        int result;      // the colour ESC stores
    };
    const Case cases[] = {
        {Script(Key::F2), false, 0, 0, 0x08},
        {Script(Key::Right), false, 0, 0, 0x08},
        {Script(Key::F2, Key::F1), false, 7, 0, 0x0F},
        {Script(Key::Right, Key::Left), false, 7, 0, 0x0F},
        {Script(Key::F2, Key::F1, Key::F1), false, 6, 0, 0x0E},
        {Repeat(Key::F2, 8), false, 7, 0, 0x0F},
        {Repeat(Key::F1, 9), false, 6, 0, 0x0E},
        {Script(Key::F3), false, 7, 7, 0x7F},
        {Script(Key::Up), false, 7, 7, 0x7F},
        {Script(Key::F3, Key::F4), false, 7, 0, 0x0F},
        {Script(Key::Up, Key::Down), false, 7, 0, 0x0F},
        {Repeat(Key::F4, 8), false, 7, 0, 0x0F},
        {Script(Key::F3, Key::F2, Key::F4, Key::F1), false, 7, 0, 0x0F},
        {Script(Key::F3), true, 0, 7, 0x77},
        {Script(Key::Up), true, 0, 7, 0x77},
        {Script(Key::F3, Key::F4), true, 0, 0, 0x07},
        {Repeat(Key::Down, 8), true, 0, 0, 0x07},
        {Script(Key::F4), true, 0, 1, 0x17},
    };
    for (const Case& c : cases) {
        const std::vector<KeyCode> open = Script(c.clearScreen ? Key::AltD : Key::AltA) + c.keys;
        RunKeys(open);
        const std::string keys = "keys " + std::to_string(c.keys.size()) + " from " + std::to_string(c.keys[0]) +
                                 (c.clearScreen ? " (clear)" : " (text)");
        if (c.clearScreen) EXPECT_EQ(RowText(5), std::string(80, ' ')) << keys;  // no foreground row at all
        else EXPECT_EQ(MarkerRowProblem(5, c.foreground), "") << keys;
        EXPECT_EQ(MarkerRowProblem(10, c.background), "") << keys;
        EXPECT_EQ(Difference(ExpectedDialog(c.clearScreen, c.result)), "") << keys;

        RunKeys(open + Script(Key::Esc));
        EXPECT_EQ(c.clearScreen ? Editor.ClearColor : Editor.TextColor, c.result) << keys;
    }
}

TEST(ColorDialog, BrightWhiteOpening) {
    RunKeys(Script(Key::AltA));
    EXPECT_EQ(MarkerRowProblem(5, 7), "");
    EXPECT_EQ(MarkerRowProblem(10, 0), "");
    EXPECT_EQ(RowText(14, 21, 3), "OFF");
    EXPECT_EQ(AttrAt(14, 21), 7);
    EXPECT_EQ(RowText(14, 56, 3), " ON");
    EXPECT_EQ(AttrAt(14, 58), 15);
    RunKeys(Script(Key::AltA, Key::F3, Key::Esc));
    EXPECT_EQ(Editor.TextColor, 127);
}

TEST(ColorDialog, BlinkingLightRedOnBlueOpening) {
    RunKeys(SetTextColor(0x9C) + Script(Key::AltA));
    EXPECT_EQ(ColorDialog.Blink, 128);
    EXPECT_EQ(ColorDialog.Background, 16);
    EXPECT_EQ(ColorDialog.Bright, 8);
    EXPECT_EQ(ColorDialog.Foreground, 4);
    for (int k = 0; k < 8; ++k)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(AttrAt(4, 33 + 4 * k + i), 0x88 + k) << "swatch " << k;
    EXPECT_EQ(RowText(14, 21, 3), " ON");
    EXPECT_EQ(AttrAt(14, 22), 143);
    EXPECT_EQ(MarkerRowProblem(5, 4), "");
    EXPECT_EQ(MarkerRowProblem(10, 1), "");
    EXPECT_EQ(AttrAt(20, 30), 0x9C);
}

TEST(ColorDialog, KeysWithoutAMeaningChangeNothing) {
    struct Case {
        std::vector<KeyCode> open;     // from start-up up to the dialog's first screen
        std::vector<KeyCode> ignored;  // keys that must change nothing
        int textColor;                // the colours after ESC
        int clearColor;
    };
    const std::vector<KeyCode> others = Script('a', Key::Enter, Key::Space, Key::F7, Key::F10, Key::Home, Key::PgDn,
                                               Key::AltA, Key::AltD, Key::Del);
    const std::vector<KeyCode> blueD = SetClearColor(0x17) + Script(Key::AltD);
    const Case cases[] = {
        {blueD, Script(Key::F1), 15, 0x17},
        {blueD, Script(Key::F2), 15, 0x17},
        {blueD, Script(Key::Left), 15, 0x17},
        {blueD, Script(Key::Right), 15, 0x17},
        {blueD, Script(Key::F5), 15, 0x17},
        {blueD, Script(Key::F6), 15, 0x17},
        {SetClearColor(0x77) + Script(Key::AltD), Script(Key::F5, Key::F6, Key::F1, Key::Right, Key::F5), 15, 0x77},
        {blueD, others, 15, 0x17},
        {SetTextColor(0x9C) + Script(Key::AltA), others, 0x9C, 7},
    };
    for (const Case& c : cases) {
        RunKeys(c.open);
        const ScreenImage opened = Display();
        const ColorDialogState parts = ColorDialog;
        RunKeys(c.open + c.ignored);
        EXPECT_EQ(Difference(opened), "") << "first key " << c.ignored[0];
        EXPECT_EQ(ColorDialog.Foreground, parts.Foreground);
        EXPECT_EQ(ColorDialog.Bright, parts.Bright);
        EXPECT_EQ(ColorDialog.Background, parts.Background);
        EXPECT_EQ(ColorDialog.Blink, parts.Blink);
        RunKeys(c.open + c.ignored + Script(Key::Esc));
        EXPECT_EQ(Editor.TextColor, c.textColor) << "first key " << c.ignored[0];
        EXPECT_EQ(Editor.ClearColor, c.clearColor) << "first key " << c.ignored[0];
    }
}

// The text-colour dialog works with grey blanks but puts the clear colour
// back; the blanks made afterwards are in it again.
TEST(ColorDialog, TextColorLeavesClearColorAlone) {
    RunKeys(SetClearColor(0x17) + Script(Key::AltA, Key::F3, Key::F1, Key::F5, Key::F6, Key::Esc));
    EXPECT_EQ(Editor.ClearColor, 0x17);
    EXPECT_EQ(Editor.TextColor, 0xF6);
    RunKeys(SetClearColor(0x17) + Script(Key::AltA, Key::Esc, "ab", Key::Home, Key::Del));
    EXPECT_EQ(RowText(0, 0, 2), "b ");
    EXPECT_EQ(AttrAt(0, 79), 0x17);  // the blank the deletion brings in
}

TEST(ColorDialog, DrawingCursorAndStatusLineAfterwards) {
    struct Case {
        std::vector<KeyCode> drawing;
        std::vector<KeyCode> dialog;
        int textColor;
        int clearColor;
    };
    const std::vector<KeyCode> typed = Script("Hello", Key::Down, Key::F3, "xy", Key::Ins, Key::Left);
    const std::vector<KeyCode> corner = Script("ab", Key::PgDn);
    const Case cases[] = {
        {typed, Script(Key::AltA, Key::F2, Key::F4, Key::Esc), 0x18, 7},
        {typed, Script(Key::AltA, Key::Esc), 15, 7},
        {corner, Script(Key::AltA, Key::F5, Key::F6, Key::Up, Key::Esc), 0xF7, 7},
        {typed, Script(Key::AltD, Key::F4, Key::Esc), 15, 0x17},
        {corner, Script(Key::AltD, Key::Up, Key::Esc), 15, 0x77},
    };
    for (const Case& c : cases) {
        RunKeys(c.drawing);
        const ScreenImage before = Display();
        const auto cursor = platform::HardwareCursor;
        const int row = Editor.CursorRow, column = Editor.CursorColumn;

        RunKeys(c.drawing + c.dialog);
        ScreenImage expected = before;
        // ALT-A redraws the status line with "Color " in the new colour; ALT-D
        // leaves it as it was.
        for (int i = 8; i < 14; ++i) expected.Cells[24][i].Attribute = static_cast<uint8_t>(c.textColor);
        EXPECT_EQ(Difference(expected), "") << "text " << c.textColor << " clear " << c.clearColor;
        EXPECT_EQ(std::memcmp(Editor.CurrentPage->Buffer->Cells, before.Cells, 24 * 160), 0);
        EXPECT_EQ(Editor.TextColor, c.textColor);
        EXPECT_EQ(Editor.ClearColor, c.clearColor);
        EXPECT_EQ(Editor.CursorRow, row);
        EXPECT_EQ(Editor.CursorColumn, column);
        EXPECT_EQ(platform::HardwareCursor.Row, cursor.Row);
        EXPECT_EQ(platform::HardwareCursor.Column, cursor.Column);
        EXPECT_EQ(platform::HardwareCursor.StartLine, cursor.StartLine);
        EXPECT_EQ(platform::HardwareCursor.EndLine, cursor.EndLine);
    }
    // The next character typed takes the new colour.
    RunKeys(Script(Key::AltA, Key::F1, Key::F3, Key::Esc, "z"));
    EXPECT_EQ(CharAt(0, 0), 'z');
    EXPECT_EQ(AttrAt(0, 0), 0x7E);
}
