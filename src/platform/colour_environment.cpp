// The colour facts of the environment: TERM, COLORTERM, the user's
// TESSELA_COLORS and the direct-colour capabilities of TERM's terminfo entry
// (read through ncurses' terminal-information library when it is there).
#include <cstdlib>

#include "platform/colour_decision.h"

#ifdef TESSELA_HAVE_TINFO
#include <fcntl.h>
#include <term.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

#ifdef TESSELA_HAVE_TINFO
// The RGB capability (a flag, a number or a string, as ncurses allows), tmux's
// Tc flag, or 2^24 colours (the -direct entries) mean direct colour.
bool TerminfoHasDirectColour() {
    const int descriptor = open("/dev/null", O_WRONLY | O_CLOEXEC);  // no size is asked of a terminal
    if (descriptor < 0) return false;
    int error = 0;
    const bool found = setupterm(nullptr, descriptor, &error) == 0;  // OK
    close(descriptor);
    if (!found) return false;
    char rgb[] = "RGB", tc[] = "Tc", colours[] = "colors";
    const char* rgbText = tigetstr(rgb);
    const bool direct = tigetflag(rgb) > 0 || tigetflag(tc) > 0 || tigetnum(rgb) > 0 ||
                        (rgbText != nullptr && rgbText != reinterpret_cast<const char*>(-1)) ||
                        tigetnum(colours) >= (1 << 24);
    del_curterm(cur_term);
    return direct;
}
#else
bool TerminfoHasDirectColour() { return false; }
#endif

}  // namespace

ColourFacts ColourFactsFromEnvironment() {
    ColourFacts facts;
    facts.Term = Variable("TERM");
    facts.ColourTerm = Variable("COLORTERM");
    facts.Choice = ParseColourChoice(Variable("TESSELA_COLORS")).value_or(ColourChoice::None);
    facts.TerminfoDirect = !facts.Term.empty() && TerminfoHasDirectColour();
    return facts;
}

}  // namespace platform
