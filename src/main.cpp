#include <cstdio>
#include <cstring>

#include "core/editor_state.h"
#include "editor/main_loop.h"
#include "platform/terminal/terminal.h"

namespace {

const char* const kUsage =
    "Usage: tessela [FILE]\n"
    "A full-screen editor for WildCat! colour screens (80x25, code page 437, @XY@ colour codes).\n"
    "FILE, when given, is loaded at start; ALT-H in the editor shows the keys.\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "To open a file called --help or --version, name it ./--help or ./--version.\n";

}  // namespace

int main(int argumentCount, char** arguments) {
    // These two are the only options; every other argument is a file name.
    if (argumentCount == 2 && std::strcmp(arguments[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argumentCount == 2 && std::strcmp(arguments[1], "--version") == 0) {
        std::puts("Tessela " TESSELA_VERSION);
        return 0;
    }
    platform::StartTerminal();
    MainLoop(argumentCount, arguments);
}
