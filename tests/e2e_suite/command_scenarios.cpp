// The editor's commands in a real terminal: each scenario opens a command's
// screen, works it with the keys a terminal sends, and checks what is left.
#include "e2e_fixture.h"

namespace e2e {
namespace {

// ALT-E's menu, a new page after the current one, and Ctrl-PgUp / Ctrl-PgDn
// between the two pages, each keeping its own picture.
TEST_P(EndToEnd, Pages) {
    ASSERT_TRUE(StartPastTitle());
    Press("page one");
    ASSERT_TRUE(ShowsText(24, 0, "(01,09) "));
    Press(Keys.Alt('e'));
    ASSERT_TRUE(Shows("page_menu"));
    // Keys that give no character and letters outside the menu are ignored.
    Press(Keys.Down, Keys.F(1), "z");
    Press("a");
    ASSERT_TRUE(Shows("page_added"));
    Press(Keys.Down, "page two");
    Press(Keys.CtrlPgUp);
    ASSERT_TRUE(Shows("page_one_of_two"));
    Press(Keys.CtrlPgUp);  // on page 1: nothing changes
    Press(Keys.CtrlPgDn);
    ASSERT_TRUE(Shows("page_two_of_two"));
    // ESC leaves the menu with nothing changed; a lone ESC is the Escape key.
    Press(Keys.Alt('e'));
    ASSERT_TRUE(ShowsText(5, 35, "╡ Page Commands ╞"));
    Press(Keys.Esc);
    ASSERT_TRUE(Shows("page_two_of_two"));
}

// ALT-D makes the clear-screen colour blue: a new page comes blank in it.
// ALT-C on two pages asks which; A leaves one page, cleared in blue.
TEST_P(EndToEnd, ClearScreenInColor) {
    ASSERT_TRUE(StartPastTitle());
    Press("one", Keys.Alt('d'));
    ASSERT_TRUE(ShowsText(1, 26, "CLEAR Screen Color Selection"));
    Press(Keys.Down, Keys.F(1));  // F1 does nothing here
    ASSERT_TRUE(ShowsText(10, 38, "\xE2\x86\x91"));  // the marker under blue
    Press(Keys.Esc);
    ASSERT_TRUE(ShowsText(0, 0, "one"));
    Press(Keys.Alt('e'));
    ASSERT_TRUE(ShowsText(5, 35, "╡ Page Commands ╞"));
    Press("a", "two", Keys.Alt('c'));
    ASSERT_TRUE(Shows("clear_question"));
    // The field offers C with the cursor after it, so the field is full: a
    // letter typed there is refused, Backspace first.
    Press(Keys.Backspace, "a", Keys.Enter);
    ASSERT_TRUE(Shows("cleared_in_blue"));
}

// ALT-A: the dialog with the white text colour, then a yellow foreground on
// blue, blinking; ESC stores it, and what is typed next takes it.
TEST_P(EndToEnd, Colors) {
    ASSERT_TRUE(StartPastTitle());
    Press("A");
    Press(Keys.Alt('a'));
    ASSERT_TRUE(Shows("colour_dialog"));
    Press(Keys.Left, Keys.F(4), Keys.F(5));
    ASSERT_TRUE(Shows("colour_dialog_chosen"));
    Press(Keys.Esc);
    ASSERT_TRUE(ShowsText(24, 0, "(01,02) "));
    Press("B");
    ASSERT_TRUE(Shows("colour_typed"));
}

// ALT-B: both corners marked with the cursor keys, the block menu, and Box
// Draw in the first character set's lines.
TEST_P(EndToEnd, BlockBox) {
    ASSERT_TRUE(StartPastTitle());
    Press(Keys.Down, Keys.Down, "  inside", Keys.Enter, "  block");
    Press(Keys.PgUp, Keys.Down, Keys.Right);
    ASSERT_TRUE(ShowsText(24, 0, "(02,02) "));
    Press(Keys.Alt('b'));
    ASSERT_TRUE(Shows("block_first_corner"));
    Press(" ", Keys.Down, Keys.Down, Keys.Down, Keys.Right, Keys.Right, Keys.Right, Keys.Right, Keys.Right, Keys.Right,
          Keys.Right, Keys.Right, Keys.Right);
    ASSERT_TRUE(Shows("block_marked"));
    Press(" ");
    ASSERT_TRUE(Shows("block_menu"));
    Press("b");
    ASSERT_TRUE(Shows("block_box"));
}

// ALT-W: the macro list, scrolled by one past its last row, and the
// highlighted macro put into the drawing at the cursor.
TEST_P(EndToEnd, Macros) {
    ASSERT_TRUE(StartPastTitle());
    Press("Hello ");
    ASSERT_TRUE(ShowsText(24, 0, "(01,07) "));
    Press(Keys.Alt('w'));
    ASSERT_TRUE(Shows("macro_list"));
    std::string down;
    for (int i = 0; i < 22; ++i) down += Keys.Down;
    Press(down);
    ASSERT_TRUE(Shows("macro_list_scrolled"));
    // PgUp shows entry 1 (@BDATE@) on row 1; three rows down is @CLS@.
    Press(Keys.PgUp, Keys.Down, Keys.Down, Keys.Down, Keys.Enter);
    ASSERT_TRUE(Shows("macro_inserted"));
}

// ALT-H: the quick help over the drawing; any key brings the drawing back.
TEST_P(EndToEnd, QuickHelp) {
    ASSERT_TRUE(StartPastTitle());
    Press("drawing", Keys.Enter);
    ASSERT_TRUE(ShowsText(24, 0, "(02,01) "));
    Press(Keys.Alt('h'));
    ASSERT_TRUE(Shows("quick_help"));
    Press(Keys.F(10));
    ASSERT_TRUE(Shows("quick_help_closed"));
}

}  // namespace
}  // namespace e2e
