// The colour decision of both programs, as a table: what is known about the
// terminal in, 24-bit colour or 16 colours out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/colour_decision.h"

using platform::ColorAnswer;
using platform::ColorChoice;
using platform::ColorFacts;

namespace {

struct Case {
    const char* Term;
    const char* ColorTerm;
    bool TerminfoDirect;
    ColorChoice Choice;
    ColorAnswer Answer;
    bool TrueColor;
};

constexpr ColorChoice None = ColorChoice::None, Sixteen = ColorChoice::Sixteen, Full = ColorChoice::TrueColor;
constexpr ColorAnswer NoSign = ColorAnswer::NoSign, Said = ColorAnswer::TrueColor;

const Case Cases[] = {
    // a desktop terminal
    {"xterm-256color", "truecolor", false, None, NoSign, true},
    {"xterm-256color", "24bit", false, None, NoSign, true},
    {"xterm-256color", "direct", false, None, NoSign, true},
    {"xterm-256color", "", false, None, NoSign, false},
    {"xterm-256color", "yes", false, None, NoSign, false},
    {"xterm-direct", "", false, None, NoSign, true},
    {"tmux-256color", "truecolor", false, None, NoSign, true},
    // over SSH COLORTERM is lost: the terminfo entry or the terminal's answer
    {"xterm-256color", "", true, None, NoSign, true},
    {"xterm-256color", "", false, None, Said, true},
    {"xterm", "", false, None, Said, true},
    // GNU screen passes the outer COLORTERM on but cannot show 24-bit colour
    {"screen.xterm-256color", "truecolor", false, None, NoSign, false},
    {"screen", "truecolor", false, None, Said, false},
    {"screen-256color", "truecolor", false, None, NoSign, false},
    {"screen.xterm-256color", "", true, None, NoSign, true},
    {"screen.xterm-256color", "truecolor", false, Full, NoSign, true},
    {"linux", "truecolor", false, None, NoSign, false},
    {"linux", "", false, Full, NoSign, true},
    // names that only look alike
    {"screenish", "truecolor", false, None, NoSign, true},
    {"linux-direct", "", false, None, NoSign, true},
    // the user's choice over everything
    {"xterm-direct", "truecolor", true, Sixteen, Said, false},
    {"vt100", "", false, Full, NoSign, true},
    // the VGA palette mode draws with 16-colour codes
    {"xterm-direct", "truecolor", true, ColorChoice::Palette, Said, false},
    // nothing known
    {"", "", false, None, NoSign, false},
};

// Writes terminfo entries into a private terminfo directory: one with the
// RGB flag, one with tmux's Tc, one with 2^24 colours, one with none of them.
std::string PrivateTerminfo() {
    char directory[] = "/tmp/tessela-terminfo-XXXXXX";
    if (mkdtemp(directory) == nullptr) return "";
    const std::string source = std::string(directory) + "/entries.src";
    FILE* file = std::fopen(source.c_str(), "w");
    if (file == nullptr) return "";
    std::fputs("t-rgb|with RGB,\n\tRGB, use=xterm-256color,\n"
               "t-tc|with Tc,\n\tTc, use=xterm-256color,\n"
               "t-colours|with 2^24 colours,\n\tcolors#0x1000000, use=xterm-256color,\n"
               "t-plain|with none of them,\n\tuse=xterm-256color,\n",
               file);
    std::fclose(file);
    const std::string command = "tic -x -o " + std::string(directory) + " " + source + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) return "";
    return directory;
}

}  // namespace

TEST(ColorDecision, TableOfTerminals) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::string("TERM=") + c.Term + " COLORTERM=" + c.ColorTerm + " terminfo=" +
                     std::to_string(c.TerminfoDirect) + " choice=" + std::to_string(static_cast<int>(c.Choice)) +
                     " answer=" + std::to_string(static_cast<int>(c.Answer)));
        const ColorFacts facts{c.Term, c.ColorTerm, c.TerminfoDirect, c.Choice, c.Answer};
        EXPECT_EQ(platform::DecideTrueColor(facts), c.TrueColor);
    }
}

TEST(ColorDecision, ChoiceTakesSixteenTwentyFourTwoFiftySixAndPaletteOnly) {
    EXPECT_EQ(platform::ParseColorChoice("16"), ColorChoice::Sixteen);
    EXPECT_EQ(platform::ParseColorChoice("24"), ColorChoice::TrueColor);
    EXPECT_EQ(platform::ParseColorChoice("256"), ColorChoice::Cube256);
    EXPECT_EQ(platform::ParseColorChoice("palette"), ColorChoice::Palette);
    // 256 colours is no 24-bit colour, whatever the environment says.
    platform::ColorFacts facts;
    facts.Choice = ColorChoice::Cube256;
    facts.ColorTerm = "truecolor";
    EXPECT_FALSE(platform::DecideTrueColor(facts));
    for (const char* text : {"", "8", "255", "2560", "24bit", "truecolor", " 24", "16 ", "Palette"})
        EXPECT_EQ(platform::ParseColorChoice(text), std::nullopt) << text;
}


// The environment's facts: TERM, COLORTERM, TESSELA_COLORS, and the
// direct-colour capabilities of TERM's terminfo entry (an unknown TERM has
// no entry).
TEST(ColorDecision, FactsComeFromTheEnvironmentAndTerminfo) {
    struct EnvironmentCase {
        const char* Term;
        const char* ColorTerm;
        const char* Choice;
        bool TerminfoDirect;
        ColorChoice ParsedChoice;
    };
    const EnvironmentCase cases[] = {
        {"t-rgb", "", "", true, None},
        {"t-tc", "", "", true, None},
        {"t-colours", "", "", true, None},
        {"t-plain", "truecolor", "16", false, Sixteen},
        {"no-such-terminal", "", "24", false, Full},
        {"t-plain", "", "lots", false, None},
        {"t-plain", "", "palette", false, ColorChoice::Palette},
    };
    const std::string terminfo = PrivateTerminfo();
    ASSERT_FALSE(terminfo.empty()) << "tic could not make the test's terminfo entries";
    const char* names[4] = {"TERM", "COLORTERM", "TESSELA_COLORS", "TERMINFO"};
    std::string kept[4];
    bool had[4];
    for (int i = 0; i < 4; ++i) {
        const char* value = std::getenv(names[i]);
        had[i] = value != nullptr;
        if (had[i]) kept[i] = value;
    }
    setenv("TERMINFO", terminfo.c_str(), 1);
    for (const EnvironmentCase& c : cases) {
        SCOPED_TRACE(c.Term);
        setenv("TERM", c.Term, 1);
        setenv("COLORTERM", c.ColorTerm, 1);
        setenv("TESSELA_COLORS", c.Choice, 1);
        const ColorFacts facts = platform::ColorFactsFromEnvironment();
        EXPECT_EQ(facts.Term, c.Term);
        EXPECT_EQ(facts.ColorTerm, c.ColorTerm);
        EXPECT_EQ(facts.TerminfoDirect, c.TerminfoDirect);
        EXPECT_EQ(facts.Choice, c.ParsedChoice);
        EXPECT_EQ(facts.Answer, NoSign);
    }
    for (int i = 0; i < 4; ++i) {
        if (had[i]) setenv(names[i], kept[i].c_str(), 1);
        else unsetenv(names[i]);
    }
    std::filesystem::remove_all(terminfo);
}
