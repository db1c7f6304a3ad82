// ALT-S and the save of a rectangle: keys in, files and message rows out.
#include <fcntl.h>
#include <sys/stat.h>

#include "files_test_support.h"
#include "files/save_command.h"
#include "files/screen_file.h"
#include "headless/headless.h"

namespace {

const std::string kOld = "@0E@Old\r\n";

struct Outcome {
    ScreenImage display;
    int row, column, textColor, clearColor;
};

Outcome Now() {
    Outcome o;
    std::memcpy(&o.display, &platform::DisplayMemory, sizeof o.display);
    o.row = Editor.CursorRow;
    o.column = Editor.CursorColumn;
    o.textColor = Editor.TextColor;
    o.clearColor = Editor.ClearColor;
    return o;
}

std::vector<KeyCode> Join(std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

using SaveCommandTest = FilesTest;

TEST_F(SaveCommandTest, NameKeysAndTheOverwriteQuestion) {
    const std::string newBlank = PageOf({"", "@0F@Hi"});
    const std::string newOverOld = PageOf({"@0E@Old", "@0F@Hi"});
    struct Case {
        const char* what;
        bool proposed;  // started on old.bbs, so the save proposes it
        std::vector<KeyCode> keys;
        std::vector<std::pair<std::string, std::string>> files;  // every file afterwards, with its bytes
    };
    const Case cases[] = {
        {"no name, Enter", false, Script(Key::AltS, Key::Enter), {}},
        {"no name, typed", false, Script(Key::AltS, "a.bbs", Key::Enter), {{"a.bbs", newBlank}}},
        {"no name, typed then Esc", false, Script(Key::AltS, "a.bbs", Key::Esc), {}},
        {"proposed, Enter, y", true, Script(Key::AltS, Key::Enter, "y", Key::Enter), {{"old.bbs", newOverOld}}},
        {"proposed, Enter, Y", true, Script(Key::AltS, Key::Enter, "Y", Key::Enter), {{"old.bbs", newOverOld}}},
        {"proposed, Enter, n", true, Script(Key::AltS, Key::Enter, "n", Key::Enter), {{"old.bbs", kOld}}},
        {"proposed, Enter, Enter", true, Script(Key::AltS, Key::Enter, Key::Enter), {{"old.bbs", kOld}}},
        {"proposed, a typed character starts a new name", true, Script(Key::AltS, "AB", Key::Enter),
         {{"AB", newOverOld}, {"old.bbs", kOld}}},
        {"proposed, a typed name then Esc saves nothing", true, Script(Key::AltS, "Abc", Key::Esc),
         {{"old.bbs", kOld}}},
        {"no name, a typed name then Esc saves nothing", false, Script(Key::AltS, "Abc", Key::Esc), {}},
        {"proposed, LF opens it for editing", true, Script(Key::AltS, Key::CtrlEnter, "x", Key::Enter),
         {{"old.bbs", kOld}, {"old.bbsx", newOverOld}}},
        {"proposed, LF then Esc saves nothing", true, Script(Key::AltS, Key::CtrlEnter, Key::Esc),
         {{"old.bbs", kOld}}},
        {"proposed, Backspace takes its last character", true, Script(Key::AltS, Key::Backspace, Key::Enter),
         {{"old.bb", newOverOld}, {"old.bbs", kOld}}},
        {"proposed, Backspace then Esc saves nothing", true, Script(Key::AltS, Key::Backspace, Key::Esc),
         {{"old.bbs", kOld}}},
        {"proposed, Left then a character overwrites the last", true, Script(Key::AltS, Key::Left, "x", Key::Enter),
         {{"old.bbs", kOld}, {"old.bbx", newOverOld}}},
        {"proposed, Right appends", true, Script(Key::AltS, Key::Right, "x", Key::Enter),
         {{"old.bbs", kOld}, {"old.bbsx", newOverOld}}},
        {"proposed, End appends", true, Script(Key::AltS, Key::End, "x", Key::Enter),
         {{"old.bbs", kOld}, {"old.bbsx", newOverOld}}},
        {"proposed, Home goes to its start", true, Script(Key::AltS, Key::Home, Key::Ins, "n", Key::Enter),
         {{"nold.bbs", newOverOld}, {"old.bbs", kOld}}},
        {"proposed, other keys are ignored until one decides", true,
         Script(Key::AltS, Key::Up, Key::Down, Key::PgUp, Key::F1, Key::Del, Key::Tab, Key::Enter, "y", Key::Enter),
         {{"old.bbs", newOverOld}}},
        {"a typed name loses its trailing blanks", false, Script(Key::AltS, "trail.bbs   ", Key::Enter),
         {{"trail.bbs", newBlank}}},
        {"blanks added to the proposed name go", true, Script(Key::AltS, Key::End, "  ", Key::Enter, "y", Key::Enter),
         {{"old.bbs", newOverOld}}},
        {"a name of blanks saves nothing", false, Script(Key::AltS, "   ", Key::Enter), {}},
        {"proposed, Esc", true, Script(Key::AltS, Key::Esc), {{"old.bbs", kOld}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : Entries()) std::filesystem::remove(name);
        if (c.proposed) WriteFile("old.bbs", kOld);
        const std::vector<std::string> arguments = c.proposed ? std::vector<std::string>{"old.bbs"}
                                                              : std::vector<std::string>{};
        const std::vector<KeyCode> drawing = Script(Key::Down, "Hi");
        RunKeys(drawing, arguments);
        const Outcome before = Now();
        RunKeys(Join(drawing, c.keys), arguments);
        const Outcome after = Now();
        EXPECT_TRUE(SameImage(before.display, after.display));
        EXPECT_EQ(after.row, before.row);
        EXPECT_EQ(after.column, before.column);
        EXPECT_EQ(after.textColor, before.textColor);
        EXPECT_EQ(after.clearColor, before.clearColor);
        EXPECT_EQ(platform::HardwareCursor.Row, before.row);
        EXPECT_EQ(platform::HardwareCursor.Column, before.column);
        std::vector<std::string> expectedNames;
        for (const auto& [name, bytes] : c.files) {
            expectedNames.push_back(name);
            EXPECT_EQ(ReadFile(name), bytes) << name;
        }
        EXPECT_EQ(Entries(), expectedNames);
        EXPECT_STREQ(Editor.FileName, c.proposed ? "old.bbs" : "");  // a save never changes it
    }
}

TEST_F(SaveCommandTest, PromptsAsTheyAreShown) {
    RunKeys(Script(Key::AltS));
    EXPECT_EQ(RowText(23, 0, 30), "Please Enter File Name to Save");
    EXPECT_EQ(AttrAt(23, 0), 14);
    EXPECT_EQ(AttrAt(23, 40), 0x0F);
    EXPECT_EQ(RowText(24), std::string(80, ' '));
    EXPECT_EQ(AttrAt(24, 0), 0x0F);
    EXPECT_EQ(platform::HardwareCursor.Row, 24);
    EXPECT_EQ(platform::HardwareCursor.Column, 0);

    WriteFile("old.bbs", kOld);
    RunKeys(Script(Key::AltS, Key::Left), {"old.bbs"});
    EXPECT_EQ(RowText(24, 0, 8), "old.bbs ");
    EXPECT_EQ(AttrAt(24, 0), 15);

    RunKeys(Script(Key::AltS, "Z"), {"old.bbs"});  // the field holds Z with the cursor after it
    EXPECT_EQ(RowText(24, 0, 3), "Z  ");
    EXPECT_EQ(platform::HardwareCursor.Column, 1);

    headless::ResetRecords();
    RunKeys(Script(Key::AltS, Key::Enter), {"old.bbs"});
    EXPECT_EQ(RowText(23, 0, 36), "File Name Exists, OverWrite (Y/N)?  ");
    EXPECT_EQ(AttrAt(23, 0), 12);
    EXPECT_EQ(platform::HardwareCursor.Row, 23);
    EXPECT_EQ(platform::HardwareCursor.Column, 35);
    EXPECT_EQ(headless::BellCount(), 1);
}

TEST_F(SaveCommandTest, FailuresAreShownUntilAKey) {
    WriteFile("plain", "x");
    std::filesystem::create_directory("sub");
    struct Case {
        const char* what;
        std::string name;
        const char* message;
    };
    const Case cases[] = {
        {"a path through a regular file", "plain/x.bbs", "Unable To Open File"},
        {"a directory", "sub", "Unable To Open File"},
        {"a directory that is not there", "none/x.bbs", "Unable To Open File"},
        {"a device that is full", "/dev/full", "Unable To Write File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        headless::ResetRecords();
        RunKeys(Script("Hi", Key::AltS, c.name.c_str(), Key::Enter));
        EXPECT_EQ(RowText(23, 0, static_cast<int>(std::strlen(c.message)) + 1), std::string(c.message) + " ");
        EXPECT_EQ(AttrAt(23, 0), 12);
        EXPECT_EQ(RowText(24, 0, 26), "Press Any Key To Continue ");
        EXPECT_EQ(AttrAt(24, 0), 15);
        EXPECT_EQ(headless::BellCount(), 0);
        const std::vector<KeyCode> keys = Script("Hi", Key::AltS, c.name.c_str(), Key::Enter, Key::Space);
        RunKeys(Script("Hi"));
        const ScreenImage before = Display();
        RunKeys(keys);
        EXPECT_TRUE(SameImage(before, Display()));  // the key puts the rows back
        EXPECT_EQ(Editor.CursorColumn, 2);
    }
    EXPECT_EQ(Entries(), (std::vector<std::string>{"plain", "sub"}));
    EXPECT_EQ(ReadFile("plain"), "x");
    // Nothing was made beside the device.
    for (const auto& entry : std::filesystem::directory_iterator("/dev"))
        EXPECT_NE(entry.path().filename().string().rfind(".full.", 0), 0u) << entry.path();
}

TEST_F(SaveCommandTest, WritingToADeviceThatTakesEverything) {
    RunKeys(Script("Hi", Key::AltS, "/dev/null", Key::Enter));
    EXPECT_EQ(RowText(23, 0, 4), std::string(4, ' '));  // no message
    struct stat status;
    ASSERT_EQ(stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

TEST_F(SaveCommandTest, ReplacingKeepsPermissionsAndFollowsLinks) {
    WriteFile("target.bbs", kOld);
    ASSERT_EQ(chmod("target.bbs", 0640), 0);
    std::filesystem::create_symlink("target.bbs", "link.bbs");
    RunKeys(Script("Hi", Key::AltS, "link.bbs", Key::Enter, "y", Key::Enter));
    EXPECT_EQ(ReadFile("target.bbs"), PageOf({"@0F@Hi"}));
    EXPECT_TRUE(std::filesystem::is_symlink("link.bbs"));
    struct stat status;
    ASSERT_EQ(stat("target.bbs", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"link.bbs", "target.bbs"}));

    // A link that leads nowhere yet makes the file it names; no question.
    std::filesystem::create_symlink("made.bbs", "dangling.bbs");
    RunKeys(Script("Hi", Key::AltS, "dangling.bbs", Key::Enter));
    EXPECT_EQ(ReadFile("made.bbs"), PageOf({"@0F@Hi"}));
    EXPECT_TRUE(std::filesystem::is_symlink("dangling.bbs"));

    // A new file gets the usual permissions, not those of a temporary file.
    const mode_t mask = umask(022);
    RunKeys(Script("Hi", Key::AltS, "new.bbs", Key::Enter));
    umask(mask);
    ASSERT_EQ(stat("new.bbs", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

TEST_F(SaveCommandTest, EveryPageOrTheBlockOfTheCurrentPage) {
    // Page 1 "one", page 2 "two" (current, the cursor after it).
    const std::vector<KeyCode> drawing = Script("one", Key::AltE, "a", "two");
    RunKeys(Join(drawing, Script(Key::AltS, "all.bbs", Key::Enter)));
    EXPECT_EQ(ReadFile("all.bbs"), PageOf({"@0F@one"}) + PageOf({"two"}));
    EXPECT_EQ(Editor.PageNumber, 2);
    EXPECT_EQ(Editor.CurrentPage, Editor.FirstPage.Next);
    EXPECT_EQ(RowText(0, 0, 4), "two ");

    // Save Block hands its rectangle over; 0, 0, 23, 79 is every page.
    struct Case {
        ScreenRectangle block;
        std::string expected;
    };
    const Case cases[] = {
        {{0, 0, 23, 79}, PageOf({"@0F@one"}) + PageOf({"two"})},
        {{0, 1, 1, 2}, "@0F@wo\r\n\r\n"},
        {{0, 0, 22, 79}, PageOf({"@0F@two"}).substr(0, 23 * 2 + 7)},
    };
    for (const Case& c : cases) {
        RunKeys(drawing);
        headless::SetKeys(Script("blk.bbs", Key::Enter, "y", Key::Enter));
        SaveCommand(c.block.Top, c.block.Left, c.block.Bottom, c.block.Right);
        EXPECT_EQ(ReadFile("blk.bbs"), c.expected);
        EXPECT_EQ(Editor.CurrentPage, Editor.FirstPage.Next);
        EXPECT_EQ(Editor.CursorColumn, 3);
    }
}

// Cells in 00 and FF cannot be written as they are (the codes 00 and FF keep
// and bring back a colour): they go out in 80 and 7F, which look the same,
// so a file read back shows what was drawn; the drawing keeps its colours.
TEST_F(SaveCommandTest, CellsInTheCodeColorsAreWrittenSoTheyLookTheSame) {
    // ANSI art: A and B black on black (00), C blinking white on grey (FF), D in 07.
    WriteFile("art.ans", "\x1b[0;30;40mAB\x1b[1;37;47;5mC\x1b[0mD");
    RunKeys(Script(Key::AltS, Key::Backspace, Key::Backspace, Key::Backspace, "bbs", Key::Enter), {"art.ans"});
    EXPECT_EQ(ReadFile("art.bbs"), PageOf({"@80@AB@7F@C@07@D"}));
    EXPECT_EQ(AttrAt(0, 0), 0x00);  // the drawing as it was
    EXPECT_EQ(AttrAt(0, 2), 0xFF);
    RunKeys({}, {"art.bbs"});
    EXPECT_EQ(RowText(0, 0, 4), "ABCD");
    EXPECT_EQ(AttrAt(0, 0), 0x80);
    EXPECT_EQ(AttrAt(0, 1), 0x80);
    EXPECT_EQ(AttrAt(0, 2), 0x7F);
    EXPECT_EQ(AttrAt(0, 3), 0x07);
}
