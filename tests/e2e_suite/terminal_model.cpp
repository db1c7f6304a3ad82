#include "terminal_model.h"

#include <cstdio>

#include "screen.h"

#include <vterm.h>

namespace e2e {

std::string ModelWrittenOutsideCanvas(const std::string& output, int columns, int rows) {
    VTerm* terminal = vterm_new(rows, columns);
    vterm_set_utf8(terminal, 1);
    VTermScreen* screen = vterm_obtain_screen(terminal);
    vterm_screen_reset(screen, 1);
    vterm_input_write(terminal, output.data(), output.size());
    std::string found;
    int shown = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (row < kRows && column < kColumns) continue;
            VTermScreenCell cell;
            vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
            const bool blank = cell.chars[0] == 0 || cell.chars[0] == U' ';
            const bool plain = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) && cell.attrs.reverse == 0;
            if ((blank && plain) || shown++ >= 5) continue;
            char line[96];
            std::snprintf(line, sizeof line, "%d,%d 'U+%04X' %s\n", row, column, static_cast<unsigned>(cell.chars[0]),
                          blank ? "a blank in a colour" : "a character");
            found += line;
        }
    }
    vterm_free(terminal);
    return found;
}

}  // namespace e2e
