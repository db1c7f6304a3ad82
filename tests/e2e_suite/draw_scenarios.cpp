// The drawing tools in a real terminal: a half-block pixel circle and a fill
// of its inside, once by keys and once by the mouse, each saved and the
// file's bytes compared.
#include "e2e_fixture.h"

namespace e2e {
namespace {

std::string Report(int button, int row, int column, char final) {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column + 1) + ";" + std::to_string(row + 1) +
           final;
}

std::string BlankLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "\r\n";
    return lines;
}

// The circle of pixel rows 0-4 and columns 0-4 (.###. #...# #...# #...#
// .###.) with its inside filled, in bright white: as cells, ▄███▄ over █████
// over a blank (grey on black, as the page was) and ▀▀▀.
const std::string kFilledCircle =
    "@0F@\xDC\xDB\xDB\xDB\xDC\r\n\xDB\xDB\xDB\xDB\xDB\r\n@07@ @0F@\xDF\xDF\xDF\r\n" + BlankLines(21);

TEST_P(EndToEnd, PixelCircleAndFillByKeys) {
    ASSERT_TRUE(StartPastTitle());
    Press(Keys.Alt('v'));
    ASSERT_TRUE(ShowsText(24, 0, "(01,01) Color Pix  "));
    Press(Keys.Alt('r'), " ", Keys.Down, Keys.Down, Keys.Down, Keys.Down, Keys.Right, Keys.Right, Keys.Right,
          Keys.Right, " ");
    ASSERT_TRUE(ShowsText(8, 35, "╡ Draw Shapes ╞"));
    Press("e");
    ASSERT_TRUE(ShowsText(0, 0, "▄▀▀▀▄"));
    Press(Keys.Down, Keys.Right, Keys.Alt('f'));
    ASSERT_TRUE(ShowsText(0, 0, "▄███▄"));
    ASSERT_TRUE(ShowsText(24, 0, "(02,02) Color Pix  "));
    Press(Keys.Alt('s'));
    ASSERT_TRUE(ShowsText(23, 0, "Please Enter File Name to Save"));
    Press("keys.bbs", Keys.Enter);
    ASSERT_TRUE(FileHolds("keys.bbs", kFilledCircle));
}

// The same by the mouse: ALT-R and a drag from corner to corner (entering
// row 2 from above reaches its upper pixel, pixel row 4), then a middle
// click inside fills it.
TEST_P(EndToEnd, PixelCircleAndFillByMouse) {
    ASSERT_TRUE(StartPastTitle());
    Press(Report(0, 24, 15, 'M'), Report(0, 24, 15, 'm'));  // a click on the mode field: ALT-V
    ASSERT_TRUE(ShowsText(24, 0, "(01,01) Color Pix  "));
    Press(Keys.Alt('r'));
    ASSERT_TRUE(ShowsText(24, 0, "Move to First Point"));
    Press(Report(0, 0, 0, 'M'), Report(32, 1, 2, 'M'), Report(32, 2, 4, 'M'), Report(0, 2, 4, 'm'));
    ASSERT_TRUE(ShowsText(8, 35, "╡ Draw Shapes ╞"));
    Press(Report(0, 13, 40, 'M'), Report(0, 13, 40, 'm'));  // E - Ellipse
    ASSERT_TRUE(ShowsText(0, 0, "▄▀▀▀▄"));
    Press(Report(1, 1, 2, 'M'), Report(1, 1, 2, 'm'));
    ASSERT_TRUE(ShowsText(0, 0, "▄███▄"));
    Press(Keys.Alt('s'));
    ASSERT_TRUE(ShowsText(23, 0, "Please Enter File Name to Save"));
    Press("mouse.bbs", Keys.Enter);
    ASSERT_TRUE(FileHolds("mouse.bbs", kFilledCircle));
}

}  // namespace
}  // namespace e2e
