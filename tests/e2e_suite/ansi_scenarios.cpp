// ANSI art in a real terminal: opened from the command line and through the
// file picker, edited and saved back with its SAUCE record.
#include "e2e_fixture.h"

namespace e2e {
namespace {

// A SAUCE record of the test's own for art of 80 x `lines`.
std::string SauceFor(const std::string& art, int lines) {
    std::string record(128, '\0');
    auto field = [&](size_t at, size_t size, const std::string& text) {
        for (size_t i = 0; i < size; ++i) record[at + i] = i < text.size() ? text[i] : ' ';
    };
    record.replace(0, 7, "SAUCE00");
    field(7, 35, "Tessela test art");
    field(42, 20, "");
    field(62, 20, "");
    field(82, 8, "20260101");
    for (int i = 0; i < 4; ++i) record[90 + i] = static_cast<char>((art.size() >> (8 * i)) & 0xFF);
    record[94] = 1;
    record[95] = 1;
    record[96] = 80;
    record[98] = static_cast<char>(lines);
    return '\x1a' + record;
}

// 25 rows: a double-line box in yellow on blue over rows 0-2, a line of
// shades in red, and "bottom" on row 25, which makes a second page.
std::string Art(const std::string& topLine) {
    std::string art = "\x1b[0m\x1b[0;1;33;44m\xC9" + std::string(20, '\xCD') + "\xBB\r\n";
    art += "\xBA" + topLine + "\xBA\r\n";
    art += "\xC8" + std::string(20, '\xCD') + "\xBC\r\n";
    art += "\x1b[0;31;40m\xB0\xB1\xB2\xDB\r\n";
    for (int row = 4; row < 24; ++row) art += "\r\n";
    art += "\x1b[0;1;32;40mbottom\r\n\x1b[0m";
    return art;
}

TEST_P(EndToEnd, AnsiArtFromTheCommandLine) {
    const std::string art = Art("   ANSI art opened  ");
    ASSERT_TRUE(WriteWholeFile(WorkFile("art.ans"), art + SauceFor(art, 25)));
    ASSERT_TRUE(StartPastTitle({"art.ans"}));
    ASSERT_TRUE(Shows("ansi_page_one"));
    Press(Keys.CtrlPgDn);
    ASSERT_TRUE(ShowsText(0, 0, "bottom"));
    ASSERT_TRUE(ShowsText(24, 23, "Pg 02,02"));
    // Typed over "bottom" and saved under the proposed name.
    Press("B", Keys.Alt('s'), Keys.Enter, "y", Keys.Enter);
    std::string edited = art;
    const std::string bottom = "\x1b[0;1;32;40mbottom";
    edited.replace(edited.find(bottom), bottom.size(), "\x1b[0;1;37;40mB\x1b[0;1;32;40mottom");
    ASSERT_TRUE(FileHolds("art.ans", edited + SauceFor(edited, 25)));
}

TEST_P(EndToEnd, AnsiArtThroughThePicker) {
    const std::string art = Art("  picked from list  ");
    ASSERT_TRUE(WriteWholeFile(WorkFile("picked.ans"), art));
    ASSERT_TRUE(WriteWholeFile(WorkFile("other.bbs"), "@1E@other\r\n"));
    ASSERT_TRUE(StartPastTitle());
    Press(Keys.Alt('l'));
    ASSERT_TRUE(ShowsText(0, 0, "Use  Arrows"));
    Press(Keys.Right);  // other.bbs, then picked.ans in name order
    ASSERT_TRUE(ShowsText(24, 0, "picked.ans"));
    Press(Keys.Enter);
    ASSERT_TRUE(Shows("ansi_picked"));
}

}  // namespace
}  // namespace e2e
