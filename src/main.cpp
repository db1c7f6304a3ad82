#include <cstdio>
#include <cstring>

#include "core/editor_state.h"
#include "core/main_loop.h"
#include "platform/terminal/terminal.h"

namespace {

const char* const kUsage =
    "Usage: tessela [--colors 16|24] [FILE]\n"
    "A full-screen editor for WildCat! colour screens (80x25, code page 437, @XY@ colour codes).\n"
    "FILE, when given, is loaded at start; ALT-H in the editor shows the keys,\n"
    "Ctrl-Z undoes the last change of the drawing and Ctrl-Y redoes it.\n"
    "  --colors 16|24  the 16 colours of the terminal's theme, or the exact VGA colours in\n"
    "             24-bit colour (default: TESSELA_COLORS, else what the terminal can show)\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "To open a file called --help, --version or --colors, name it ./--help and so on.\n";

}  // namespace

int main(int argumentCount, char** arguments) {
    // These two are the only options; every other argument is a file name.
    if (argumentCount == 2 && std::strcmp(arguments[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argumentCount == 2 && std::strcmp(arguments[1], "--version") == 0) {
        std::printf("Tessela %s\n", VersionText);
        return 0;
    }
    // --colors N first chooses the colours; the arguments after it are the
    // editor's as if it had not been there.
    platform::ColourChoice choice = platform::ColourChoice::None;
    if (argumentCount >= 2 && std::strcmp(arguments[1], "--colors") == 0) {
        const auto chosen = argumentCount >= 3 ? platform::ParseColourChoice(arguments[2]) : std::nullopt;
        if (!chosen) {
            std::fputs("tessela: --colors takes 16 or 24\n", stderr);
            return 1;
        }
        choice = *chosen;
        arguments[2] = arguments[0];
        arguments += 2;
        argumentCount -= 2;
    }
    platform::StartTerminal(choice);
    MainLoop(argumentCount, arguments);
}
