// Keys that come faster than the editor handles them: a held arrow key over a
// slow link, or a burst written in one go. However the bytes fall into the
// program's reads, each key sequence arrives whole.
#include "e2e_fixture.h"

#include <cstdio>

namespace e2e {
namespace {

// A drawing with every cell written, each in another of 16 colours than the
// one before it (so that a moved block costs the terminal many bytes), with a
// pattern of letters and digits that shifts from row to row.
std::string FullScreenFile() {
    const char* const glyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string text;
    for (int row = 0; row < 24; ++row) {
        for (int column = 0; column < 80; ++column) {
            char code[8];
            const int shade = (row * 3 + column) % 16;  // 16 colours: light blue or yellow on each background
            std::snprintf(code, sizeof code, "@%02X@", 0x10 * (shade % 8) + (shade < 8 ? 9 : 14));
            text += code;
            text += glyphs[(row + column) % 36];
        }
        text += "\r\n";
    }
    return text;
}

std::string Repeated(const std::string& keys, int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += keys;
    return bytes;
}

// A 20x60 block marked on a full screen and moved: 200 Down and Up pairs and
// one Right (1200 bytes and more) in one write. The move is not aborted, no
// byte of a sequence is typed into the drawing, and not a key is lost: the
// block stands one column right of where it started, and Enter drops it there.
TEST_P(EndToEnd, ArrowBurstDuringBlockMove) {
    ASSERT_TRUE(WriteWholeFile(WorkFile("full.bbs"), FullScreenFile()));
    ASSERT_TRUE(StartPastTitle({"full.bbs"}));
    ASSERT_TRUE(ShowsText(0, 0, "ABCDEFGHIJ"));
    Press(Keys.Alt('b'));
    ASSERT_TRUE(ShowsText(24, 0, "Move to Upper Left Corner"));
    Press(Keys.Down, Keys.Down, Repeated(Keys.Right, 5), " ");
    Press(Repeated(Keys.Down, 19), Repeated(Keys.Right, 59), " ");
    ASSERT_TRUE(ShowsText(5, 34, "Block Commands"));
    Press("m");
    ASSERT_TRUE(Shows("burst_move_started"));
    const std::string burst = Repeated(Keys.Down + Keys.Up, 200) + Keys.Right;
    ASSERT_GE(burst.size(), 1000u);
    Press(burst);
    ASSERT_TRUE(Shows("burst_move_right"));
    Press(Keys.Enter);
    ASSERT_TRUE(Shows("burst_move_dropped"));
}

}  // namespace
}  // namespace e2e
