// Screen files in a real terminal: saving to disk, starting again with the
// file, the overwrite question, and the file picker.
#include <filesystem>

#include "e2e_fixture.h"

namespace e2e {
namespace {

std::string BlankLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "\r\n";
    return lines;
}

// Two pages saved with ALT-S, the file's bytes checked, the program started
// again with the file (both pages come back, colours and line characters
// included), a change saved over it after the overwrite question.
TEST_P(EndToEnd, SaveAndLoadRoundTrip) {
    ASSERT_TRUE(StartPastTitle());
    Press("Hi", Keys.Alt('a'));
    ASSERT_TRUE(ShowsText(1, 29, "TEXT Color Selection"));
    Press(Keys.F(4), Keys.Esc);  // white on blue
    ASSERT_TRUE(ShowsText(0, 0, "Hi"));
    Press(" there", Keys.Enter, Keys.F(1), Keys.Alt('e'));
    ASSERT_TRUE(ShowsText(5, 35, "╡ Page Commands ╞"));
    Press("a", "p2", Keys.Alt('s'));
    ASSERT_TRUE(ShowsText(23, 0, "Please Enter File Name to Save"));
    Press("art.bbs");
    ASSERT_TRUE(Shows("save_prompt"));
    Press(Keys.Enter);
    const std::string page1 = "@0F@Hi@1F@ there\r\n\xDA\r\n" + BlankLines(22);
    ASSERT_TRUE(FileHolds("art.bbs", page1 + "p2\r\n" + BlankLines(23)));

    ASSERT_TRUE(StartPastTitle({"art.bbs"}));
    ASSERT_TRUE(Shows("loaded_page_one"));
    Press(Keys.CtrlPgDn);
    ASSERT_TRUE(Shows("loaded_page_two"));
    // The loaded name is proposed; Enter takes it, and the file exists.
    Press("X", Keys.Alt('s'));
    ASSERT_TRUE(Shows("save_proposed"));
    Press(Keys.Enter);
    ASSERT_TRUE(Shows("save_overwrite_question"));
    Press("y", Keys.Enter);
    ASSERT_TRUE(FileHolds("art.bbs", page1 + "@0F@X@1F@2\r\n" + BlankLines(23)));
    ASSERT_TRUE(ShowsText(23, 0, "     "));
    ASSERT_TRUE(ShowsText(24, 0, "(01,02) Color "));
}

// ALT-L: the picker lists the directory's files in name order; the arrows
// move the selection, Enter loads it. A typed name opens the entry field; a
// name that is not there is answered with "File Not Found".
TEST_P(EndToEnd, FilePicker) {
    ASSERT_TRUE(WriteWholeFile(WorkFile("alpha.bbs"), "@1E@Alpha screen\r\n"));
    ASSERT_TRUE(WriteWholeFile(WorkFile("beta.bbs"), "@4F@Beta\r\n\r\n@0A@third \xB0\xB1\xB2 row\r\n"));
    ASSERT_TRUE(WriteWholeFile(WorkFile("notes.txt"), "plain text\r\n"));
    ASSERT_TRUE(WriteWholeFile(WorkFile("Zed.bbs"), "@0C@Z\r\n"));
    ASSERT_TRUE(StartPastTitle());
    Press("drawing", Keys.Alt('l'));
    // The drawing differs from its (no) file: said first, until a key.
    ASSERT_TRUE(ShowsText(23, 0, "The Drawing Has Unsaved Changes"));
    Press(" ");
    ASSERT_TRUE(Shows("picker"));
    Press(Keys.Right, Keys.Right);
    ASSERT_TRUE(Shows("picker_selected"));
    Press(Keys.Enter);
    ASSERT_TRUE(Shows("picker_loaded"));

    Press(Keys.Alt('l'));
    ASSERT_TRUE(ShowsText(0, 0, "Use  Arrows"));
    Press("nope");
    ASSERT_TRUE(Shows("picker_typed_name"));
    Press(Keys.Enter);
    ASSERT_TRUE(Shows("picker_not_found"));
    Press(" ");
    ASSERT_TRUE(Shows("picker_loaded"));
}

// The name fields in a real terminal: a UTF-8 name opened from the picker
// with LF shows its é and loads; ALT-S proposes it, Backspace takes its last
// character and Esc then saves nothing; an é typed into a new name goes to
// disk as UTF-8.
TEST_P(EndToEnd, NamePrompts) {
    const std::string screen = "@0E@Caf\x82\r\n";  // é is 82h in the PC set
    ASSERT_TRUE(WriteWholeFile(WorkFile("caf\xC3\xA9.bbs"), screen));
    ASSERT_TRUE(StartPastTitle());
    Press(Keys.Alt('l'));
    ASSERT_TRUE(ShowsText(0, 0, "Use  Arrows"));
    Press("\n", "x");
    ASSERT_TRUE(ShowsText(24, 0, "caf\xC3\xA9.bbsx "));
    Press(Keys.Backspace, Keys.Enter);
    ASSERT_TRUE(ShowsText(0, 0, "Caf\xC3\xA9 "));

    Press(Keys.Alt('s'));
    ASSERT_TRUE(ShowsText(24, 0, "caf\xC3\xA9.bbs "));
    Press(Keys.Backspace);
    ASSERT_TRUE(ShowsText(24, 0, "caf\xC3\xA9.bb "));
    Press(Keys.Esc);
    ASSERT_TRUE(ShowsText(24, 0, "(01,01) Color "));
    EXPECT_FALSE(std::filesystem::exists(WorkFile("caf\xC3\xA9.bb")));

    Press(Keys.Alt('s'), "n\xC3\xA9.bbs", Keys.Enter);
    ASSERT_TRUE(FileHolds("n\xC3\xA9.bbs", screen + BlankLines(23)));
    EXPECT_EQ(ReadWholeFile(WorkFile("caf\xC3\xA9.bbs")), screen);
}

}  // namespace
}  // namespace e2e
