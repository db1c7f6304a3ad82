// The renderer for terminals that take its bytes their own way: the Linux
// console, whose SGR rules differ from xterm's, and a terminal in an 8-bit
// locale, which must never get a C1 byte. Each stream is replayed by that
// terminal's rules and must show the display memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/cp437.h"
#include "platform/narrow_glyphs.h"
#include "platform/renderer.h"

using platform::ColorMode;
using platform::HardwareCursorState;
using platform::RenderDisplay;
using platform::TerminalScreen;
using platform::TerminalTraits;

namespace {

// The VT100 line-drawing set's characters for the bytes 5F-7E (xterm's).
constexpr char32_t kLineDrawingSet[32] = {
    U' ',      U'\u25C6', U'\u2592', U'\u2409', U'\u240C', U'\u240D', U'\u240A', U'\u00B0',
    U'\u00B1', U'\u2424', U'\u240B', U'\u2518', U'\u2510', U'\u250C', U'\u2514', U'\u253C',
    U'\u23BA', U'\u23BB', U'\u2500', U'\u23BC', U'\u23BD', U'\u251C', U'\u2524', U'\u2534',
    U'\u252C', U'\u2502', U'\u2264', U'\u2265', U'\u03C0', U'\u2260', U'\u00A3', U'\u00B7',
};

// A terminal replaying the renderer's bytes by the rules of the Linux
// console's SGR handling (csi_m): 0 resets, 1 sets the intensity and 22
// clears it, 90-97 set the intensity and a colour, 30-37 change only the
// colour, 100-107 are 40-47, 5 and 25 blink. Cells hold the PC attribute the
// console ends up with and the character shown: UTF-8, or with Latin1 each
// byte a Latin-1 character, ESC ( 0 and ESC ( B switching the VT100
// line-drawing set on and off. Only the sequences the renderer sends are
// known: cursor moves, CR, BS, the clear, the cursor's looks.
class ConsoleModel {
public:
    explicit ConsoleModel(bool latin1 = false) : latin1(latin1) {}

    void Feed(const std::string& bytes) {
        for (size_t i = 0; i < bytes.size();) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c == 0x1b && i + 2 < bytes.size() && bytes[i + 1] == '(') {
                lineDrawing = bytes[i + 2] == '0';
                i += 3;
            } else if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                size_t end = i + 2;
                while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
                Control(bytes.substr(i + 2, end - i - 2), bytes[end]);
                i = end + 1;
            } else if (c == '\r') {
                column = 0, ++i;
            } else if (c == '\b') {
                --column, ++i;
            } else {
                const platform::Utf8Character utf8 = platform::DecodeUtf8(std::string_view(bytes).substr(i));
                const size_t length = c < 0x80 || latin1 ? 1 : utf8.Length;
                char32_t shown = c < 0x80 || latin1 ? c : utf8.Value;
                if (lineDrawing && c >= 0x5F && c <= 0x7E) shown = kLineDrawingSet[c - 0x5F];
                if (row >= 0 && row < kScreenRows && column >= 0 && column < kScreenColumns) {
                    cells[row][column] = Attribute();
                    characters[row][column] = shown;
                }
                if (column < kScreenColumns - 1) ++column;
                i += length;
            }
        }
    }

    int At(int r, int c) const { return cells[r][c]; }
    char32_t CharacterAt(int r, int c) const { return characters[r][c]; }

private:
    int Attribute() const { return (blink ? 0x80 : 0) | background << 4 | (bold ? 8 : 0) | foreground; }

    void Control(const std::string& parameters, char final) {
        std::vector<int> values;
        int value = 0;
        bool any = false;
        for (char p : parameters + ";") {
            if (p >= '0' && p <= '9') {
                value = value * 10 + (p - '0');
                any = true;
            } else if (p == ';') {
                values.push_back(any ? value : 0);
                value = 0;
                any = false;
            }
        }
        if (final == 'H') {
            row = values.size() >= 1 && values[0] > 0 ? values[0] - 1 : 0;
            column = values.size() >= 2 && values[1] > 0 ? values[1] - 1 : 0;
        } else if (final == 'G') {
            column = values[0] > 0 ? values[0] - 1 : 0;
        } else if (final == 'm') {
            for (int v : values) Sgr(v);
        }
    }

    // ANSI colour numbers 0-7 as PC colours (red and blue change places).
    static int Pc(int ansi) { return AnsiColor(ansi); }

    void Sgr(int v) {
        if (v >= 90 && v <= 107) {
            if (v < 100) bold = true;
            v -= 60;
        }
        if (v == 0) bold = blink = false, foreground = 7, background = 0;
        else if (v == 1) bold = true;
        else if (v == 22) bold = false;
        else if (v == 5) blink = true;
        else if (v == 25) blink = false;
        else if (v >= 30 && v <= 37) foreground = Pc(v - 30);
        else if (v == 39) foreground = 7;
        else if (v >= 40 && v <= 47) background = Pc(v - 40);
        else if (v == 49) background = 0;
    }

    int cells[kScreenRows][kScreenColumns] = {};
    char32_t characters[kScreenRows][kScreenColumns] = {};
    bool latin1;
    bool lineDrawing = false;
    int row = 0, column = 0;
    bool bold = false, blink = false;
    int foreground = 7, background = 0;
};

