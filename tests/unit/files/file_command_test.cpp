// Loading at start-up and with ALT-L, deleting with ALT-K, and their errors.
#include <fcntl.h>
#include <unistd.h>

#include "files/file_command.h"
#include "files/load_progress.h"
#include "files/screen_file.h"
#include "codec/screen_file_writer.h"
#include "files_test_support.h"
#include "pages/page_list.h"
#include "headless/headless.h"

namespace {

int ListLength() {
    int length = 0;
    for (const ScreenPage* page = &Editor.FirstPage; page != nullptr; page = page->Next) ++length;
    return length;
}

const ScreenImage& PageImage(int number) {
    const ScreenPage* page = &Editor.FirstPage;
    for (int i = 1; i < number; ++i) page = page->Next;
    return *page->Buffer;
}

}  // namespace

using FileCommandTest = FilesTest;

TEST_F(FileCommandTest, StartUpLoad) {
    WriteFile("pic.bbs", "@1E@Hi @0F@!\r\n\r\n@07@ok\r\n");
    RunKeys({}, {"pic.bbs"});
    EXPECT_EQ(RowText(0, 0, 5), "Hi ! ");
    EXPECT_EQ(AttrAt(0, 0), 0x1E);
    EXPECT_EQ(AttrAt(0, 2), 0x1E);
    EXPECT_EQ(AttrAt(0, 3), 0x0F);
    EXPECT_EQ(AttrAt(0, 4), 7);
    EXPECT_EQ(RowText(2, 0, 2), "ok");
    EXPECT_STREQ(Editor.FileName, "pic.bbs");
    EXPECT_EQ(Editor.CursorRow, 0);
    EXPECT_EQ(Editor.CursorColumn, 0);
    EXPECT_EQ(Editor.TextColor, 15);
    EXPECT_NE(RowText(24).find("Pg 01,01"), std::string::npos);  // the status line over the loaded page

    // Two arguments load nothing.
    RunKeys({}, {"pic.bbs", "pic.bbs"});
    EXPECT_EQ(RowText(0, 0, 2), "  ");
    EXPECT_STREQ(Editor.FileName, "");
}

// The limit is of the file's size alone: a file past the 64 MiB of earlier
// versions loads (its NUL ends the text; the rest is sparse zeros).
TEST_F(FileCommandTest, AFileOfMoreThan64MiBLoads) {
    WriteFile("big.bbs", "@1E@Hi\r\n");
    ASSERT_EQ(truncate("big.bbs", off_t{70} * 1024 * 1024), 0);
    RunKeys({}, {"big.bbs"});
    EXPECT_EQ(RowText(0, 0, 3), "Hi ");
    EXPECT_EQ(AttrAt(0, 0), 0x1E);
    EXPECT_STREQ(Editor.FileName, "big.bbs");
    EXPECT_EQ(headless::BellCount(), 0);
}

// A file named at start that is not there is a new drawing under that name:
// "New File" (no bell) until a key, and the first save proposes the name.
// Where something else stands under the name, it is not found, as before.
TEST_F(FileCommandTest, AFileNamedAtStartThatIsNotThereIsANewFile) {
    RunKeys({}, {"new.bbs"});
    EXPECT_EQ(RowText(23, 0, 9), "New File ");
    EXPECT_EQ(AttrAt(23, 0), 14);
    EXPECT_EQ(headless::BellCount(), 0);
    RunKeys(Script(Key::Space, "hi", Key::AltS, Key::Enter), {"new.bbs"});
    EXPECT_STREQ(Editor.FileName, "new.bbs");
    std::string page = "@0F@hi\r\n";
    for (int row = 1; row < 24; ++row) page += "\r\n";
    EXPECT_EQ(ReadFile("new.bbs"), page);

    std::filesystem::create_directory("sub");
    RunKeys({}, {"sub"});
    EXPECT_EQ(RowText(23, 0, 15), "File Not Found ");
    EXPECT_STREQ(Editor.FileName, "");
}

