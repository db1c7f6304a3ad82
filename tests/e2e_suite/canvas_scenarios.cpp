// A window larger than 80x25: the editor draws only on its canvas at the
// top-left, whatever it shows (colours, a screen cleared in blue, menus,
// lists, dialogs, help, prompts), and leaves every other cell as the
// terminal had it.
#include <chrono>
#include <thread>

#include "e2e_fixture.h"
#include "terminal_model.h"

namespace e2e {
namespace {

// Waits until some row of the canvas shows the text.
::testing::AssertionResult Appears(const std::function<Screen()>& screen, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs());
    std::string rows;
    for (;;) {
        const Screen now = screen();
        rows.clear();
        for (int row = 0; row < kRows; ++row) {
            std::string line;
            for (int column = 0; column < kColumns; ++column) line += now.Glyphs[row][column];
            if (line.find(text) != std::string::npos) return ::testing::AssertionSuccess();
            rows += "|" + line + "|\n";
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    return ::testing::AssertionFailure() << "\"" << text << "\" did not appear; the screen:\n" << rows;
}

TEST_P(EndToEnd, NothingOutsideTheCanvas) {
    ASSERT_TRUE(WriteWholeFile(WorkFile("pic.bbs"), "@1F@Blue\r\n"));
    // The window is larger from the start, and the terminal model replays
    // the program's output from its first byte: tmux's capture does not show
    // cells that were erased in a colour.
    Tmux.Columns = 100;
    Tmux.Rows = 30;
    Tmux.RecordOutput = true;
    ASSERT_TRUE(StartEditor());
    const auto screen = [this] { return CurrentScreen(); };
    // Each step: the keys, then a text that shows they have been drawn. (An
    // ESC ends its burst: ESC and a letter together are ALT and the letter.)
    struct Step {
        std::string keys;
        std::string shows;
    };
    const Step steps[] = {
        {"", "Press Any Key"},                                        // the title
        {" ", "(01,01) Color Text"},                                  // the blank page and its status line
        {Keys.Alt('d'), "CLEAR Screen Color Selection"},              // the clear-colour dialog
        {Keys.F(4) + Keys.Esc, "(01,01) Color Text"},                 // blue for the clear colour
        {"zz", "(01,03) Color Text"},
        {Keys.Alt('c'), "(01,01) Color Text"},                        // the screen cleared in blue
        {Keys.Alt('a'), "TEXT Color Selection"},                      // the text colour dialog
        {Keys.Left + Keys.F(4) + Keys.F(5) + Keys.Esc, "(01,01) Color Text"},  // blinking yellow on blue
        {"Hello", "Hello"},
        {Keys.End + "!", "(02,01)"},                                   // the last column of the canvas
        {Keys.PgDn + "#", "(01,01)"},                                  // its last cell above the status line
        {Keys.Alt('b'), "Move to Upper Left Corner"},                  // block marking
        {std::string(" ") + Keys.Down + Keys.Right + " ", "Block Commands"},        // the block menu
        {std::string("fx"), "(01,01)"},                           // filled with x
        {Keys.Alt('e'), "Page Commands"},                              // the page menu
        {"a", "Pg 02,02"},                                             // a new page
        {Keys.Alt('w'), "WildCat Macros"},                             // the macro list, all 80 columns
        {Keys.Esc, "Pg 02,02"},
        {Keys.Alt('h'), "Quick Help Reference"},                       // the help screen
        {" ", "Pg 02,02"},
        {Keys.Alt('s'), "Please Enter File Name to Save"},             // the save prompt
        {Keys.Esc, "Pg 02,02"},
        {Keys.Alt('l'), "The Drawing Has Unsaved Changes"},            // said before the picker
        {" ", "Selects File"},                                         // the file picker
        {Keys.Enter, "Blue"},                                          // the file loaded
        {Keys.Alt('l') + "missing" + Keys.Enter, "File Not Found"},    // a message
        {" ", "Pg 01,01"},
        {Keys.Alt('e') + "a" + Keys.Alt('c'), "]ll Pages or ["},      // the clear question, with two pages
        {Keys.Backspace + "a" + Keys.Enter, "Pg 01,01"},  // all pages cleared
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("after " + step.shows);
        if (!step.keys.empty()) Press(step.keys);
        ASSERT_TRUE(Appears(screen, step.shows));
        EXPECT_TRUE(NothingOutsideCanvas());
    }
    // Late output would show by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(NothingOutsideCanvas());
}

}  // namespace
}  // namespace e2e
