#include "platform/colour_decision.h"

namespace platform {
namespace {

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

bool TermHidesOuterColors(std::string_view term) {
    return term == "screen" || StartsWith(term, "screen.") || StartsWith(term, "screen-") || term == "linux";
}

bool DecideTrueColor(const ColorFacts& facts) {
    if (facts.Choice != ColorChoice::None) return facts.Choice == ColorChoice::TrueColor;
    if (facts.TerminfoDirect) return true;
    if (TermHidesOuterColors(facts.Term)) return false;
    if (EndsWith(facts.Term, "-direct")) return true;
    const std::string_view colorTerm = facts.ColorTerm;
    if (colorTerm == "truecolor" || colorTerm == "24bit" || colorTerm == "direct") return true;
    return facts.Answer == ColorAnswer::TrueColor;
}

std::optional<ColorChoice> ParseColorChoice(std::string_view text) {
    if (text == "16") return ColorChoice::Sixteen;
    if (text == "24") return ColorChoice::TrueColor;
    if (text == "palette") return ColorChoice::Palette;
    if (text == "256") return ColorChoice::Cube256;
    return std::nullopt;
}

}  // namespace platform