TEST_F(FileCommandTest, StartUpRetryDropsAFinalFullStopAndG) {
    WriteFile("SCREEN", "A\r\n");
    struct Case {
        std::vector<std::string> arguments;
        std::vector<KeyCode> keys;
        const char* fileName;  // the name the save proposes
        char firstCell;        // 'A' when SCREEN was loaded
    };
    const Case cases[] = {
        {{"SCREENG."}, {}, "SCREEN", 'A'},
        {{"SCREENg"}, {}, "SCREEN", 'A'},
        {{"SCREEN."}, {Key::Space}, "SCREEN.", ' '},  // a full stop alone is not enough: a new file of that name
        {{}, Script(Key::AltL, "SCREENG.", Key::Enter, Key::Space), "", ' '},  // the picker's names get no retry
    };
    for (const Case& c : cases) {
        RunKeys(c.keys, c.arguments);
        EXPECT_STREQ(Editor.FileName, c.fileName);
        EXPECT_EQ(CharAt(0, 0), c.firstCell);
    }
}

TEST_F(FileCommandTest, LoadErrorsLeaveTheDrawingAsItWas) {
    WriteFile("pic.bbs", "new\r\n");
    WriteFile("other.bbs", "@4E@old\r\n");
    std::filesystem::create_directory("sub");
    // A sparse file one byte over the cap.
    const int descriptor = open("huge.bbs", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(ftruncate(descriptor, static_cast<off_t>(kMaxScreenFileBytes) + 1), 0);
    close(descriptor);

    struct Case {
        const char* what;
        std::string name;
        std::function<bool(size_t)> failAllocation;  // or nullptr
        std::function<int(platform::FileStep, const std::string&)> failStep;  // or nullptr
        const char* row23;
        const char* row24;  // nullptr: a one-row message
    };
    const Case cases[] = {
        {"not found", "gone.bbs", nullptr, nullptr, "File Not Found", nullptr},
        {"a directory is not a file", "sub", nullptr, nullptr, "File Not Found", nullptr},
        {"over the cap", "huge.bbs", nullptr, nullptr, kTooLargeMessage, nullptr},
        {"no memory for the buffer", "pic.bbs",
         [](size_t bytes) { return bytes == 5 + 2; }, nullptr,
         "Unable to Allocate File Buffer", nullptr},
        {"a read that fails", "pic.bbs",
         nullptr,
         [](platform::FileStep step, const std::string& name) {
             return step == platform::FileStep::Read && name == "pic.bbs" ? EIO : 0;
         },
         "Unable To Open File", "Press Any Key to Continue"},
    };
    // A drawing of two pages loaded from other.bbs, on page 2 with "x" typed.
    const std::vector<KeyCode> drawing = Script(Key::AltE, "a", "x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunKeys(drawing, {"other.bbs"});
        const ScreenImage before = Display();
        std::vector<KeyCode> keys = drawing;
        for (KeyCode key : Script(Key::AltL, kPastUnsavedMessage, c.name.c_str(), Key::Enter)) keys.push_back(key);
        platform::FileFailureHook = c.failStep;
        RunKeysFailingAllocations(c.failAllocation, keys, {"other.bbs"});
        EXPECT_EQ(RowText(23, 0, static_cast<int>(std::strlen(c.row23)) + 1), std::string(c.row23) + " ");
        EXPECT_EQ(AttrAt(23, 0), 12);
        if (c.row24 != nullptr) {
            EXPECT_EQ(RowText(24, 0, 25), c.row24);
            EXPECT_EQ(AttrAt(24, 0), 15);
        }
        EXPECT_EQ(headless::BellCount(), 1);
        keys.push_back(Key::Space);
        RunKeysFailingAllocations(c.failAllocation, keys, {"other.bbs"});
        platform::AllocationFailureHook = nullptr;
        platform::FileFailureHook = nullptr;
        EXPECT_TRUE(SameImage(before, Display()));
        EXPECT_EQ(Editor.PageCount, 2);
        EXPECT_EQ(Editor.PageNumber, 2);
        EXPECT_EQ(PageImage(1).Cells[0][0].Character, 'o');
        EXPECT_STREQ(Editor.FileName, "other.bbs");
        EXPECT_EQ(Editor.CursorColumn, 1);
    }
}

TEST_F(FileCommandTest, LoadReplacesEveryPage) {
    // Four pages, page 3 current; the file holds one page.
    WriteFile("one.bbs", "@1F@single\r\n");
    RunKeys(Script(Key::AltE, "a", Key::AltE, "a", Key::AltE, "a", Key::CtrlPgUp, Key::AltL, kPastUnsavedMessage, "one.bbs", Key::Enter));
    EXPECT_EQ(Editor.PageCount, 1);
    EXPECT_EQ(ListLength(), 1);
    EXPECT_EQ(Editor.PageNumber, 1);
    EXPECT_EQ(Editor.CurrentPage, &Editor.FirstPage);
    EXPECT_EQ(RowText(0, 0, 6), "single");
    EXPECT_NE(RowText(24).find("Pg 01,01"), std::string::npos);
}

TEST_F(FileCommandTest, ThreePagesRoundTrip) {
    std::vector<ScreenImage> drawing(3);
    for (int p = 0; p < 3; ++p)
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c) {
                const bool visible = r < 24 && (r + c * 7 + p * 3) % 4 != 0;
                const uint8_t attribute = static_cast<uint8_t>(0x01 + (r * 3 + c / 8 + p * 5) % 0x7E);
                drawing[p].Cells[r][c] =
                    visible ? Cell{static_cast<uint8_t>('a' + (r + c + p) % 26), attribute} : Cell{' ', 7};
            }
    const ScreenImage* pages[] = {&drawing[0], &drawing[1], &drawing[2]};
    const std::string bytes = EncodeScreenFile(pages, 3, ScreenRectangle{});
    WriteFile("three.bbs", bytes);

    // Loaded at start, saved again under its own name, loaded back.
    RunKeys(Script(Key::AltS, Key::Enter, "y", Key::Enter, Key::AltL, "three.bbs", Key::Enter), {"three.bbs"});
    EXPECT_EQ(ReadFile("three.bbs"), bytes);
    ASSERT_EQ(Editor.PageCount, 3);
    ASSERT_EQ(ListLength(), 3);
    EXPECT_EQ(Editor.PageNumber, 1);
    for (int p = 0; p < 3; ++p)
        for (int r = 0; r < 24; ++r)
            for (int c = 0; c < 80; ++c) {
                const Cell& got = PageImage(p + 1).Cells[r][c];
                ASSERT_EQ(got.Character, drawing[p].Cells[r][c].Character) << p << " " << r << " " << c;
                ASSERT_EQ(got.Attribute, drawing[p].Cells[r][c].Attribute) << p << " " << r << " " << c;
            }
    EXPECT_NE(RowText(24).find("Pg 01,03"), std::string::npos);
    EXPECT_EQ(CharAt(0, 1), drawing[0].Cells[0][1].Character);  // page 1 is shown
    RunKeys(Script(Key::CtrlPgDn, Key::CtrlPgDn), {"three.bbs"});
    EXPECT_EQ(CharAt(0, 1), drawing[2].Cells[0][1].Character);
}

