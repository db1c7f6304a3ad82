// The recovery file as the user meets it: whatever cuts an editor off, the
// next start on the same drawing offers back exactly what the screen showed,
// and nothing is discarded without an explicit answer.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "core/drawing_file.h"
#include "files/ansi_file.h"
#include "pages/history.h"
#include "platform/key_wait.h"
#include "recovery/recovery_start.h"
#include "recovery_test_support.h"
#include "screen/palette.h"

using namespace recoverytest;
using history::DrawingNow;
using history::DrawingState;

namespace {

struct Cut {
    DrawingState State;
    int TextColor = 0;
    int ClearColor = 0;
    int InsertMode = 0;
    int CharacterSet = 0;
    std::string FileName;
    int Row = 0, Column = 0;
    AnsiTarget SavedAs;  // how ANSI art is saved
};

Cut CutNow() {
    return Cut{DrawingNow(),     Editor.TextColor, Editor.ClearColor,   Editor.InsertMode, Editor.CharacterSet,
               Editor.FileName, Editor.CursorRow, Editor.CursorColumn, AnsiSaveTarget};
}

void ExpectRecovered(const Cut& want) {
    EXPECT_EQ(history::Difference(want.State, DrawingNow()), "");
    EXPECT_EQ(Editor.TextColor, want.TextColor);
    EXPECT_EQ(Editor.ClearColor, want.ClearColor);
    EXPECT_EQ(Editor.InsertMode, want.InsertMode);
    EXPECT_EQ(Editor.CharacterSet, want.CharacterSet);
    EXPECT_EQ(AnsiSaveTarget.Utf8, want.SavedAs.Utf8);
    EXPECT_EQ(AnsiSaveTarget.LineEnds, want.SavedAs.LineEnds);
    // The name a session record gave, kept by the place records after it.
    EXPECT_EQ(std::string(Editor.FileName), want.FileName);
    EXPECT_EQ(Editor.CursorRow, want.Row);
    EXPECT_EQ(Editor.CursorColumn, want.Column);
    EXPECT_TRUE(DrawingFile.Unsaved);  // recovered: unsaved until saved
}

class RecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        PutText("art.bbs", "@1F@first page\r\n");
        PutText("other.bbs", "@4E@another drawing\r\n");
        // UTF-8 art whose full row ends in CR LF: saved back so.
        std::string shades;
        for (int i = 0; i < 80; ++i) shades += "\xE2\x96\x91";
        PutText("modern.ans", "\x1b[0m" + shades + "\r\nmodern art\r\n");
    }
    void TearDown() override {
        platform::KeptFileFailureHook = nullptr;
        headless::KeepStateDirectory = false;
    }
};

}  // namespace

