// What TERM's terminfo entry says beyond the keys (terminfo_keys.cpp): whether
// the terminal can address the cursor at all, and its line-drawing set, read
// through ncurses' terminal-information library. Nothing is sent.
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include "platform/terminal/terminal_internal.h"

namespace platform::terminal {
namespace {

std::string StringCapability(const char* name) {
    const char* text = tigetstr(const_cast<char*>(name));
    if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return "";
    return text;
}

}  // namespace

TerminfoFacts ReadTerminfoFacts() {
    TerminfoFacts facts;
    const int descriptor = open("/dev/null", O_WRONLY | O_CLOEXEC);  // no size is asked of a terminal
    if (descriptor < 0) return facts;
    int error = 0;
    facts.Found = setupterm(nullptr, descriptor, &error) == 0;  // OK
    close(descriptor);
    if (!facts.Found) return facts;
    facts.CursorAddress = !StringCapability("cup").empty();
    facts.LineDrawingPairs = StringCapability("acsc");
    facts.LineDrawingOn = StringCapability("smacs");
    facts.LineDrawingOff = StringCapability("rmacs");
    del_curterm(cur_term);
    return facts;
}

bool TakesWindowTitle(std::string_view term, const TerminfoFacts& facts) {
    const auto startsWith = [&](std::string_view prefix) { return term.substr(0, prefix.size()) == prefix; };
    if (!facts.Found || term.empty() || term == "dumb") return false;
    if (startsWith("linux") || startsWith("cons") || startsWith("wsvt") || startsWith("pcvt") || startsWith("sun")) return false;
    return !(startsWith("vt") && !startsWith("vte"));
}

bool CannotShowFullScreen(std::string_view term, const TerminfoFacts& facts) {
    return term == "dumb" || (facts.Found && !facts.CursorAddress);
}

}  // namespace platform::terminal