TEST_F(FileCommandTest, APageThatCannotBeHadKeepsThePagesRead) {
    WriteFile("two.bbs", PageOf({"first"}) + "second\r\n");
    // Page 1's image at start-up is had, and the load's first page (read
    // apart from the drawing); no page after them.
    int images = 0;
    const auto noPages = [&images](size_t bytes) { return bytes == sizeof(ScreenImage) && images++ > 1; };
    RunKeysFailingAllocations(noPages, {}, {"two.bbs"});
    EXPECT_EQ(RowText(23, 0, 34), "Unable to Allocate New Screen Page");
    EXPECT_EQ(RowText(0, 0, 5), "first");  // under the message
    images = 0;
    RunKeysFailingAllocations(noPages, {Key::Space}, {"two.bbs"});
    platform::AllocationFailureHook = nullptr;
    EXPECT_EQ(Editor.PageCount, 1);
    EXPECT_EQ(ListLength(), 1);
    EXPECT_EQ(RowText(0, 0, 5), "first");
    EXPECT_STREQ(Editor.FileName, "");  // a save must not propose cutting the file short
}

TEST_F(FileCommandTest, WithoutMemoryForAnyPageTheDrawingAndItsNameStay) {
    WriteFile("old.bbs", "@1E@old drawing\r\n");
    WriteFile("two.bbs", PageOf({"first"}) + "second\r\n");
    for (const char* name : {"two.bbs", "art.ans"}) {
        SCOPED_TRACE(name);
        if (std::string(name) == "art.ans") WriteFile("art.ans", "\x1b[1;31mred art\r\n");
        // The images of the start-up (page 1) and of old.bbs are had, no more.
        int images = 0;
        const auto noPages = [&images](size_t bytes) { return bytes == sizeof(ScreenImage) && images++ > 1; };
        RunKeysFailingAllocations(noPages, Script(Key::AltL, name, Key::Enter), {"old.bbs"});
        EXPECT_EQ(RowText(23, 0, 34), "Unable to Allocate New Screen Page");
        images = 0;
        RunKeysFailingAllocations(noPages, Script(Key::AltL, name, Key::Enter, Key::Space), {"old.bbs"});
        platform::AllocationFailureHook = nullptr;
        EXPECT_EQ(RowText(0, 0, 11), "old drawing");
        EXPECT_EQ(AttrAt(0, 0), 0x1E);
        EXPECT_EQ(Editor.PageCount, 1);
        EXPECT_STREQ(Editor.FileName, "old.bbs");
    }
}

