// What the terminal's answers to the start-up questions say, as a table of
// answers real terminals give and broken ones.
#include <gtest/gtest.h>

#include <string>

#include "platform/palette_sequence.h"
#include "platform/terminal_reports.h"

using Kind = platform::TerminalReport::Kind;

namespace {

struct Case {
    const char* Report;
    Kind What;
    int Style;
};

const Case Cases[] = {
    // the cursor style (xterm 379 answers 2 for its steady block)
    {"\x1bP1$r2 q\x1b\\", Kind::CursorStyle, 2},
    {"\x1bP1$r6 q\x07", Kind::CursorStyle, 6},
    {"\x1bP0$r1 q\x1b\\", Kind::CursorStyle, 1},  // older xterms swap 0 and 1
    {"\x1bP1$r q\x1b\\", Kind::CursorStyle, 0},
    {"\x1bP1$r7 q\x1b\\", Kind::Other, -1},
    {"\x1bP1$r22 q\x1b\\", Kind::Other, -1},
    {"\x1bP0$r\x1b\\", Kind::Other, -1},  // not known
    // the 24-bit colour read back: xterm's form, semicolons, no colour space part
    {"\x1bP1$r0;48:2::1:2:3m\x1b\\", Kind::TrueColor, -1},
    {"\x1bP1$r48;2;1;2;3m\x1b\\", Kind::TrueColor, -1},
    {"\x1bP1$r0;48:2:1:2:3m\x07", Kind::TrueColor, -1},
    {"\x1bP1$r0;48:5:16m\x1b\\", Kind::Other, -1},  // mapped to the 256-colour palette
    {"\x1bP1$r0m\x1b\\", Kind::Other, -1},
    {"\x1bP1$r0;48:2::1:2:33m\x1b\\", Kind::Other, -1},
    {"\x1bP1$r0;38:2::1:2:3m\x1b\\", Kind::Other, -1},  // a foreground is not what was set
    // XTGETTCAP: RGB and Tc, with or without a value, among other names
    {"\x1bP1+r524742\x1b\\", Kind::TrueColor, -1},
    {"\x1bP1+r524742=382F382F38\x1b\\", Kind::TrueColor, -1},
    {"\x1bP1+r5463\x07", Kind::TrueColor, -1},
    {"\x1bP1+r636F6C6F7273=323536;5463\x1b\\", Kind::TrueColor, -1},
    {"\x1bP0+r524742\x1b\\", Kind::Other, -1},
    {"\x1bP1+r524743\x1b\\", Kind::Other, -1},
    {"\x1bP1+r52474\x1b\\", Kind::Other, -1},
    {"\x1bP1+rZZ\x1b\\", Kind::Other, -1},
    // the device attributes
    {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", Kind::DeviceAttributes, -1},
    {"\x1b[?6c", Kind::DeviceAttributes, -1},
    {"\x1b[?1;2c", Kind::DeviceAttributes, -1},
    // broken
    {"", Kind::Other, -1},
    {"\x1bP", Kind::Other, -1},
    {"\x1bP1$", Kind::Other, -1},
};

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

TEST(TerminalReports, TableOfAnswers) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.Report)));
        const platform::TerminalReport report = platform::ParseTerminalReport(c.Report);
        EXPECT_EQ(report.What, c.What);
        if (c.What == Kind::CursorStyle) {
            EXPECT_EQ(report.Style, c.Style);
        }
    }
}

TEST(TerminalReports, QuestionsEndWithTheDeviceAttributesRequest) {
    const std::string_view questions = platform::kTerminalQuestions;
    EXPECT_EQ(questions.substr(questions.size() - 3), "\x1b[c");
    EXPECT_NE(questions.find("\x1bP$q q\x1b\\"), std::string_view::npos);     // the cursor style
    EXPECT_NE(questions.find("\x1bP+q524742\x1b\\"), std::string_view::npos);  // RGB
    // the colours set for the read-back are reset before the questions end
    EXPECT_LT(questions.find("\x1b[48;2;1;2;3m"), questions.find("\x1b[0m"));
}

TEST(TerminalReports, CursorStyleSequenceTakesZeroForUnknownStyles) {
    const std::pair<int, std::string> cases[] = {{2, "\x1b[2 q"}, {6, "\x1b[6 q"}, {0, "\x1b[0 q"},
                                                 {-1, "\x1b[0 q"}, {7, "\x1b[0 q"}};
    for (const auto& [style, sequence] : cases) {
        char out[8];
        const int length = platform::CursorStyleSequence(style, out);
        EXPECT_EQ(std::string(out, static_cast<size_t>(length)), sequence) << style;
    }
}

// The VGA palette mode: each ANSI entry gets the VGA colour of the PC colour
// the renderer draws with it (ANSI's red is the PC's 4, its blue the PC's 1).
TEST(PaletteSequence, EachEntryGetsItsPcColor) {
    const std::string sequence = platform::VgaPaletteSequence();
    const std::pair<int, const char*> entries[] = {
        {0, "000000"}, {1, "aa0000"}, {3, "aa5500"}, {4, "0000aa"}, {6, "00aaaa"},
        {7, "aaaaaa"}, {8, "555555"}, {9, "ff5555"}, {11, "ffff55"}, {12, "5555ff"}, {15, "ffffff"},
    };
    for (const auto& [entry, rgb] : entries) {
        const std::string hex = rgb;
        const std::string expected = "\x1b]4;" + std::to_string(entry) + ";rgb:" + hex.substr(0, 2) + "/" +
                                     hex.substr(2, 2) + "/" + hex.substr(4, 2) + "\x1b\\";
        EXPECT_NE(sequence.find(expected), std::string::npos) << expected.substr(1);
    }
    EXPECT_EQ(Count(sequence, "\x1b]4;"), 16u);
}
