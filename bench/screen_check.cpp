#include "screen_check.h"

#include <vterm.h>

#include "platform/cp437.h"
#include "platform/renderer.h"

namespace bench {

ScreenCheck::ScreenCheck() {
    VTerm* terminal = vterm_new(kScreenRows, kScreenColumns);
    vterm_set_utf8(terminal, 1);
    vterm_screen_reset(vterm_obtain_screen(terminal), 1);
    terminal_ = terminal;
}

ScreenCheck::~ScreenCheck() { vterm_free(static_cast<VTerm*>(terminal_)); }

void ScreenCheck::Feed(const std::string& bytes) {
    vterm_input_write(static_cast<VTerm*>(terminal_), bytes.data(), bytes.size());
}

int ScreenCheck::Differences(const ScreenImage& memory, const platform::HardwareCursorState& hardware) {
    VTermScreen* screen = vterm_obtain_screen(static_cast<VTerm*>(terminal_));
    // The terminal's own colours count as light grey on black.
    auto index = [](const VTermColor& color, int fallback) {
        if (VTERM_COLOR_IS_DEFAULT_FG(&color) || VTERM_COLOR_IS_DEFAULT_BG(&color)) return fallback;
        return VTERM_COLOR_IS_INDEXED(&color) ? static_cast<int>(color.indexed.idx) : -1;
    };
    int differences = 0;
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            VTermScreenCell seen;
            vterm_screen_get_cell(screen, VTermPos{row, column}, &seen);
            const Cell cell = memory.Cells[row][column];
            char32_t glyph = platform::Cp437Table[cell.Character];
            if (glyph == 0) glyph = U' ';
            const uint32_t shown = seen.chars[0] == 0 ? U' ' : seen.chars[0];
            const bool same = shown == glyph && index(seen.fg, 7) == AnsiColor(cell.Attribute & 0x0F) &&
                              index(seen.bg, 0) == AnsiColor((cell.Attribute >> 4) & 7) &&
                              (seen.attrs.blink != 0) == ((cell.Attribute & 0x80) != 0);
            if (!same) ++differences;
        }
    }
    // A visible cursor out of place counts as one more cell; where a hidden
    // one stands does not matter.
    if (hardware.StartLine & 0x20) return differences;
    VTermPos cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(static_cast<VTerm*>(terminal_)), &cursor);
    if (cursor.row != hardware.Row || cursor.col != hardware.Column) ++differences;
    return differences;
}

}  // namespace bench