TEST_F(FileCommandTest, LineEndsWithoutCarriageReturns) {
    WriteFile("unix.bbs", "ab\ncd\n");
    RunKeys({}, {"unix.bbs"});
    EXPECT_EQ(RowText(0, 0, 3), "ab ");
    EXPECT_EQ(RowText(1, 0, 3), "cd ");
}

TEST_F(FileCommandTest, DeleteAsksFirst) {
    WriteFile("a.bbs", "x\r\n");
    WriteFile("b.bbs", "y\r\n");
    headless::ResetRecords();
    // Picker: Enter on the first name; then the question.
    RunKeys(Script("Hi", Key::AltK, Key::Enter));
    EXPECT_EQ(RowText(23, 0, 24), "Are You Sure (Y or N)   ");
    EXPECT_EQ(AttrAt(23, 0), 12);
    EXPECT_EQ(platform::HardwareCursor.Column, 23);
    EXPECT_EQ(headless::BellCount(), 1);

    RunKeys(Script("Hi"));
    const ScreenImage before = Display();
    RunKeys(Script("Hi", Key::AltK, Key::Enter, "n", Key::Enter));
    EXPECT_TRUE(Exists("a.bbs"));
    RunKeys(Script("Hi", Key::AltK, Key::Right, Key::Enter, "Y", Key::Enter));
    EXPECT_FALSE(Exists("b.bbs"));
    EXPECT_TRUE(Exists("a.bbs"));
    EXPECT_TRUE(SameImage(before, Display()));  // the drawing is not touched
    EXPECT_EQ(Editor.CursorColumn, 2);

    RunKeys(Script(Key::AltK, "zz", Key::Enter));
    EXPECT_EQ(RowText(23, 0, 14), "File Not Found");
}

