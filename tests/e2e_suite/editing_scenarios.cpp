// Start-up, typing, cursor keys and the status line, in a real terminal.
#include "e2e_fixture.h"

namespace e2e {
namespace {

// The title, then a blank page 1 with the status line; typing in the text
// colour, Enter, the cursor keys.
TEST_P(EndToEnd, TitleAndTyping) {
    ASSERT_TRUE(StartEditor());
    Press(" ");
    ASSERT_TRUE(Shows("blank_page"));
    // é, ½ and ░ arrive from the terminal as UTF-8 and are typed as the
    // PC's own characters, in the text colour, not a stray byte among them.
    Press("Hello, world", Keys.Enter, "second row", Keys.Down, Keys.Down, Keys.Home, "x", Keys.End, "y",
          "caf\xC3\xA9 \xC2\xBD \xE2\x96\x91");
    // Tab, Shift-Tab and a lone ESC change nothing.
    Press(Keys.Tab, Keys.ShiftTab);
    Press(Keys.Esc);
    ASSERT_TRUE(Shows("typing"));
}

// The status line's fields: the position at the far corner, insert mode,
// another character set; the F-keys type that set's characters (their
// glyphs, code page 437 shown as Unicode, control codes and 7Fh included),
// and insert mode pushes the row.
TEST_P(EndToEnd, StatusLine) {
    ASSERT_TRUE(StartPastTitle());
    ASSERT_TRUE(Shows("blank_page"));
    Press(Keys.PgDn, Keys.AltF(6), Keys.F(1), Keys.F(2), Keys.F(3), Keys.F(10));
    // Typing at (23, 79) wraps to (0, 0).
    ASSERT_TRUE(ShowsText(24, 0, "(01,04) "));
    Press(Keys.Home, "tail", Keys.Home, Keys.Ins, "head ", Keys.AltF(7), Keys.F(1), Keys.F(8), Keys.Right, Keys.PgDn);
    ASSERT_TRUE(Shows("status_line"));
    Press(Keys.Ins, Keys.CtrlEnd, Keys.PgUp, Keys.Right, Keys.Del);
    ASSERT_TRUE(Shows("status_line_overwrite"));
}

}  // namespace
}  // namespace e2e
