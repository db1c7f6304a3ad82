// Start-up, typing, cursor keys and the status line, in a real terminal.
#include "e2e_fixture.h"

namespace e2e {
namespace {

// The title, then a blank page 1 with the status line; typing in the text
// colour, Enter, the cursor keys and a character-set key.
TEST_P(EndToEnd, TitleAndTyping) {
    ASSERT_TRUE(StartEditor());
    Press(" ");
    ASSERT_TRUE(Shows("blank_page"));
    Press("Hello, world", Keys.Enter, "second row", Keys.Down, Keys.Down, Keys.Home, "x", Keys.End, "y");
    ASSERT_TRUE(Shows("typing"));
}

}  // namespace
}  // namespace e2e
