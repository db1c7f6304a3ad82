// Whether the terminal in front of the program gets the exact VGA colours
// (24-bit colour) or the 16 colours of its theme: one decision for the editor
// and the converter, a pure function of what is known about the terminal.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The user's choice (`--colors 16|24|256|palette`, or TESSELA_COLORS), or
// none. Palette: 16-colour codes, with the terminal's palette set to the VGA
// colours while the editor runs (the converter takes it as 16 colours).
// Cube256: the 256-colour palette's entries nearest to the VGA colours, for
// a terminal with 256 colours and no 24-bit colour (the editor only).
enum class ColorChoice { None, Sixteen, TrueColor, Palette, Cube256 };

// What the terminal said when asked at start-up (a 24-bit colour read back, or
// its RGB/Tc capability): it has 24-bit colour, or it gave no such sign.
enum class ColorAnswer { NoSign, TrueColor };

struct ColorFacts {
    std::string_view Term;           // TERM ("" when unset)
    std::string_view ColorTerm;     // COLORTERM ("" when unset)
    bool TerminfoDirect = false;     // TERM's terminfo entry has RGB or Tc, or 2^24 colours
    ColorChoice Choice = ColorChoice::None;
    ColorAnswer Answer = ColorAnswer::NoSign;
};

// True for 24-bit colour. In order: the user's choice; TERM's terminfo entry
// saying it has direct colour; a TERM of a multiplexer or console that
// cannot show 24-bit colour (screen, screen.*, screen-*, linux) means 16
// colours, since COLORTERM and any answer there come from the terminal
// outside it; a TERM ending in -direct; COLORTERM truecolor, 24bit or direct;
// the terminal's own answer; otherwise 16 colours.
bool DecideTrueColor(const ColorFacts& facts);

// "16", "24", "256" and "palette" as a choice; anything else is no choice
// (nullopt).
std::optional<ColorChoice> ParseColorChoice(std::string_view text);

// True for a TERM whose own terminal cannot show 24-bit colour whatever the
// terminal outside it can (GNU screen, the Linux console). The start-up
// query is not sent there: it would be answered from outside, or not at all.
bool TermHidesOuterColors(std::string_view term);

// The facts the environment and terminfo give (TERM, COLORTERM,
// TESSELA_COLORS, TERM's RGB/Tc capabilities); no answer yet.
ColorFacts ColorFactsFromEnvironment();

}  // namespace platform