// Whatever the user did before being cut off, the recovered drawing is the
// one the last screen update showed: pages, page shown, cursor, colours,
// modes and the file name.
TEST_F(RecoveryTest, ACutOffEditorComesBackAsTheScreenLastShowedIt) {
    using K = std::vector<KeyCode>;
    struct Case {
        const char* What;
        std::vector<KeyCode> Keys;
        // The drawing the editor is started on again: the one the drawing
        // was of when it was cut off.
        std::vector<std::string> Again = {"art.bbs"};
        std::vector<std::string> Start = {"art.bbs"};  // the drawing the editor starts on
    };
    const Case cases[] = {
        {"typing", Script("hello", Key::Enter, "world")},
        {"typing, then moving", K{'x', Key::Down, Key::Down, Key::Right}},
        {"insert mode, a set and a colour", Script(Key::Ins, Key::AltF1 + 5, Key::F3, "ab", Key::AltU)},
        {"pages added and changed", Script(Key::AltE, "a", "two", Key::AltE, "a", "three", Key::CtrlPgUp, "x")},
        {"a page deleted", Script(Key::AltE, "a", "two", Key::AltE, "d")},
        {"a block moved", Script("abcdef", Key::Home) + Mark(0, 0, 1, 3) + K{'m', Key::Down, Key::Down, Key::Enter}},
        {"cut and paste", Script("pasted", Key::Home) + Mark(0, 0, 0, 5) + K{'x', Key::Down, Key::Down, Key::AltP}},
        {"undo and redo", Script("abc", Key::CtrlZ, Key::CtrlZ, Key::CtrlY, "d")},
        {"undo past the start", Script("x", Key::CtrlZ, Key::CtrlZ, "y")},
        {"another file loaded over it", Script("x", Key::AltL, kPastUnsavedMessage, "other.bbs", Key::Enter, "y"), {"other.bbs"}},
        {"a load taken back", Script("x", Key::AltL, kPastUnsavedMessage, "other.bbs", Key::Enter, Key::CtrlZ)},
        {"everything cleared: unnamed", Script("x", Key::AltC, Key::Backspace, "a", Key::Enter, "new"), {}},
        {"UTF-8 art with CR LF line ends", Script("x"), {"modern.ans"}, {"modern.ans"}},
        {"updates between the keys", Script("one", headless::Pause, "two", headless::Pause, Key::AltE, "a", headless::Pause, "3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        RunKeys(c.Keys, c.Start);
        const Cut cut = CutNow();
        RunAgain(Script("r"), c.Again);
        ExpectRecovered(cut);
        // Kept on: the recovered drawing is this editor's file now.
        RunAgain(Script("r"), c.Again);
        ExpectRecovered(cut);
    }
}

// The undo history since the last snapshot comes back with the drawing.
TEST_F(RecoveryTest, TheStepsSinceTheSnapshotCanBeUndoneAfterRecovery) {
    RunKeys(Script("ab"), {"art.bbs"});
    const DrawingState afterA = [] {
        RunKeys(Script("a"), {"art.bbs"});
        return DrawingNow();
    }();
    RunKeys(Script("ab"), {"art.bbs"});
    RunAgain(Script("r", Key::CtrlZ), {"art.bbs"});
    EXPECT_EQ(history::Difference(afterA, DrawingNow(), false), "");
}

TEST_F(RecoveryTest, TheDialogNamesTheDrawingAndAsksBeforeAnythingIsLoaded) {
    RunKeys(Script("hello", Key::AltE, "a"), {"art.bbs"});
    RunAgain({}, {"art.bbs"});
    std::string screen;
    for (int row = 4; row <= 19; ++row) screen += RowText(row) + "\n";
    EXPECT_NE(screen.find("Recover Unsaved Work"), std::string::npos);
    EXPECT_NE(screen.find("/art.bbs"), std::string::npos);
    EXPECT_NE(screen.find("Pages     2"), std::string::npos);
    EXPECT_NE(screen.find("The File Is As It Was"), std::string::npos);
    EXPECT_NE(screen.find("R -  Recover The Drawing"), std::string::npos);
    EXPECT_NE(screen.find("O -  Open The File As Saved"), std::string::npos);
    EXPECT_NE(screen.find("D -  Discard The Recovery File"), std::string::npos);
    EXPECT_EQ(AttrAt(14, 10), Palette::MenuLabel);
    EXPECT_EQ(AttrAt(14, 15), Palette::Menu);

    // The file changed on disk since: the dialog says so.
    RunKeys(Script("hello"), {"art.bbs"});
    PutText("art.bbs", "@1F@changed by someone else, longer\r\n");
    RunAgain({}, {"art.bbs"});
    EXPECT_EQ(RowText(11, 20, 30), "The File On Disk Changed Since");
}

// Esc and O open the file as saved and keep the recovery file for later;
// D discards it; only R brings the drawing back.
TEST_F(RecoveryTest, NothingIsDiscardedWithoutAnExplicitAnswer) {
    struct Case {
        const char* What;
        KeyCode Answer;
        bool Kept;
    };
    const Case cases[] = {
        {"Esc", Key::Esc, true},
        {"O", 'o', true},
        {"an arrow changes nothing", Key::Down, true},
        {"D", 'd', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        RunKeys(Script("lost work"), {"art.bbs"});
        const Cut cut = CutNow();
        std::vector<KeyCode> keys{c.Answer};
        if (c.Answer == Key::Down) keys.push_back(Key::Esc);
        RunAgain(keys, {"art.bbs"});
        EXPECT_EQ(RowText(0, 0, 10), "first page");  // the file as saved
        EXPECT_FALSE(DrawingFile.Unsaved);
        // The next start offers it again only when it was kept.
        RunAgain(Script("r"), {"art.bbs"});
        if (c.Kept) ExpectRecovered(cut);
        else EXPECT_EQ(RowText(0, 0, 10), "rirst page");  // no dialog: "r" typed over the file
    }
}

// A save of the whole drawing to its file, and ALT-X answered yes, leave
// nothing to recover; every other way out leaves the drawing.
TEST_F(RecoveryTest, OnlyASaveOrAConfirmedExitLeavesNothingToRecover) {
    struct Case {
        const char* What;
        std::vector<KeyCode> Keys;
        bool Offered;
    };
    const Case cases[] = {
        {"cut off", Script("work"), true},
        {"saved whole", Script("work", Key::AltS, Key::Enter, "y", Key::Enter), false},
        {"saved, then changed", Script("work", Key::AltS, Key::Enter, "y", Key::Enter, "more"), true},
        {"saved under another name", Script("work", Key::AltS, Key::Backspace, Key::Backspace, Key::Backspace,
                                            Key::Backspace, "ccc", Key::Enter), true},
        {"a block saved", Script("work") + Mark(0, 0, 1, 3) + Script("s", "blk.bbs", Key::Enter), true},
        {"exit answered no", Script("work", Key::AltX, "n", Key::Enter), true},
        {"exit answered yes", Script("work", Key::AltX, "y", Key::Enter), false},
        {"nothing changed", Script(Key::Down, Key::AltA, Key::Esc), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        PutText("art.bbs", "@1F@first page\r\n");
        RunKeys(c.Keys, {"art.bbs"});
        RunAgain({}, {"art.bbs"});
        EXPECT_EQ(RowText(4).find("Recover Unsaved Work") != std::string::npos, c.Offered);
        if (!c.Offered) {
            EXPECT_EQ(RecoveryFiles().size(), 1u);  // this run's own file only
        }
    }
}

// The recovery file is the user's alone.
TEST_F(RecoveryTest, TheStateDirectoryAndTheFileArePrivate) {
    chmod(StateDir().c_str(), 0755);
    RunKeys(Script("x"), {"art.bbs"});
    struct stat status;
    ASSERT_EQ(stat(StateDir().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    const std::string file = OnlyRecoveryFile();
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_NE(file.find("/art.bbs-"), std::string::npos);
    EXPECT_TRUE(file.ends_with(".recovery"));
}

// A drawing whose log was cut short in its last record comes back as far as
// the whole records go, and the dialog says that the last changes could not
// be read back; so does a message once it is back.
TEST_F(RecoveryTest, ADamagedLogComesBackToItsLastWholeRecord) {
    RunKeys(Script("ab", headless::Pause, "cd", headless::Pause, "ef"), {"art.bbs"});
    const std::string file = OnlyRecoveryFile();
    std::vector<uint8_t> bytes = RecordBytes(file);
    ASSERT_FALSE(ContentsOf(bytes).Damaged);
    // The last record (the step of "f", which holds where the cursor went)
    // loses its last byte.
    bytes.pop_back();
    PutBytes(file, bytes);
    RunAgain({}, {"art.bbs"});
    EXPECT_EQ(RowText(12, 20, 39), "The Last Changes Could Not Be Read Back");
    EXPECT_EQ(AttrAt(12, 20), Palette::MenuLabel);
    RunAgain(Script("r"), {"art.bbs"});
    EXPECT_EQ(RowText(23, 0, 39), "The Last Changes Could Not Be Read Back");
    EXPECT_EQ(RowText(0, 0, 10), "abcde page");  // the steps before "f" were whole
}

// A recovery file that cannot be read is reported and kept, never removed.
TEST_F(RecoveryTest, AnUnreadableRecoveryFileIsReportedAndKept) {
    RunKeys(Script("x"), {"art.bbs"});
    const std::string file = OnlyRecoveryFile();
    std::vector<uint8_t> bytes = FileBytes(file);
    bytes[8] = 9;  // a version this editor does not read
    PutBytes(file, bytes);
    RunAgain({}, {"art.bbs"});
    EXPECT_EQ(RowText(23, 0, 66), "Recovery File: Written By Another Version Of Tessela; It Is Kept  ");
    EXPECT_NE(RowText(24).find(".recovery"), std::string::npos);
    RunAgain(Script(Key::Space), {"art.bbs"});
    EXPECT_EQ(RowText(0, 0, 10), "first page");  // then the file as saved
    EXPECT_EQ(FileBytes(file), bytes);            // kept as it was
}

// A second editor on a drawing that another has open is told so, with the
// other's process id, and may go on (with a recovery file of its own) or stop;
// the other's file is never touched.
TEST_F(RecoveryTest, ASecondEditorIsToldOfTheFirst) {
    RunKeys(Script("x"), {"art.bbs"});
    const std::string theirs = OnlyRecoveryFile();
    std::vector<uint8_t> bytes = FileBytes(theirs);
    // Another running editor holds the file's lock (this run's editor lets go).
    recovery::StopKeeping();
    platform::KeptFile held;
    ASSERT_EQ(held.Take(theirs), 0);
    const std::string pid = std::to_string(getpid());
    RunAgain({}, {"art.bbs"});
    const std::string question = "Being Edited By Another Tessela (Process " + pid + "), Go On (Y/N)?";
    EXPECT_EQ(RowText(23, 0, static_cast<int>(question.size())), question);
    EXPECT_NE(RowText(24).find("/art.bbs"), std::string::npos);

    EXPECT_TRUE(RunAgain(Script("n", Key::Enter), {"art.bbs"}).Exited);
    EXPECT_EQ(FileBytes(theirs), bytes);

    RunAgain(Script("y", Key::Enter, "z"), {"art.bbs"});
    EXPECT_EQ(RowText(0, 0, 2), "zi");  // no dialog for the file in use: the file as saved
    EXPECT_EQ(RecoveryFiles().size(), 2u);
    EXPECT_EQ(FileBytes(theirs), bytes);
    EXPECT_NE(recovery::KeeperNow().Path, theirs);
}

// When the recovery file cannot be written, the message line says so once;
// editing goes on, and the next write that succeeds ends the condition.
TEST_F(RecoveryTest, AFileThatCannotBeKeptIsSaidOnceAndLosesNothing) {
    int refused = 0;
    platform::KeptFileFailureHook = [&](platform::FileStep, const std::string&) {
        ++refused;
        return ENOSPC;
    };
    RunKeys(Script("ab", headless::Pause), {"art.bbs"});
    EXPECT_EQ(RowText(23, 0, 31), "Unable To Keep A Recovery File ");
    EXPECT_EQ(AttrAt(23, 0), Palette::Error);
    EXPECT_GT(refused, 0);
    // The next key takes it down, the drawing as typed; not said again.
    RunKeys(Script("ab", headless::Pause, "c", headless::Pause, "d", headless::Pause), {"art.bbs"});
    EXPECT_EQ(RowText(0, 0, 10), "abcdt page");
    EXPECT_EQ(RowText(23, 0, 30), std::string(30, ' '));
    EXPECT_TRUE(recovery::KeeperNow().Failing);
    // Writable again: the next write keeps the whole drawing.
    int calls = 0;
    platform::KeptFileFailureHook = [&](platform::FileStep, const std::string&) { return ++calls <= 3 ? ENOSPC : 0; };
    RunKeys(Script("ab", headless::Pause, "c", headless::Pause, "d", headless::Pause), {"art.bbs"});
    EXPECT_FALSE(recovery::KeeperNow().Failing);
    platform::KeptFileFailureHook = nullptr;
    const Cut cut = CutNow();
    RunAgain(Script("r"), {"art.bbs"});
    ExpectRecovered(cut);
}

// A burst of keys drawn in one update costs one write.
TEST_F(RecoveryTest, OneWriteForEachScreenUpdate) {
    std::vector<KeyCode> keys;
    for (int i = 0; i < 500; ++i) keys.push_back(i % 7 == 6 ? Key::Down : 'a' + i % 26);
    keys.push_back(headless::Pause);
    for (int i = 0; i < 3; ++i) keys = keys + Script("x", headless::Pause);
    const uint64_t before = recovery::KeeperNow().Writes;
    RunKeys(keys, {"art.bbs"});
    const uint64_t writes = recovery::KeeperNow().Writes - before;
    EXPECT_LE(writes, static_cast<uint64_t>(headless::UpdateCount()));
    EXPECT_EQ(writes, 4u);  // the 500 keys, then each single key; nothing was left for the end
}

// The file is synced once, a second after the last write: the time runs
// from the first wait after that write (a wait woken early does not start it
// again), the sync is then due, and after it nothing is (no wakeups).
TEST_F(RecoveryTest, TheFileIsSyncedOnceASecondAfterTheLastWrite) {
    RunKeys(Script("ab"), {"art.bbs"});
    ASSERT_NE(platform::KeyIdleWork.MsUntilDue, nullptr);
    const int first = platform::KeyIdleWork.MsUntilDue();
    EXPECT_GT(first, 900);
    EXPECT_LE(first, 1000);
    usleep(300 * 1000);
    EXPECT_LE(platform::KeyIdleWork.MsUntilDue(), first - 250);  // woken early: the same deadline
    usleep(750 * 1000);
    const uint64_t syncs = recovery::KeeperNow().Syncs;
    ASSERT_EQ(platform::KeyIdleWork.MsUntilDue(), 0);
    platform::KeyIdleWork.Run();
    EXPECT_EQ(recovery::KeeperNow().Syncs, syncs + 1);
    EXPECT_EQ(platform::KeyIdleWork.MsUntilDue(), -1);
}

// The window title says whether the work is saved.
TEST_F(RecoveryTest, TheWindowTitleShowsUnsavedWork) {
    RunKeys({}, {"art.bbs"});
    EXPECT_EQ(headless::WindowTitle(), "art.bbs - Tessela");
    RunKeys(Script("x"), {"art.bbs"});
    EXPECT_EQ(headless::WindowTitle(), "* art.bbs - Tessela");
    RunKeys(Script("x", Key::AltS, Key::Enter, "y", Key::Enter), {"art.bbs"});
    EXPECT_EQ(headless::WindowTitle(), "art.bbs - Tessela");
    RunKeys(Script("x"));
    EXPECT_EQ(headless::WindowTitle(), "* (unnamed) - Tessela");
}

// `tessela --recover` lists each recovery file: the drawing, the time and
// pages, or why there is nothing to recover from it, and where it is.
TEST_F(RecoveryTest, TheListNamesEveryRecoveryFile) {
    RunKeys(Script("x", Key::AltE, "a"), {"art.bbs"});
    const std::string kept = OnlyRecoveryFile();
    recovery::StopKeeping();  // its editor is gone
    PutText(StateDir() + "/other-0000000000000000.recovery", "not one of ours");
    testing::internal::CaptureStdout();
    recovery::ListRecoveryFiles();
    const std::string listing = testing::internal::GetCapturedStdout();
    EXPECT_NE(listing.find("/art.bbs  "), std::string::npos) << listing;
    EXPECT_NE(listing.find("  2 pages\n    " + kept + "\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("(unnamed)  cannot be read: Not A Recovery File\n"), std::string::npos) << listing;
    std::string reason;
    EXPECT_TRUE(recovery::CanRecover("art.bbs", reason)) << reason;
    EXPECT_FALSE(recovery::CanRecover("other.bbs", reason));
    EXPECT_EQ(reason, "no recovery file for other.bbs");
}
