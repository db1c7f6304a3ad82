// The renderer against a real terminal model: its bytes are fed to libvterm,
// whose screen must then show the display memory's glyphs, colours and cursor.
#include <gtest/gtest.h>
#include <vterm.h>

#include <random>
#include <string>

#include "platform/cp437.h"
#include "platform/renderer.h"

using platform::ColorMode;
using platform::HardwareCursorState;
using platform::RenderDisplay;
using platform::TerminalScreen;

TEST(Renderer, PcColorsSwapRedAndBlueForAnsi) {
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int color = 0; color < 16; ++color) EXPECT_EQ(AnsiColor(color), expected[color]) << color;
}


namespace {

// A terminal emulator's screen, fed with what the renderer sends.
class TerminalModel {
public:
    TerminalModel(int rows = kScreenRows, int columns = kScreenColumns) {
        vt = vterm_new(rows, columns);
        vterm_set_utf8(vt, 1);
        screen = vterm_obtain_screen(vt);
        callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            auto* self = static_cast<TerminalModel*>(user);
            if (prop == VTERM_PROP_CURSORVISIBLE) self->CursorVisible = value->boolean;
            if (prop == VTERM_PROP_CURSORSHAPE) self->CursorShape = value->number;
            if (prop == VTERM_PROP_CURSORBLINK) self->CursorBlink = value->boolean;
            return 1;
        };
        vterm_screen_set_callbacks(screen, &callbacks, this);
        vterm_screen_reset(screen, 1);
    }
    ~TerminalModel() { vterm_free(vt); }
    TerminalModel(const TerminalModel&) = delete;
    TerminalModel& operator=(const TerminalModel&) = delete;

    void Feed(const std::string& bytes) { vterm_input_write(vt, bytes.data(), bytes.size()); }

    VTermScreenCell CellAt(int row, int column) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
        return cell;
    }
    VTermPos Cursor() const {
        VTermPos position{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt), &position);
        return position;
    }

    bool CursorVisible = true;
    int CursorShape = 0;
    bool CursorBlink = false;

private:
    VTerm* vt;
    VTermScreen* screen;
    VTermScreenCallbacks callbacks{};
};

// The model shows the cell's glyph and colours: 16 colours by ANSI index, or
// the VGA palette exactly; blink from bit 7, or with bright backgrounds bit 7
// as part of the background and no blink.
void ExpectCellShown(const TerminalModel& model, int row, int column, Cell cell, ColorMode mode,
                     bool brightBackgrounds = false) {
    const VTermScreenCell shown = model.CellAt(row, column);
    const char32_t glyph = platform::Cp437Table[cell.Character];
    const char32_t got = shown.chars[0] == 0 ? U' ' : shown.chars[0];
    ASSERT_EQ(got, glyph) << "glyph at " << row << "," << column;
    const int foreground = cell.Attribute & 0x0F;
    const int background = (cell.Attribute >> 4) & (brightBackgrounds ? 15 : 7);
    if (mode == ColorMode::Ansi16) {
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&shown.fg) && VTERM_COLOR_IS_INDEXED(&shown.bg));
        ASSERT_EQ(shown.fg.indexed.idx, AnsiColor(foreground)) << "foreground at " << row << "," << column;
        ASSERT_EQ(shown.bg.indexed.idx, AnsiColor(background)) << "background at " << row << "," << column;
    } else if (mode == ColorMode::Cube256) {
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&shown.fg) && VTERM_COLOR_IS_INDEXED(&shown.bg));
        ASSERT_EQ(shown.fg.indexed.idx, platform::Cube256Table[foreground]) << "foreground at " << row << "," << column;
        ASSERT_EQ(shown.bg.indexed.idx, platform::Cube256Table[background]) << "background at " << row << "," << column;
    } else {
        ASSERT_TRUE(VTERM_COLOR_IS_RGB(&shown.fg) && VTERM_COLOR_IS_RGB(&shown.bg));
        const uint32_t fg = platform::VgaPaletteTable[foreground], bg = platform::VgaPaletteTable[background];
        ASSERT_EQ((shown.fg.rgb.red << 16) | (shown.fg.rgb.green << 8) | shown.fg.rgb.blue, fg);
        ASSERT_EQ((shown.bg.rgb.red << 16) | (shown.bg.rgb.green << 8) | shown.bg.rgb.blue, bg);
    }
    const bool blinks = (cell.Attribute & 0x80) != 0 && !brightBackgrounds;
    ASSERT_EQ(shown.attrs.blink, blinks ? 1u : 0u) << "blink at " << row << "," << column;
    ASSERT_EQ(shown.attrs.bold, 0u);
}