// A screen whose cells hold every attribute, in a shuffled order, as a
// drawing of all 256 colours does.
ScreenImage EveryAttribute(std::mt19937& random) {
    ScreenImage memory;
    std::vector<int> attributes;
    for (int i = 0; i < kScreenRows * kScreenColumns; ++i) attributes.push_back(i % 256);
    std::shuffle(attributes.begin(), attributes.end(), random);
    for (int i = 0; i < kScreenRows * kScreenColumns; ++i)
        memory.Cells[i / kScreenColumns][i % kScreenColumns] = Cell{'A', static_cast<uint8_t>(attributes[i])};
    return memory;
}

int WrongCells(const ConsoleModel& console, const ScreenImage& memory) {
    int wrong = 0;
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < kScreenColumns; ++c) wrong += console.At(r, c) != memory.Cells[r][c].Attribute;
    return wrong;
}

}  // namespace

// Every attribute, painted and then changed cell by cell, replays on the
// console to its own colours; xterm's codes replayed there do not.
TEST(ConsoleColors, TheStreamReplaysToTheRightColorsByTheConsolesRules) {
    std::mt19937 random(11);
    ScreenImage memory = EveryAttribute(random);
    TerminalTraits console;
    console.BoldIsBright = true;
    for (const bool brightBackgrounds : {false, true}) {
        SCOPED_TRACE(brightBackgrounds ? "bright backgrounds chosen" : "blink");
        ConsoleModel model;
        TerminalScreen shown;
        std::string out;
        RenderDisplay(shown, memory, HardwareCursorState{}, ColorMode::Ansi16, out, brightBackgrounds, console);
        model.Feed(out);
        EXPECT_EQ(WrongCells(model, memory), 0);
        for (int round = 0; round < 40; ++round) {
            for (int i = 0; i < 25; ++i)
                memory.Cells[random() % kScreenRows][random() % kScreenColumns].Attribute = static_cast<uint8_t>(random());
            out.clear();
            RenderDisplay(shown, memory, HardwareCursorState{}, ColorMode::Ansi16, out, brightBackgrounds, console);
            model.Feed(out);
            ASSERT_EQ(WrongCells(model, memory), 0) << "round " << round;
        }
    }
    // The same drawing in xterm's codes: a dim colour after a bright one
    // shows bright on the console.
    ConsoleModel model;
    TerminalScreen shown;
    std::string out;
    RenderDisplay(shown, memory, HardwareCursorState{}, ColorMode::Ansi16, out);
    model.Feed(out);
    EXPECT_GT(WrongCells(model, memory), 100);
}

TEST(ConsoleColors, BrightAndDimGoAsOneAndTwentyTwo) {
    ScreenImage memory{};
    memory.Cells[0][0] = Cell{'A', 0x0C};  // light red
    memory.Cells[0][1] = Cell{'B', 0x04};  // red
    memory.Cells[0][2] = Cell{'C', 0x0E};  // yellow
    memory.Cells[0][3] = Cell{'D', 0x8E};  // blinking yellow
    TerminalTraits console;
    console.BoldIsBright = true;
    TerminalScreen shown;
    std::string out;
    RenderDisplay(shown, memory, HardwareCursorState{0, 4, 32, 0}, ColorMode::Ansi16, out, false, console);
    EXPECT_NE(out.find("\x1b[0;1;31;40mA\x1b[22mB\x1b[1;33mC\x1b[5mD"), std::string::npos)
        << testing::PrintToString(out);
}

namespace {

// xterm's line-drawing set: every VT100 letter stands for itself.
constexpr std::string_view kXtermPairs = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

ScreenImage EveryCode() {
    ScreenImage memory;
    for (int i = 0; i < kScreenRows * kScreenColumns; ++i)
        memory.Cells[i / kScreenColumns][i % kScreenColumns] = Cell{static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7)};
    return memory;
}

}  // namespace

