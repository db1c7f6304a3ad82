// The display memory on the terminal: updates, the bell, the window size, and
// handing the terminal to a child process. Sequences sent here, besides the
// renderer's (see platform/renderer.cpp) and the mode changes (see
// terminal_mode.cpp):
//
//   BEL                               the bell (also once a paste that
//                                     held characters the PC set lacks)
//   ESC [ 0 m ESC [ 2 J ESC [ ? 25 l  the too-small-window message: cleared
//   ESC [ r H                         screen, hidden cursor, one line a row
//
// A window of 80x25 or more shows the canvas at its top-left; a smaller one
// shows only a message saying so until it is made large enough again, and
// keys typed meanwhile are dropped (their effect could not be seen). Every
// change of size repaints everything.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/colour_decision.h"
#include "platform/display.h"
#include "platform/locale_charset.h"
#include "platform/narrow_glyphs.h"
#include "platform/terminal_notice.h"
#include "platform/process.h"
#include "platform/renderer.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_internal.h"
#include "platform/terminal/terminal_mode.h"

namespace platform {
namespace terminal {
namespace {

TerminalScreen shown;                 // what the terminal shows now
ColorMode colorMode = ColorMode::Ansi16;
// The colours to use should the terminal answer that it has 24-bit colour
// (decided at start-up with that answer added to what was known).
ColorMode colorModeIfAnswered = ColorMode::Ansi16;
int windowRows = kScreenRows;
int windowColumns = kScreenColumns;
bool messageShown = false;            // the too-small message is on the screen
bool heldForChild = false;            // a child process has the terminal
TerminalTraits traits;                // the Linux console's colours, an 8-bit character set
ByteCharset localeCharset;            // the locale's 8-bit set, when it has one
NarrowGlyphs narrowGlyphs;            // how that set shows each character
bool metaEightBit = false;            // --meta 8bit
std::string output;                   // bytes of one update, sent in one write

void ReadWindowSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        windowRows = size.ws_row;
        windowColumns = size.ws_col;
    } else {
        windowRows = kScreenRows;  // unknown: take the canvas as fitting
        windowColumns = kScreenColumns;
    }
}

void ShowTooSmallMessage() {
    const std::string size = std::to_string(windowColumns) + "x" + std::to_string(windowRows);
    const std::string lines[] = {"Tessela needs a window", "of at least 80x25;", "this one is " + size + ".",
                                 "Please enlarge it."};
    output = "\x1b[0m\x1b[2J\x1b[?25l";
    for (int row = 0; row < 4 && row < windowRows; ++row) {
        output += "\x1b[" + std::to_string(row + 1) + "H";
        output += lines[row].substr(0, static_cast<size_t>(windowColumns));
    }
    WriteAll(output.data(), output.size());
    ForgetScreen(shown);
    messageShown = true;
}

}  // namespace

bool WindowTooSmall() { return windowRows < kScreenRows || windowColumns < kScreenColumns; }

void TakeResize() {
    ResizePending = 0;
    ReadWindowSize();
    ForgetScreen(shown);
    messageShown = false;
}

void TakeTrueColorAnswer() {
    if (colorMode == colorModeIfAnswered) return;
    colorMode = colorModeIfAnswered;  // an answer that came late: everything again in the new colours
    ForgetScreen(shown);
}

void TakeContinue() {
    ContinuePending = 0;
    if (heldForChild) return;
    EnterTerminalMode();
    ReadWindowSize();
    ForgetScreen(shown);
    messageShown = false;
}

}  // namespace terminal

using namespace terminal;

void RefuseMouse() { WantMouse(false); }

void ShowWindowTitle(const std::string& title) { SetTitle(title); }

void UseEightBitMeta() { metaEightBit = true; }

