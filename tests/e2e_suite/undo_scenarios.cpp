// Ctrl-Z and Ctrl-Y in a real terminal: a drawing cleared with ALT-C comes
// back, and goes again.
#include "e2e_fixture.h"

namespace e2e {
namespace {

constexpr const char* kCtrlZ = "\x1a";
constexpr const char* kCtrlY = "\x19";

TEST_P(EndToEnd, UndoBringsBackAClearedDrawing) {
    ASSERT_TRUE(StartPastTitle());
    Press("Drawn before the clear", Keys.Enter, Keys.AltF(2), Keys.F(1), Keys.F(5), Keys.F(5), Keys.F(2), Keys.Enter,
          Keys.F(3), Keys.F(5), Keys.F(5), Keys.F(4), Keys.Right, Keys.Right, "end");
    ASSERT_TRUE(Shows("undo_drawn"));
    Press(Keys.Alt('c'));
    ASSERT_TRUE(Shows("undo_cleared"));
    Press(kCtrlZ);
    ASSERT_TRUE(Shows("undo_drawn"));
    Press(kCtrlY);
    ASSERT_TRUE(Shows("undo_cleared"));
}

}  // namespace
}  // namespace e2e
