// ncurses as the yardstick for the bytes a screen update costs: ncursesw on a
// pipe (newterm, TERM=xterm-256color, 80x25), given the same display memory
// and cursor after every key. Each cell goes in with the colour pair of its
// attribute (and A_BLINK for bit 7); a refresh sends what changed, and the
// bytes that come out of the pipe are counted.
#pragma once

#include <cstddef>
#include <string>

#include "core/editor_state.h"
#include "platform/display.h"

namespace bench {

class NcursesScreen {
public:
    NcursesScreen();
    ~NcursesScreen();
    NcursesScreen(const NcursesScreen&) = delete;
    NcursesScreen& operator=(const NcursesScreen&) = delete;

    // Puts every cell and the cursor into ncurses, refreshes, and returns the
    // bytes ncurses wrote for it (appended to `bytes` when given).
    size_t Show(const ScreenImage& memory, const platform::HardwareCursorState& cursor, std::string* bytes = nullptr);

private:
    size_t Drain(std::string* bytes = nullptr);
    int outputPipe[2] = {-1, -1};
    int inputPipe[2] = {-1, -1};
    void* outputFile = nullptr;  // FILE*
    void* inputFile = nullptr;
    void* screen = nullptr;      // SCREEN*
};

}  // namespace bench
