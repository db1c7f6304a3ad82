// The suite's own reading of tmux captures and golden files: a wrong reading
// here would make every scenario pass or fail for the wrong reason.
#include <gtest/gtest.h>

#include "screen.h"

namespace e2e {
namespace {

PaneState CursorAt(int row, int column) {
    PaneState state;
    state.CursorRow = row;
    state.CursorColumn = column;
    state.CursorVisible = true;
    return state;
}

TEST(CaptureReading, ColorsGoBackToPcAttributes) {
    // Shaped like tmux's output: SGR codes one per sequence, colours carried
    // from row to row, rows cut after their last written cell.
    const std::string capture =
        "\x1b[97m\x1b[44mAB\x1b[39m\x1b[49m  \x1b[38;2;170;170;170m\x1b[48;2;0;0;170mCD"
        "\x1b[5m\x1b[91m\x1b[40mE\x1b[0m \xe2\x94\x8c\n"
        "B\x1b[38;2;255;255;85m\x1b[48;2;170;85;0mY\x1b[1;38;5;200mZ\x1b[0;33;100mW\n"
        "\x1b[0;38:2::85:255:85mG\x1b[7mR\n";
    const Screen screen = ParseCapture(capture, CursorAt(3, 4));
    struct Case {
        int row, column;
        const char* glyph;
        const char* color;
    } cases[] = {
        {0, 0, "A", "1F"},  {0, 1, "B", "1F"},   {0, 2, " ", "07"},        {0, 4, "C", "17"},
        {0, 6, "E", "8C"},  {0, 7, " ", "07"},   {0, 8, "\xe2\x94\x8c", "07"}, {0, 9, " ", "07"},
        {0, 79, " ", "07"}, {1, 0, "B", "07"},   {1, 1, "Y", "6E"},        {1, 2, "Z", "fg=index200,bg=6+bold"},
        {1, 3, "W", "fg=6,bg=index8"},            {2, 0, "G", "0A"},        {2, 1, "R", "0A+reverse"},
        {24, 79, " ", "07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.row << "," << c.column);
        EXPECT_EQ(screen.Glyphs[c.row][c.column], c.glyph);
        EXPECT_EQ(screen.Colors[c.row][c.column], c.color);
    }
    EXPECT_EQ(screen.CursorRow, 3);
    EXPECT_EQ(screen.CursorColumn, 4);
}

TEST(CaptureReading, ColorsCarryOverRows) {
    const Screen screen = ParseCapture("\x1b[34m\x1b[47mA\nB\n", CursorAt(0, 0));
    EXPECT_EQ(screen.Colors[1][0], "71");
    EXPECT_EQ(screen.Colors[1][1], "07");  // not written: the terminal's default
}

TEST(CaptureReading, CellsOutsideTheCanvas) {
    const std::string row80(80, 'x');
    const std::string plain = "\x1b[44m" + row80 + "\x1b[49m" + std::string(20, ' ') + "\n";
    struct Case {
        const char* what;
        std::string capture;
        std::string found;  // "" when nothing is outside
    };
    const Case cases[] = {
        {"a full canvas row, then default blanks", plain + plain + "\n\n", ""},
        {"a blank in the canvas's colour past column 79", "\x1b[44m" + row80 + " \n", "0,80 ' ' 17\n"},
        {"a glyph past column 79", row80 + "     y\n", "0,85 'y' 07\n"},
        {"a default blank row below the canvas", std::string(25, '\n') + "   \n", ""},
        {"a glyph below the canvas", std::string(26, '\n') + "  z\n", "26,2 'z' 07\n"},
        {"a colour carried past the canvas from a row above", "\x1b[41m" + row80 + "\n" + std::string(25, '\n') + " ",
         "26,0 ' ' 47\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(WrittenOutsideCanvas(c.capture), c.found) << c.what;
}

TEST(GoldenFile, RoundTripAndLegend) {
    Screen screen = ParseCapture("\x1b[97m\x1b[44mAB\x1b[0m \xe2\x96\x91\x1b[92mok\x1b[5mz", CursorAt(24, 7));
    const GoldenText golden = FormatScreen(screen);
    EXPECT_EQ(golden.CursorLine, "cursor 24,7");
    EXPECT_EQ(golden.TextRows[0], "|AB \xe2\x96\x91okz" + std::string(73, ' ') + "|");
    EXPECT_EQ(golden.ColorRows[0], "|aa..bbc" + std::string(73, '.') + "|");
    const std::string text = GoldenFileText(golden, "test");
    EXPECT_NE(text.find("\nlegend\na 1F white on blue\n. 07 light grey on black\nb 0A light green on black\n"
                        "c 8A blinking light green on black\n"),
              std::string::npos)
        << text;

    Screen read;
    Legend legend;
    std::string error;
    ASSERT_TRUE(ParseGolden(text, read, legend, error)) << error;
    EXPECT_TRUE(read == screen);

    screen.CursorVisible = false;
    ASSERT_TRUE(ParseGolden(GoldenFileText(FormatScreen(screen), "hidden"), read, legend, error)) << error;
    EXPECT_FALSE(read.CursorVisible);
    EXPECT_TRUE(read == screen);
}

TEST(GoldenFile, BrokenFilesAreRefused) {
    const std::string good = GoldenFileText(FormatScreen(ParseCapture("x", CursorAt(0, 1))), "good");
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"short row", [&] {
             std::string t = good;
             t.replace(t.find("|x "), 3, "|x");
             return t;
         }()},
        {"letter not in the legend", [&] {
             std::string t = good;
             t[t.find("colours\n|.") + 9] = 'q';
             return t;
         }()},
        {"no legend", good.substr(0, good.find("legend"))},
        {"bad cursor", "cursor here" + good.substr(good.find('\n', 2))},
    };
    for (const Case& c : cases) {
        Screen screen;
        Legend legend;
        std::string error;
        EXPECT_FALSE(ParseGolden(c.text, screen, legend, error)) << c.what;
    }
}

TEST(GoldenFile, SideBySideMarksTheRowsThatDiffer) {
    const Screen expected = ParseCapture("same\nold\n", CursorAt(1, 0));
    const Screen actual = ParseCapture("same\nnew\n\x1b[31mred", CursorAt(1, 0));
    const std::string shown = SideBySide(expected, FormatScreen(expected).Letters, actual);
    EXPECT_NE(shown.find("  |same"), std::string::npos);
    EXPECT_NE(shown.find("* |old"), std::string::npos);
    EXPECT_NE(shown.find("* |   "), std::string::npos);  // row 2's text differs too
    EXPECT_EQ(shown.find("* cursor"), std::string::npos);
    // The red cell has a letter of its own in the actual side's legend.
    EXPECT_NE(shown.find("a 04 red on black"), std::string::npos) << shown;
}

}  // namespace
}  // namespace e2e
