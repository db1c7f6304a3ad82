// ALT-N in a real terminal: the list of the fonts that come with the program
// (made by the build beside it), lettering in the block font by keys, and
// the whole lettering taken back by one Ctrl-Z.
#include "e2e_fixture.h"

namespace e2e {
namespace {

constexpr const char* kCtrlZ = "\x1a";
constexpr const char* kCtrlY = "\x19";

TEST_P(EndToEnd, LetteringInOurBlockFontAndUndo) {
    ASSERT_TRUE(StartPastTitle());
    Press(Keys.Down, Keys.Right, Keys.Right, Keys.Alt('n'));
    ASSERT_TRUE(Shows("fonts_list"));
    // The block font is the third; HI, a new line, OK!, a letter it lacks
    // (the bell), one taken back.
    Press(Keys.Down, Keys.Down, Keys.Enter, "HI", Keys.Enter, "OK!xW", Keys.Backspace, Keys.Esc);
    ASSERT_TRUE(Shows("fonts_lettered"));
    Press(kCtrlZ);
    ASSERT_TRUE(ShowsText(1, 0, std::string(20, ' ')));
    ASSERT_TRUE(ShowsText(4, 0, std::string(20, ' ')));
    Press(kCtrlY);
    ASSERT_TRUE(Shows("fonts_lettered"));
}

}  // namespace
}  // namespace e2e