TEST(EightBitTerminal, NoC1ByteIsEverSent) {
    const platform::ByteCharset latin1 = platform::Latin1Charset();
    const platform::NarrowGlyphs withSet = platform::MakeNarrowGlyphs(latin1, kXtermPairs, "\x1b(0", "\x1b(B");
    const platform::NarrowGlyphs withoutSet = platform::MakeNarrowGlyphs(latin1, "", "", "");
    // A line-drawing set whose bytes are C1 ones is not used.
    const platform::NarrowGlyphs c1Set = platform::MakeNarrowGlyphs(latin1, "q\x84x\x83", "\x0e", "\x0f");
    for (const platform::NarrowGlyphs* glyphs : {&withSet, &withoutSet, &c1Set}) {
        TerminalTraits traits;
        traits.Glyphs = glyphs;
        TerminalScreen shown;
        std::string out;
        std::mt19937 random(3);
        ScreenImage memory = EveryCode();
        RenderDisplay(shown, memory, HardwareCursorState{}, ColorMode::Ansi16, out, false, traits);
        for (int round = 0; round < 20; ++round) {
            for (int i = 0; i < 40; ++i)
                memory.Cells[random() % kScreenRows][random() % kScreenColumns].Character = static_cast<uint8_t>(random());
            RenderDisplay(shown, memory, HardwareCursorState{}, ColorMode::Ansi16, out, false, traits);
        }
        for (char c : out) ASSERT_FALSE(static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F);
    }
    EXPECT_FALSE(c1Set.LineDrawing[196]);
    EXPECT_EQ(c1Set.Byte[196], '-');
}

// Every code shows in a Latin-1 xterm as itself where Latin-1 has it, as a
// line-drawing character where it is a line, a shade or a block, and as its
// nearest ASCII character otherwise.
TEST(EightBitTerminal, ALatin1TerminalShowsAReadableDrawing) {
    const platform::ByteCharset latin1 = platform::Latin1Charset();
    const platform::NarrowGlyphs glyphs = platform::MakeNarrowGlyphs(latin1, kXtermPairs, "\x1b(0", "\x1b(B");
    TerminalTraits traits;
    traits.Glyphs = &glyphs;
    const ScreenImage memory = EveryCode();
    TerminalScreen shown;
    std::string out;
    RenderDisplay(shown, memory, HardwareCursorState{}, ColorMode::Ansi16, out, false, traits);
    ConsoleModel model(true);  // a Latin-1 xterm's characters
    model.Feed(out);
    struct {
        uint8_t Code;
        char32_t Shown;
    } const cases[] = {
        {'A', U'A'},      {130, U'é'},      {0xE1, U'ß'},     {0xF8, U'°'},     {0xFD, U'²'},    {20, U'¶'},
        {0xFF, U'\u00A0'}, {196, U'\u2500'}, {179, U'\u2502'}, {218, U'\u250C'}, {205, U'\u2500'},  // ═ as ─
        {201, U'\u250C'}, {197, U'\u253C'}, {176, U'\u2592'}, {178, U'\u2592'},  // the shades as the checker board
        {219, U'#'},      {223, U'#'},      {1, U'o'},        {3, U'*'},        {0x9E, U'P'},    {0xE0, U'a'},
        {0x7F, U'^'},     {0, U' '},        {0xF9, U'\u00B7'},
    };
    for (const auto& c : cases) {
        // The code's cells: code n stands at cell n, n + 256, ...
        for (int at = c.Code; at < kScreenRows * kScreenColumns; at += 256)
            EXPECT_EQ(static_cast<uint32_t>(model.CharacterAt(at / kScreenColumns, at % kScreenColumns)),
                      static_cast<uint32_t>(c.Shown))
                << "code " << int(c.Code);
    }
    // Each code Latin-1 has shows as itself.
    for (int code = 32; code < 256; ++code) {
        if (!glyphs.Exact[code]) continue;
        EXPECT_EQ(static_cast<uint32_t>(model.CharacterAt(code / kScreenColumns, code % kScreenColumns)),
                  static_cast<uint32_t>(platform::Cp437Table[code]))
            << code;
    }
    // Without a line-drawing set the lines are + - |.
    const platform::NarrowGlyphs plain = platform::MakeNarrowGlyphs(latin1, "", "", "");
    EXPECT_EQ(std::string({plain.Byte[218], plain.Byte[196], plain.Byte[191], plain.Byte[179], plain.Byte[205]}),
              "+-+|=");
}
