// The mouse in a real terminal: reports written into the pane as a terminal
// sends them (SGR form, and the older X10 form), the screen read back; and
// the reporting modes the program switches on, off again on every way out.
#include <chrono>
#include <thread>

#include "e2e_fixture.h"

namespace e2e {
namespace {

// SGR mouse reports for the cell (row, column), both from 0.
std::string Report(int button, int row, int column, char final) {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column + 1) + ";" + std::to_string(row + 1) +
           final;
}
std::string MousePress(int row, int column) { return Report(0, row, column, 'M'); }
std::string MouseDrag(int row, int column) { return Report(32, row, column, 'M'); }
std::string MouseRelease(int row, int column) { return Report(0, row, column, 'm'); }
std::string Click(int row, int column) { return MousePress(row, column) + MouseRelease(row, column); }

// The pane's mouse modes as tmux keeps them: button events (1002) and the
// SGR form (1006).
::testing::AssertionResult MouseModes(TmuxSession& tmux, const std::string& expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs());
    std::string modes;
    for (;;) {
        modes = tmux.Display("#{mouse_button_flag}#{mouse_sgr_flag}");
        if (modes == expected) return ::testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    return ::testing::AssertionFailure() << "mouse modes " << modes << ", expected " << expected;
}

// A click places the cursor; a drag marks a block and its release opens the
// block menu, where a click on Box Draw boxes it; mouse bytes never land on
// the drawing, in either form.
TEST_P(EndToEnd, MouseClickAndDragBoxABlock) {
    ASSERT_TRUE(StartPastTitle());
    ASSERT_TRUE(MouseModes(Tmux, "11"));
    Press(Click(5, 10));
    ASSERT_TRUE(ShowsText(24, 0, "(06,11) "));
    // An X10 click on the same cell (ESC [ M and three bytes, each the value
    // plus 32) and a turn of the wheel down: the cursor three rows down,
    // nothing typed.
    Press("\x1b[M +&", "\x1b[M#+&", Report(65, 5, 10, 'M'));
    ASSERT_TRUE(ShowsText(24, 0, "(09,11) "));
    Press(MousePress(2, 3), MouseDrag(3, 5), MouseDrag(5, 12));
    ASSERT_TRUE(Shows("mouse_drag_marked"));
    Press(MouseRelease(5, 12));
    ASSERT_TRUE(ShowsText(5, 32, "╡ Block Commands ╞"));
    Press(Click(7, 40));  // B - Box Draw
    ASSERT_TRUE(Shows("mouse_block_boxed"));
}

// ALT-A, then a click on a foreground swatch and one on a background swatch;
// a click on "ESC To Return" stores the colour, and typing takes it.
TEST_P(EndToEnd, MouseSwatchClick) {
    ASSERT_TRUE(StartPastTitle());
    Press(Click(24, 9));  // the colour field: the dialog
    ASSERT_TRUE(ShowsText(1, 29, "TEXT Color Selection"));
    Press(Click(4, 46), Click(9, 38));  // cyan on blue
    ASSERT_TRUE(Shows("mouse_swatch_chosen"));
    Press(Click(23, 34), "Hi");
    ASSERT_TRUE(Shows("mouse_swatch_typed"));
}

// The reporting modes are off again after the confirmed exit, after SIGTERM,
// and while the shell has the terminal; --no-mouse never switches them on.
TEST_P(EndToEnd, MouseModesOffOnEveryWayOut) {
    ASSERT_TRUE(StartPastTitle());
    ASSERT_TRUE(MouseModes(Tmux, "11"));
    Press(Keys.Alt('z'));
    ASSERT_TRUE(ShowsText(1, 0, "shell> "));
    ASSERT_TRUE(MouseModes(Tmux, "00"));
    Press("exit", Keys.Enter);
    ASSERT_TRUE(ShowsText(24, 0, "(01,01) "));
    ASSERT_TRUE(MouseModes(Tmux, "11"));
    Press(Keys.Alt('x'));
    ASSERT_TRUE(ShowsText(23, 0, "Exit Tessela (Y or N)? "));
    Press("y", Keys.Enter);
    ASSERT_TRUE(Ended());
    EXPECT_TRUE(MouseModes(Tmux, "00"));

    ASSERT_TRUE(StartPastTitle());
    ASSERT_TRUE(MouseModes(Tmux, "11"));
    const std::string shell = Tmux.Display("#{pane_pid}");
    ASSERT_EQ(RunProgram({"pkill", "-TERM", "-P", shell}, nullptr), 0);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(ReadWholeFile(Tmux.ExitStatusFile()), "143\n");
    EXPECT_TRUE(MouseModes(Tmux, "00"));

    ASSERT_TRUE(StartPastTitle({"--no-mouse"}));
    ASSERT_TRUE(ShowsText(24, 0, "(01,01) "));
    EXPECT_TRUE(MouseModes(Tmux, "00"));
    Press(Click(5, 10));  // a report that comes anyway is still no typing
    ASSERT_TRUE(ShowsText(24, 0, "(06,11) "));
}

}  // namespace
}  // namespace e2e
