#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/editor_state.h"
#include "editor/main_loop.h"
#include "platform/terminal/terminal.h"
#include "recovery/recovery_start.h"

namespace {

// Every line within 80 columns, as the terminals the editor is made for.
const char* const kUsage =
    "Usage: tessela [--colors 16|24|256|palette] [--no-mouse] [--meta esc|8bit]\n"
    "               [FILE]\n"
    "       tessela [options] --recover [FILE]\n"
    "A full-screen editor for WildCat! colour screens (80x25, code page 437,\n"
    "@XY@ colour codes). FILE, when given, is opened at start: a WildCat screen\n"
    "(.bbs), ANSI art (.ans) or a PCBoard screen (.pcb); a name that is not there\n"
    "yet is a new drawing saved under it.\n"
    "In the editor: ALT-H shows the keys, ALT-S saves, ALT-X exits (y, then Enter).\n"
    "Where ALT does not reach the editor, press ESC and then the letter quickly\n"
    "(ESC x). Without ALT at all: press ESC twice, then the letter (ESC ESC x is\n"
    "ALT-X); one ESC is still Escape.\n"
    "Ctrl-Z undoes the last change of the drawing and Ctrl-Y redoes it.\n"
    "tessela-convert turns these screens into one another, a preview or a picture.\n"
    "  --colors 16       the 16 colours of the terminal's theme\n"
    "  --colors 24       the exact VGA colours, in 24-bit colour\n"
    "  --colors 256      the 256-colour palette's entries nearest to the VGA colours\n"
    "  --colors palette  the exact VGA colours, with the terminal's 16 palette\n"
    "                    entries set to them while the editor runs (put back to\n"
    "                    the terminal's defaults)\n"
    "  without --colors: TESSELA_COLORS (16, 24, 256 or palette), else what the\n"
    "                    terminal can show\n"
    "  --no-mouse        leave the mouse to the terminal's own selection\n"
    "                    (also TESSELA_MOUSE=0)\n"
    "  --meta 8bit       ALT arrives as an accented letter (a stock xterm behind\n"
    "                    tmux or screen: ALT-h as \u00e8): such letters are ALT keys,\n"
    "                    except in entry fields (also TESSELA_META=8bit);\n"
    "                    --meta esc, the default: ALT sends ESC\n"
    "  --recover         list the recovery files that editors cut off left behind\n"
    "  --recover FILE    recover the drawing FILE (or a recovery file named by its\n"
    "                    path) as the editor last showed it; save it to keep it\n"
    "  recovery files    kept in $XDG_STATE_HOME/tessela (~/.local/state/tessela);\n"
    "                    one left for FILE is offered when the editor starts on FILE\n"
    "  --help            show this text\n"
    "  --version         show the version\n"
    "To open a file called --help, --version, --colors, --no-mouse, --meta or\n"
    "--recover, name it ./--help and so on.\n";

// TESSELA_MOUSE=0 leaves the mouse to the terminal, as --no-mouse does.
bool MouseRefusedByEnvironment() {
    const char* value = std::getenv("TESSELA_MOUSE");
    return value != nullptr && std::strcmp(value, "0") == 0;
}

// Takes --no-mouse out of the arguments, wherever it stands; true when it was
// there. The file-name rule then sees the rest as if it had not been.
bool TakeNoMouse(int& argumentCount, char** arguments) {
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argumentCount; ++i) {
        if (std::strcmp(arguments[i], "--no-mouse") == 0) found = true;
        else arguments[kept++] = arguments[i];
    }
    arguments[kept] = nullptr;
    argumentCount = kept;
    return found;
}

// Takes --meta VALUE out of the arguments, wherever it stands: "8bit" true,
// "esc" false; without it TESSELA_META. A bad or missing value ends the
// program with a message (status 1).
bool TakeMeta(int& argumentCount, char** arguments) {
    const char* fromEnvironment = std::getenv("TESSELA_META");
    bool eightBit = fromEnvironment != nullptr && std::strcmp(fromEnvironment, "8bit") == 0;
    int kept = 1;
    for (int i = 1; i < argumentCount; ++i) {
        if (std::strcmp(arguments[i], "--meta") != 0) {
            arguments[kept++] = arguments[i];
            continue;
        }
        const char* value = i + 1 < argumentCount ? arguments[++i] : "";
        if (std::strcmp(value, "8bit") != 0 && std::strcmp(value, "esc") != 0) {
            std::fputs("tessela: --meta takes esc or 8bit\n", stderr);
            std::exit(1);
        }
        eightBit = std::strcmp(value, "8bit") == 0;
    }
    arguments[kept] = nullptr;
    argumentCount = kept;
    return eightBit;
}

}  // namespace

int main(int argumentCount, char** arguments) {
    // --help and --version alone, --colors first, --no-mouse and --meta
    // anywhere are the options; every other argument is a file name.
    if (argumentCount == 2 && std::strcmp(arguments[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argumentCount == 2 && std::strcmp(arguments[1], "--version") == 0) {
        std::puts("Tessela " TESSELA_VERSION);
        return 0;
    }
    if (TakeNoMouse(argumentCount, arguments) || MouseRefusedByEnvironment()) platform::RefuseMouse();
    if (TakeMeta(argumentCount, arguments)) platform::UseEightBitMeta();
    // --colors N first (of what --no-mouse and --meta leave) chooses the
    // colours; the arguments after it are the editor's as if it had not been
    // there.
    platform::ColorChoice choice = platform::ColorChoice::None;
    if (argumentCount >= 2 && std::strcmp(arguments[1], "--colors") == 0) {
        const auto chosen = argumentCount >= 3 ? platform::ParseColorChoice(arguments[2]) : std::nullopt;
        if (!chosen) {
            std::fputs("tessela: --colors takes 16, 24, 256 or palette\n", stderr);
            return 1;
        }
        choice = *chosen;
        arguments[2] = arguments[0];
        arguments += 2;
        argumentCount -= 2;
    }
    // --recover alone lists the recovery files; with a name it recovers
    // that drawing, which is then the file the editor was started on.
    if (argumentCount >= 2 && std::strcmp(arguments[1], "--recover") == 0) {
        if (argumentCount == 2) {
            recovery::ListRecoveryFiles();
            return 0;
        }
        if (argumentCount != 3) {
            std::fputs("tessela: --recover takes one FILE\n", stderr);
            return 1;
        }
        std::string reason;
        if (!recovery::CanRecover(arguments[2], reason)) {
            std::fprintf(stderr, "tessela: %s\n", reason.c_str());
            return 1;
        }
        recovery::RecoverRequest = arguments[2];
        argumentCount = 1;
    }
    platform::StartTerminal(choice);
    MainLoop(argumentCount, arguments);
}