void ExpectScreenShown(const TerminalModel& model, const ScreenImage& memory, const HardwareCursorState& cursor,
                       ColorMode mode, bool brightBackgrounds = false) {
    for (int row = 0; row < kScreenRows; ++row)
        for (int column = 0; column < kScreenColumns; ++column)
            ExpectCellShown(model, row, column, memory.Cells[row][column], mode, brightBackgrounds);
    const bool hidden = (cursor.StartLine & 0x20) != 0;
    EXPECT_EQ(model.CursorVisible, !hidden);
    if (!hidden) {
        EXPECT_EQ(model.Cursor().row, cursor.Row);
        EXPECT_EQ(model.Cursor().col, cursor.Column);
    }
}

class RendererModes : public testing::TestWithParam<ColorMode> {};

ScreenImage RandomScreen(std::mt19937& random) {
    ScreenImage image;
    for (auto& row : image.Cells)
        for (Cell& cell : row) cell = Cell{static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
    return image;
}

}  // namespace

// A full paint, then rounds of scattered changes (single cells, runs, whole
// rows, nothing at all): after each update the model shows the display memory.
TEST_P(RendererModes, ModelShowsTheDisplayMemoryAfterEveryUpdate) {
    const ColorMode mode = GetParam();
    std::mt19937 random(42);
    TerminalModel model;
    TerminalScreen shown;
    ScreenImage memory = RandomScreen(random);
    HardwareCursorState cursor{3, 7, 6, 7};
    std::string out;
    RenderDisplay(shown, memory, cursor, mode, out);
    model.Feed(out);
    ExpectScreenShown(model, memory, cursor, mode);
    for (int round = 0; round < 60; ++round) {
        const int changes = static_cast<int>(random() % 40);
        for (int i = 0; i < changes; ++i) {
            Cell& cell = memory.Cells[random() % kScreenRows][random() % kScreenColumns];
            // Mostly the same colours as before, as typing does.
            cell.Character = static_cast<uint8_t>(random());
            if (random() % 3 == 0) cell.Attribute = static_cast<uint8_t>(random());
        }
        if (round % 10 == 3)
            for (Cell& cell : memory.Cells[random() % kScreenRows]) cell = Cell{' ', 0x1F};
        cursor.Row = static_cast<int>(random() % kScreenRows);
        cursor.Column = static_cast<int>(random() % kScreenColumns);
        cursor.StartLine = (round % 4 == 0) ? 32 : (round % 4 == 1 ? 0 : 6);
        out.clear();
        RenderDisplay(shown, memory, cursor, mode, out);
        model.Feed(out);
        ExpectScreenShown(model, memory, cursor, mode);
        if (HasFatalFailure()) return;
    }
}

TEST_P(RendererModes, EveryCodeShowsItsGlyph) {
    TerminalModel model;
    TerminalScreen shown;
    ScreenImage memory;
    for (int code = 0; code < kScreenRows * kScreenColumns; ++code)
        memory.Cells[code / kScreenColumns][code % kScreenColumns] =
            Cell{static_cast<uint8_t>(code), static_cast<uint8_t>(code * 7)};
    std::string out;
    RenderDisplay(shown, memory, HardwareCursorState{}, GetParam(), out);
    model.Feed(out);
    ExpectScreenShown(model, memory, HardwareCursorState{}, GetParam());
}

