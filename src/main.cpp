#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/editor_state.h"
#include "core/main_loop.h"
#include "platform/terminal/terminal.h"

namespace {

const char* const kUsage =
    "Usage: tessela [FILE]\n"
    "A full-screen editor for WildCat! colour screens (80x25, code page 437, @XY@ colour codes).\n"
    "FILE, when given, is loaded at start; ALT-H in the editor shows the keys.\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "  --no-mouse  leave the mouse to the terminal (also TESSELA_MOUSE=0)\n"
    "To open a file called --help, --version or --no-mouse, name it ./--help and so on.\n";

// TESSELA_MOUSE=0 leaves the mouse to the terminal, as --no-mouse does.
bool MouseRefusedByEnvironment() {
    const char* value = std::getenv("TESSELA_MOUSE");
    return value != nullptr && std::strcmp(value, "0") == 0;
}

}  // namespace

int main(int argumentCount, char** arguments) {
    // --help and --version alone, and --no-mouse anywhere, are the options;
    // every other argument is a file name.
    if (argumentCount == 2 && std::strcmp(arguments[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argumentCount == 2 && std::strcmp(arguments[1], "--version") == 0) {
        std::printf("Tessela %s\n", VersionText);
        return 0;
    }
    // --no-mouse, anywhere, is taken out; the rest are as before.
    int kept = 1;
    bool refuseMouse = MouseRefusedByEnvironment();
    for (int i = 1; i < argumentCount; ++i) {
        if (std::strcmp(arguments[i], "--no-mouse") == 0) refuseMouse = true;
        else arguments[kept++] = arguments[i];
    }
    arguments[kept] = nullptr;
    if (refuseMouse) platform::RefuseMouse();
    platform::StartTerminal();
    MainLoop(kept, arguments);
}
