#include "platform/colour_decision.h"

namespace platform {
namespace {

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

bool TermHidesOuterColours(std::string_view term) {
    return term == "screen" || StartsWith(term, "screen.") || StartsWith(term, "screen-") || term == "linux";
}

bool DecideTrueColour(const ColourFacts& facts) {
    if (facts.Choice != ColourChoice::None) return facts.Choice == ColourChoice::TrueColour;
    if (facts.TerminfoDirect) return true;
    if (TermHidesOuterColours(facts.Term)) return false;
    if (EndsWith(facts.Term, "-direct")) return true;
    const std::string_view colourTerm = facts.ColourTerm;
    if (colourTerm == "truecolor" || colourTerm == "24bit" || colourTerm == "direct") return true;
    return facts.Answer == ColourAnswer::TrueColour;
}

std::optional<ColourChoice> ParseColourChoice(std::string_view text) {
    if (text == "16") return ColourChoice::Sixteen;
    if (text == "24") return ColourChoice::TrueColour;
    if (text == "palette") return ColourChoice::Palette;
    return std::nullopt;
}

}  // namespace platform
