#include "ncurses_screen.h"

#define NCURSES_WIDECHAR 1
#include <fcntl.h>
#include <ncursesw/curses.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/renderer.h"

namespace bench {
namespace {

// Pair 1 + (attribute & 0x7F): foreground and background as ANSI indexes.
short PairOf(int attribute) { return static_cast<short>((attribute & 0x7F) + 1); }

}  // namespace

NcursesScreen::NcursesScreen() {
    std::setlocale(LC_ALL, "C.UTF-8");
    if (pipe(outputPipe) != 0 || pipe(inputPipe) != 0) std::abort();
    // A page change can be tens of kilobytes; the pipe holds it all between
    // two drains.
    fcntl(outputPipe[0], F_SETPIPE_SZ, 1 << 20);
    fcntl(outputPipe[0], F_SETFL, O_NONBLOCK);
    FILE* out = fdopen(outputPipe[1], "w");
    FILE* in = fdopen(inputPipe[0], "r");
    outputFile = out;
    inputFile = in;
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    SCREEN* made = newterm("xterm-256color", out, in);
    if (made == nullptr) {
        std::fprintf(stderr, "ncurses: newterm failed\n");
        std::exit(1);
    }
    screen = made;
    set_term(made);
    start_color();
    for (int attribute = 0; attribute < 128; ++attribute)
        init_pair(PairOf(attribute), static_cast<short>(AnsiColor(attribute & 0x0F)),
                  static_cast<short>(AnsiColor((attribute >> 4) & 7)));
    noecho();
    raw();
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
}

NcursesScreen::~NcursesScreen() {
    set_term(static_cast<SCREEN*>(screen));
    endwin();
    Drain();
    delscreen(static_cast<SCREEN*>(screen));
    std::fclose(static_cast<FILE*>(outputFile));
    std::fclose(static_cast<FILE*>(inputFile));
    close(outputPipe[0]);
    close(inputPipe[1]);
}

size_t NcursesScreen::Drain(std::string* bytes) {
    std::fflush(static_cast<FILE*>(outputFile));
    size_t total = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(outputPipe[0], buffer, sizeof buffer);
        if (got <= 0) break;
        total += static_cast<size_t>(got);
        if (bytes != nullptr) bytes->append(buffer, static_cast<size_t>(got));
    }
    return total;
}

size_t NcursesScreen::Show(const ScreenImage& memory, const platform::HardwareCursorState& cursor,
                           std::string* bytes) {
    set_term(static_cast<SCREEN*>(screen));
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const Cell cell = memory.Cells[row][column];
            wchar_t text[2] = {static_cast<wchar_t>(platform::Cp437Table[cell.Character]), 0};
            if (text[0] == 0) text[0] = L' ';
            cchar_t glyph;
            setcchar(&glyph, text, (cell.Attribute & 0x80) ? A_BLINK : A_NORMAL, PairOf(cell.Attribute), nullptr);
            // The last cell of the screen reports an error (the cursor cannot
            // advance), but is stored.
            mvwadd_wch(stdscr, row, column, &glyph);
        }
    }
    curs_set((cursor.StartLine & 0x20) ? 0 : 1);
    wmove(stdscr, cursor.Row, cursor.Column);
    wrefresh(stdscr);
    return Drain(bytes);
}

}  // namespace bench
