// The colour facts of the environment: TERM, COLORTERM, the user's
// TESSELA_COLORS and the direct-colour capabilities of TERM's terminfo entry
// (read through ncurses' terminal-information library).
#include <cstdlib>

#include "platform/colour_decision.h"

#include <fcntl.h>
#include <term.h>
#include <unistd.h>

namespace platform {
namespace {

std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

// The RGB capability (a flag, a number or a string, as ncurses allows), tmux's
// Tc flag, or 2^24 colours (the -direct entries) mean direct colour.
bool TerminfoHasDirectColor() {
    const int descriptor = open("/dev/null", O_WRONLY | O_CLOEXEC);  // no size is asked of a terminal
    if (descriptor < 0) return false;
    int error = 0;
    const bool found = setupterm(nullptr, descriptor, &error) == 0;  // OK
    close(descriptor);
    if (!found) return false;
    char rgb[] = "RGB", tc[] = "Tc", colors[] = "colors";
    const char* rgbText = tigetstr(rgb);
    const bool direct = tigetflag(rgb) > 0 || tigetflag(tc) > 0 || tigetnum(rgb) > 0 ||
                        (rgbText != nullptr && rgbText != reinterpret_cast<const char*>(-1)) ||
                        tigetnum(colors) >= (1 << 24);
    del_curterm(cur_term);
    return direct;
}

}  // namespace

ColorFacts ColorFactsFromEnvironment() {
    ColorFacts facts;
    facts.Term = Variable("TERM");
    facts.ColorTerm = Variable("COLORTERM");
    facts.Choice = ParseColorChoice(Variable("TESSELA_COLORS")).value_or(ColorChoice::None);
    facts.TerminfoDirect = !facts.Term.empty() && TerminfoHasDirectColor();
    return facts;
}

}  // namespace platform