TEST_F(FileCommandTest, ADrawingHasAtMostTheLoadablePages) {
    // One page more than a drawing may have, as a screen file and as ANSI
    // art; and exactly as many, which load whole.
    const std::string lines = std::string(static_cast<size_t>(kMaxPages) * 24, '\n');
    WriteFile("long.bbs", lines + "beyond\n");
    WriteFile("long.ans", "\x1b[31m" + lines + "beyond\n");
    WriteFile("full.bbs", lines.substr(1) + "last\n");
    struct Case {
        const char* name;
        const char* message;  // nullptr: none
        const char* fileName;
    } cases[] = {
        {"long.bbs", "Pages Beyond 9999 Were Not Loaded", ""},
        {"long.ans", "Pages Beyond 9999 Were Not Loaded", ""},
        {"full.bbs", nullptr, "full.bbs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunKeys({}, {c.name});
        if (c.message != nullptr) {
            // The limit is named; memory is not the cause.
            EXPECT_EQ(RowText(23, 0, 33), c.message);
            EXPECT_EQ(AttrAt(23, 0), 12);
        } else {
            EXPECT_EQ(RowText(23).find("Pages Beyond"), std::string::npos);
        }
        RunKeys({Key::Space}, {c.name});
        EXPECT_EQ(Editor.PageCount, kMaxPages);
        EXPECT_EQ(ListLength(), kMaxPages);
        EXPECT_EQ(Editor.PageNumber, 1);
        // A save must not replace the longer file with the shorter drawing.
        EXPECT_STREQ(Editor.FileName, c.fileName);
        EXPECT_EQ(RowText(24, 23, 13), "01,9999  Set:");
    }
    RunKeys({}, {"long.bbs"});

    // At the cap the page menu adds no page either, and says so.
    RunKeys({Key::Space, Key::AltE, 'a'}, {"long.bbs"});
    EXPECT_EQ(RowText(23, 0, 34), "Unable to Allocate New Screen Page");
    RunKeys({Key::Space, Key::AltE, 'a', Key::Space, Key::CtrlPgDn}, {"long.bbs"});
    EXPECT_EQ(Editor.PageCount, kMaxPages);
    EXPECT_EQ(ListLength(), kMaxPages);
    EXPECT_EQ(Editor.PageNumber, 2);
    EXPECT_EQ(RowText(24, 23, 13), "02,9999  Set:");
}

TEST_F(FileCommandTest, ARefusedOrFailedDeleteIsTold) {
    WriteFile("gone.bbs", "x\r\n");
    WriteFile("stays.bbs", "x\r\n");
    platform::FileFailureHook = [](platform::FileStep step, const std::string&) {
        return step == platform::FileStep::Delete ? EIO : 0;
    };
    headless::ResetRecords();
    RunKeys(Script(Key::AltK, "stays.bbs", Key::Enter, "y", Key::Enter));
    platform::FileFailureHook = nullptr;
    EXPECT_EQ(RowText(23, 0, 22), "Unable To Delete File ");
    EXPECT_EQ(AttrAt(23, 0), 12);
    EXPECT_EQ(headless::BellCount(), 2);  // the question's and the message's
    EXPECT_TRUE(Exists("stays.bbs"));
    RunKeys(Script(Key::AltK, "gone.bbs", Key::Enter, "y", Key::Enter));
    EXPECT_EQ(RowText(23, 0, 22), std::string(22, ' '));
    EXPECT_FALSE(Exists("gone.bbs"));
}

TEST_F(FileCommandTest, DeletingAsAnUnprivilegedUser) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of other users";
    const Nobody nobody = NobodyIds();
    ASSERT_EQ(chmod(Directory().c_str(), 0755), 0);  // nobody may come in
    WriteFile("here.bbs", "x\r\n");                  // so that the picker opens
    std::filesystem::create_directory("open");       // nobody's own
    ASSERT_EQ(chown("open", nobody.User, nobody.Group), 0);
    std::filesystem::create_directory("closed");  // root's, 0755
    struct Case {
        const char* what;
        std::string name;
        uid_t owner;
        mode_t mode;
        bool deleted;
    };
    const Case cases[] = {
        {"one's own writable file", "open/mine.bbs", nobody.User, 0644, true},
        {"one's own read-only file", "open/ro.bbs", nobody.User, 0444, false},
        {"another's file one may not write", "open/root.bbs", 0, 0644, false},
        {"one's own file in a directory one may not write", "closed/mine.bbs", nobody.User, 0644, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(c.name, "x\r\n");
        ASSERT_EQ(chown(c.name.c_str(), c.owner, nobody.Group), 0);
        ASSERT_EQ(chmod(c.name.c_str(), c.mode), 0);
        const ChildOutcome outcome = RunInChild(
            [&] {
                RunKeys(Script(Key::AltK, c.name.c_str(), Key::Enter, "y", Key::Enter));
                return RowText(23, 0, 22);
            },
            true);
        ASSERT_TRUE(outcome.Exited);
        EXPECT_EQ(outcome.Report, c.deleted ? std::string(22, ' ') : "Unable To Delete File ");
        EXPECT_EQ(Exists(c.name), !c.deleted);
        EXPECT_EQ(ReadFile(c.name), c.deleted ? "" : "x\r\n");
    }
}

// A load that takes longer than a moment (here no time at all) shows how
// far it has got on row 23; ESC gives it up, the drawing and its name as
// they were; another key typed meanwhile is kept for the loaded drawing.
TEST_F(FileCommandTest, ALongLoadShowsItsProgressAndEscGivesItUp) {
    std::string screen, art;
    for (int line = 0; line < 24 * 30; ++line) {
        screen += "@1F@line " + std::to_string(line) + "\r\n";
        art += "\x1b[1;34mline " + std::to_string(line) + "\r\n";
    }
    WriteFile("long.bbs", screen);
    WriteFile("long.ans", art);
    WriteFile("old.bbs", "@4E@old page\r\n");  // one page: loaded at start-up without a look at the keys
    const int moment = LoadMomentMs;
    LoadMomentMs = 0;
    struct Case {
        const char* name;
        KeyCode typed;    // while the load runs
        bool givenUp;
    } cases[] = {
        {"long.bbs", Key::Esc, true},
        {"long.ans", Key::Esc, true},
        {"long.bbs", 'x', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.givenUp ? ", ESC" : ", another key"));
        std::string shownWhileLoading;
        headless::ScriptedKeyHook = [&](KeyCode key) {
            if (key == c.typed && shownWhileLoading.empty()) shownWhileLoading = RowText(23);
            return false;
        };
        RunKeys(Script(Key::AltL, c.name, Key::Enter, c.typed), {"old.bbs"});
        headless::ScriptedKeyHook = nullptr;
        if (c.givenUp) {
            // Read while the progress was shown.
            EXPECT_EQ(shownWhileLoading.substr(0, 14), "Loading Page 1");
            EXPECT_NE(shownWhileLoading.find("ESC Aborts"), std::string::npos);
            EXPECT_EQ(Editor.PageCount, 1);
            EXPECT_EQ(RowText(0, 0, 8), "old page");
            EXPECT_EQ(AttrAt(0, 0), 0x4E);
            EXPECT_EQ(RowText(23, 0, 10), std::string(10, ' '));  // the message taken away
            EXPECT_STREQ(Editor.FileName, "old.bbs");
        } else {
            EXPECT_EQ(Editor.PageCount, 30);
            EXPECT_EQ(RowText(0, 0, 8), "xine 0  ");  // typed over the loaded page 1
            EXPECT_STREQ(Editor.FileName, c.name);
        }
    }
    LoadMomentMs = moment;
}
