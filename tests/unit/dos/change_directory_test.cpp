// ALT-O: the working directory changes to the path typed, after the clean-up
// of trailing blanks and slashes; the picker then shows the text as typed.
#include <filesystem>
#include <string>
#include <vector>

#include "unit/dos/dos_test_support.h"

using namespace editing;

namespace {

class ChangeDirectoryTest : public DosTest {};

TEST_F(ChangeDirectoryTest, PromptOnRows23And24) {
    RunKeys(Then(Drawing(), Script(Key::AltO)));
    EXPECT_EQ(RowText(23), std::string("Enter New Drive/Directory Specification") + std::string(41, ' '));
    EXPECT_EQ(AttrAt(23, 0), 14);
    EXPECT_EQ(AttrAt(23, 79), 0x0F);
    EXPECT_EQ(RowText(24), std::string(80, ' '));
    EXPECT_EQ(AttrAt(24, 40), 0x0F);
    EXPECT_EQ(platform::HardwareCursor.Row, 24);
    EXPECT_EQ(platform::HardwareCursor.Column, 0);
    RunKeys(Then(Drawing(), Script(Key::AltO, "sub")));
    EXPECT_EQ(RowText(24, 0, 4), "sub ");
    EXPECT_EQ(AttrAt(24, 0), 15);
}

TEST_F(ChangeDirectoryTest, WhereEachSpecificationLeads) {
    const std::filesystem::path base = Directory();
    std::filesystem::create_directories(base / "sub" / "deeper");
    setenv("HOME", (base / "sub").c_str(), 1);
    struct Case {
        std::string typed;
        std::filesystem::path directory;  // the working directory afterwards
        std::string shown;                // CurrentDirectory afterwards
    };
    const Case cases[] = {
        {"sub", base / "sub", "sub"},
        {"sub/", base / "sub", "sub"},
        {"sub/deeper//", base / "sub" / "deeper", "sub/deeper"},
        {"sub   ", base / "sub", "sub"},
        {"sub/  ", base / "sub", "sub"},
        {"..", base.parent_path(), ".."},
        {"/", "/", "/"},
        {(base / "sub/").string(), base / "sub", (base / "sub").string()},
        {"~", base / "sub", "~"},
        {"~/deeper/", base / "sub" / "deeper", "~/deeper"},
    };
    for (const Case& c : cases) {
        std::filesystem::current_path(base);
        RunKeys(Then(Drawing(), Script(Key::AltO, c.typed.c_str(), Key::Enter)));
        EXPECT_EQ(std::filesystem::current_path(), c.directory) << c.typed;
        EXPECT_EQ(Editor.CurrentDirectory, c.shown) << c.typed;
    }
}

TEST_F(ChangeDirectoryTest, AfterwardsTheDrawingCursorAndColorsAreBack) {
    std::filesystem::create_directory("sub");
    RunKeys(Drawing());
    const ScreenImage before = Snapshot();
    for (const std::vector<KeyCode>& keys :
         {Script(Key::AltO, "sub", Key::Enter), Script(Key::AltO, "missing", Key::Enter, Key::Space)}) {
        std::filesystem::current_path(Directory());
        RunKeys(Then(Drawing(), keys));
        ExpectDrawingBack(before);
    }
    // Colours that are not 15 come back too: ALT-D chose a clear colour of 1.
    RunKeys(Then(Drawing(), Script(Key::AltO, "sub", Key::Enter)));
    Editor.TextColor = 4;
    Editor.ClearColor = 1;
    headless::SetKeys(Script("..", Key::Enter));
    Press({Key::AltO});
    EXPECT_EQ(Editor.TextColor, 4);
    EXPECT_EQ(Editor.ClearColor, 1);
}

TEST_F(ChangeDirectoryTest, FailuresSayWhyAndChangeNothing) {
    WriteFile("plain", "x");
    struct Case {
        const char* why;
        std::string typed;
    };
    const Case cases[] = {
        {"missing", "missing"},
        {"through a file", "plain/sub"},
        {"a file", "plain"},
        {"blanks only", "   "},
        {"~ then a missing name", "~/missing"},
    };
    setenv("HOME", Directory().c_str(), 1);
    for (const Case& c : cases) {
        // While the message waits for its key.
        RunKeys(Then(Drawing(), Script(Key::AltO, c.typed.c_str(), Key::Enter)));
        EXPECT_EQ(RowText(24), std::string("Unable to Locate The Directory") + std::string(50, ' ')) << c.why;
        EXPECT_EQ(AttrAt(24, 0), 12) << c.why;
        EXPECT_EQ(AttrAt(24, 79), 0x0F) << c.why;
        EXPECT_EQ(RowText(23, 0, 39), "Enter New Drive/Directory Specification") << c.why;
        EXPECT_EQ(headless::BellCount(), 0) << c.why;
        // After it.
        RunKeys(Then(Drawing(), Script(Key::AltO, c.typed.c_str(), Key::Enter, Key::Esc)));
        EXPECT_EQ(std::filesystem::current_path(), Directory()) << c.why;
        EXPECT_EQ(Editor.CurrentDirectory, Directory().string()) << c.why;
    }
}

TEST_F(ChangeDirectoryTest, EscOrAnEmptyFieldDoNothing) {
    std::filesystem::create_directory("sub");
    RunKeys(Drawing());
    const ScreenImage before = Snapshot();
    for (const std::vector<KeyCode>& keys : {Script(Key::AltO, Key::Enter), Script(Key::AltO, Key::Esc),
                                             Script(Key::AltO, "sub", Key::Esc)}) {
        RunKeys(Then(Drawing(), keys));
        EXPECT_EQ(std::filesystem::current_path(), Directory());
        EXPECT_EQ(Editor.CurrentDirectory, Directory().string());
        EXPECT_EQ(FirstDifference(before), "");
        EXPECT_EQ(headless::KeysLeft(), 0u);
    }
}

TEST_F(ChangeDirectoryTest, ThePickerShowsTheTextAsTyped) {
    std::filesystem::create_directory("sub");
    WriteFile("sub/art.bbs", "A\r\n");
    WriteFile("top.bbs", "T\r\n");
    RunKeys(Script(Key::AltO, "sub/", Key::Enter, Key::AltL));
    EXPECT_EQ(RowText(1), std::string(38, ' ') + "sub" + std::string(39, ' '));
    EXPECT_EQ(RowText(2, 0, 7), "art.bbs");
    std::filesystem::current_path(Directory());
    RunKeys(Script(Key::AltO, "sub", Key::Enter, Key::AltO, "..", Key::Enter, Key::AltL));
    EXPECT_EQ(RowText(1), std::string(39, ' ') + ".." + std::string(39, ' '));
    EXPECT_EQ(RowText(2, 0, 7), "top.bbs");
}

}  // namespace