namespace {

// The Linux console, whose SGR rules differ (TERM linux, linux-*).
bool IsLinuxConsole(std::string_view term) { return term == "linux" || term.substr(0, 6) == "linux-"; }

// In an 8-bit locale: characters by its set, the line-drawing set where
// terminfo has one, and a word to the user when some cannot be shown.
void FollowLocaleCharset(const TerminfoFacts& terminfo) {
    const std::optional<ByteCharset> charset = LocaleByteCharset();
    if (!charset) {
        SetKeyCharacters(nullptr, metaEightBit);
        return;
    }
    localeCharset = *charset;
    narrowGlyphs = MakeNarrowGlyphs(localeCharset, terminfo.LineDrawingPairs, terminfo.LineDrawingOn,
                                    terminfo.LineDrawingOff);
    traits.Glyphs = &narrowGlyphs;
    SetLineDrawingOff(narrowGlyphs.LineDrawingOff);
    SetKeyCharacters(&localeCharset, metaEightBit);
    for (bool exact : narrowGlyphs.Exact)
        if (!exact) {
            PostTerminalNotice("This Terminal Cannot Show Every Character: Its Locale Is Not UTF-8");
            break;
        }
}

}  // namespace

void StartTerminal(ColorChoice choice) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("tessela: standard input and output must be a terminal\n", stderr);
        std::exit(1);
    }
    ColorFacts facts = ColorFactsFromEnvironment();
    const TerminfoFacts terminfo = ReadTerminfoFacts();
    if (CannotShowFullScreen(facts.Term, terminfo)) {
        std::fprintf(stderr, "tessela: this terminal (TERM=%.*s) cannot show a full screen; run tessela in a terminal "
                             "emulator\n", static_cast<int>(facts.Term.size()), facts.Term.data());
        std::exit(1);
    }
    if (choice != ColorChoice::None) facts.Choice = choice;
    const bool askTerminal = !TermHidesOuterColors(facts.Term);
    if (facts.Choice == ColorChoice::Palette) UseVgaPalette();
    traits.BoldIsBright = IsLinuxConsole(facts.Term);
    FollowLocaleCharset(terminfo);
    // A stock xterm behind tmux or GNU screen never hears of "Meta sends
    // ESC": its ALT keys come as accented letters.
    const char* xterm = std::getenv("XTERM_VERSION");
    if (!metaEightBit && InsideMultiplexer() && xterm != nullptr && xterm[0] != '\0')
        PostTerminalNotice(kEightBitMetaNotice);
    LoadTerminalKeys();
    WantTitle(TakesWindowTitle(facts.Term, terminfo));
    EnterTerminalMode();
    const auto modeOf = [&](bool trueColor) {
        if (facts.Choice == ColorChoice::Cube256) return ColorMode::Cube256;
        return trueColor ? ColorMode::TrueColor : ColorMode::Ansi16;
    };
    colorMode = modeOf(DecideTrueColor(facts));
    facts.Answer = ColorAnswer::TrueColor;
    colorModeIfAnswered = modeOf(DecideTrueColor(facts));
    if (askTerminal) AskTerminal();
    ReadWindowSize();
    ForgetScreen(shown);
}

void UpdateDisplay() {
    RunBeforeDisplayUpdate();
    if (ResizePending) TakeResize();
    if (ContinuePending) TakeContinue();
    if (!InTerminalMode()) {
        if (heldForChild) return;  // the child's screen is not ours to draw on
        EnterTerminalMode();       // taken back after a text went to standard output
        ForgetScreen(shown);
    }
    if (WindowTooSmall()) {
        if (!messageShown) ShowTooSmallMessage();
        return;
    }
    output.clear();
    RenderDisplay(shown, DisplayMemory, HardwareCursor, colorMode, output, BrightBackgrounds, traits);
    WriteAll(output.data(), output.size());
}

void RingBell() {
    UpdateDisplay();
    WriteAll("\a", 1);
}

void SuspendDisplay() {
    if (heldForChild) return;
    if (InTerminalMode()) UpdateDisplay();
    LeaveTerminalMode();
    HoldJobSignals();
    heldForChild = true;
}

void ResumeDisplay() {
    if (!heldForChild) return;
    heldForChild = false;
    ReleaseJobSignals();
    EnterTerminalMode();
    DiscardPendingKeys();
    ReadWindowSize();
    ForgetScreen(shown);
    messageShown = false;
    UpdateDisplay();
}

void ExitProcess(int status) {
    LeaveTerminalMode();
    std::exit(status);
}

void WriteStandardOutput(const std::string& text) {
    // The text belongs on the main screen in the terminal's own modes; the
    // next update takes the terminal back.
    LeaveTerminalMode();
    WriteAll(text.data(), text.size());
}

}  // namespace platform