// Bit 7 as a bright background (iCE colours): rounds of changes, with the
// meaning of bit 7 switched now and then; the model shows every cell's
// background from bits 4-7 and nothing blinking, or blink again when it is
// switched back.
TEST_P(RendererModes, BrightBackgroundsShowBit7AsBackground) {
    const ColorMode mode = GetParam();
    std::mt19937 random(7);
    TerminalModel model;
    TerminalScreen shown;
    ScreenImage memory = RandomScreen(random);
    const HardwareCursorState cursor{3, 7, 6, 7};
    for (int round = 0; round < 12; ++round) {
        const bool bright = round % 4 < 2;
        for (int i = 0; i < 30; ++i)
            memory.Cells[random() % kScreenRows][random() % kScreenColumns].Attribute = static_cast<uint8_t>(random());
        std::string out;
        RenderDisplay(shown, memory, cursor, mode, out, bright);
        model.Feed(out);
        ExpectScreenShown(model, memory, cursor, mode, bright);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryColorMode, RendererModes,
                         testing::Values(ColorMode::Ansi16, ColorMode::TrueColor, ColorMode::Cube256));

// The bytes of one bright background in either colour mode.
TEST(Renderer, BrightBackgroundCodes) {
    struct Case {
        ColorMode mode;
        bool bright;
        uint8_t attribute;
        const char* expected;
    } cases[] = {
        {ColorMode::Ansi16, true, 0x9F, "\x1b[0;97;104mA"},        // bright white on light blue
        {ColorMode::Ansi16, true, 0xE0, "\x1b[0;30;103mA"},        // black on yellow
        {ColorMode::Ansi16, false, 0x9F, "\x1b[0;97;44;5mA"},      // blinking bright white on blue
        {ColorMode::TrueColor, true, 0x9F, "\x1b[0;38;2;255;255;255;48;2;85;85;255mA"},
        {ColorMode::TrueColor, false, 0x9F, "\x1b[0;38;2;255;255;255;48;2;0;0;170;5mA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected + 1);
        TerminalScreen shown;
        ScreenImage memory{};
        memory.Cells[0][0] = Cell{'A', c.attribute};
        HardwareCursorState cursor{0, 0, 32, 7};  // hidden
        std::string out;
        RenderDisplay(shown, memory, cursor, c.mode, out, c.bright);
        ASSERT_EQ(out.substr(0, 11), "\x1b[0m\x1b[2J\x1b[H");
        EXPECT_EQ(out.substr(11, std::string(c.expected).size()), c.expected);
    }
}

TEST(Renderer, NothingChangedSendsNothing) {
    TerminalScreen shown;
    ScreenImage memory{};
    const HardwareCursorState cursor{};
    std::string out;
    RenderDisplay(shown, memory, cursor, ColorMode::Ansi16, out);
    out.clear();
    RenderDisplay(shown, memory, cursor, ColorMode::Ansi16, out);
    EXPECT_EQ(out, "");
}

// One typed character costs its glyph and, at most, a colour change; putting
// the cursor after it costs nothing, since writing moved it there. The
// position field on the status line adds one cell there and a move back.
TEST(Renderer, BytesForOneTypedCell) {
    TerminalScreen shown;
    ScreenImage memory;
    for (auto& row : memory.Cells)
        for (Cell& cell : row) cell = Cell{' ', 7};
    const char* field = "(01,01) ";
    for (int i = 0; field[i] != '\0'; ++i) memory.Cells[24][i] = Cell{static_cast<uint8_t>(field[i]), 10};
    HardwareCursorState cursor{0, 0, 6, 7};
    std::string out;
    RenderDisplay(shown, memory, cursor, ColorMode::Ansi16, out);

    memory.Cells[0][0] = Cell{'A', 15};  // typed in white where the blank was grey
    cursor.Column = 1;
    out.clear();
    RenderDisplay(shown, memory, cursor, ColorMode::Ansi16, out);
    EXPECT_EQ(out, "\x1b[97m" "A");  // the colours in force were the status line's green on black

    memory.Cells[0][1] = Cell{'B', 15};
    memory.Cells[24][5] = Cell{'3', 10};  // the position field: (01,03)
    cursor.Column = 2;
    out.clear();
    RenderDisplay(shown, memory, cursor, ColorMode::Ansi16, out);
    EXPECT_EQ(out, "B" "\x1b[25;6H" "\x1b[92m" "3" "\x1b[1;3H");
    EXPECT_LE(out.size(), 19u + 8u);

    TerminalModel model;  // and it is what a terminal shows
    TerminalScreen fresh;
    std::string all;
    RenderDisplay(fresh, memory, cursor, ColorMode::TrueColor, all);
    model.Feed(all);
    ExpectScreenShown(model, memory, cursor, ColorMode::TrueColor);
}

TEST(Renderer, CursorShapes) {
    struct Case {
        int StartLine, EndLine;
        bool Visible;
        int Shape;
    };
    const Case cases[] = {
        {6, 7, true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
        {0, 7, true, VTERM_PROP_CURSORSHAPE_BLOCK},
        {32, 0, false, 0},
        {0x26, 7, false, 0},  // bit 5 hides whatever the lines
    };
    for (const Case& c : cases) {
        TerminalModel model;
        TerminalScreen shown;
        ScreenImage memory{};
        std::string out;
        RenderDisplay(shown, memory, HardwareCursorState{4, 9, c.StartLine, c.EndLine}, ColorMode::Ansi16, out);
        model.Feed(out);
        EXPECT_EQ(model.CursorVisible, c.Visible) << c.StartLine;
        if (!c.Visible) continue;
        EXPECT_EQ(model.CursorShape, c.Shape) << c.StartLine;
        EXPECT_TRUE(model.CursorBlink);
        EXPECT_EQ(model.Cursor().row, 4);
        EXPECT_EQ(model.Cursor().col, 9);
    }
    // A shape change alone sends only the shape.
    TerminalScreen shown;
    ScreenImage memory{};
    std::string out;
    RenderDisplay(shown, memory, HardwareCursorState{0, 0, 6, 7}, ColorMode::Ansi16, out);
    out.clear();
    RenderDisplay(shown, memory, HardwareCursorState{0, 0, 0, 7}, ColorMode::Ansi16, out);
    EXPECT_EQ(out, "\x1b[1 q");
}

// In a larger window the canvas stands at the top-left and nothing is drawn
// beyond it; a hardware cursor off the grid is hidden.
TEST(Renderer, LargerWindowShowsTheCanvasTopLeft) {
    TerminalModel model(30, 100);
    TerminalScreen shown;
    ScreenImage memory;
    for (auto& row : memory.Cells)
        for (Cell& cell : row) cell = Cell{0xB1, 0x1E};
    std::string out;
    RenderDisplay(shown, memory, HardwareCursorState{24, 79, 6, 7}, ColorMode::Ansi16, out);
    model.Feed(out);
    EXPECT_EQ(model.CellAt(24, 79).chars[0], U'▒');
    EXPECT_EQ(model.CellAt(0, 80).chars[0], 0u);
    EXPECT_EQ(model.CellAt(25, 0).chars[0], 0u);
    EXPECT_EQ(model.Cursor().row, 24);
    EXPECT_EQ(model.Cursor().col, 79);
    out.clear();
    RenderDisplay(shown, memory, HardwareCursorState{200, 3, 6, 7}, ColorMode::Ansi16, out);
    model.Feed(out);
    EXPECT_FALSE(model.CursorVisible);
}

// After ForgetScreen (a resize, a child process) everything is sent again,
// over whatever the terminal showed meanwhile.
TEST(Renderer, ForgottenScreenIsRepaintedWhole) {
    TerminalModel model;
    TerminalScreen shown;
    std::mt19937 random(3);
    const ScreenImage memory = RandomScreen(random);
    const HardwareCursorState cursor{10, 10, 0, 7};
    std::string out;
    RenderDisplay(shown, memory, cursor, ColorMode::Ansi16, out);
    model.Feed(out);
    model.Feed("\x1b[0m\x1b[2J\x1b[Hsome child's output\x1b[?25l\x1b[0 q");
    platform::ForgetScreen(shown);
    out.clear();
    RenderDisplay(shown, memory, cursor, ColorMode::Ansi16, out);
    model.Feed(out);
    ExpectScreenShown(model, memory, cursor, ColorMode::Ansi16);
    EXPECT_EQ(model.CursorShape, VTERM_PROP_CURSORSHAPE_BLOCK);
    EXPECT_LT(out.size(), 30000u);
}
