// Ctrl-Z and Ctrl-Y: every kind of step taken back and done again exactly,
// across pages, with the page list, the bell at both ends, the limit on the
// history's memory and what happens when memory runs out.
#include <random>

#include "history_test_support.h"
#include "platform/memory.h"
#include "unit/dos/dos_test_support.h"

using namespace history;

namespace {

class HistoryTest : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        // Three pages of 24 lines, each line's colour and text its own.
        std::string three;
        for (int line = 0; line < 72; ++line) {
            three.append(1, '@').append(1, "0123456"[line % 7]).append(1, "9ABCDEF"[line % 7]).append("@line ");
            three.append(std::to_string(line)).append("\r\n");
        }
        WriteFile("three.bbs", three);
        WriteFile("one.bbs", "@1E@just one page\r\n");
        // ANSI art: two colours, a cursor move, 30 lines (two pages).
        std::string art = "\x1b[1;31mRed \x1b[44mon blue\x1b[0m\r\n\x1b[5Cmoved\r\n";
        for (int line = 0; line < 28; ++line) art += "\x1b[3" + std::to_string(line % 8) + "mart " + std::to_string(line) + "\r\n";
        WriteFile("art.ans", art);
    }
    void TearDown() override {
        platform::AllocationFailureHook = nullptr;
        headless::ResetEditor();
        DosTest::TearDown();
    }
};

// The page field of the status line as it should read.
std::string PageFieldFor(int number, int count) {
    char text[16];
    std::snprintf(text, sizeof text, "Pg %02d,%02d ", number, count);
    return text;
}

void ExpectStatusLineFits(const char* what) {
    EXPECT_EQ(PageField(), PageFieldFor(Editor.PageNumber, Editor.PageCount)) << what;
    EXPECT_EQ(platform::HardwareCursor.Row, Editor.CursorRow) << what;
    EXPECT_EQ(platform::HardwareCursor.Column, Editor.CursorColumn) << what;
}

TEST_F(HistoryTest, EveryKindOfStepIsTakenBackAndDoneAgainExactly) {
    using K = std::vector<KeyCode>;
    struct Case {
        const char* What;
        K Setup;    // keys before the history starts (no step is counted)
        K Keys;     // one command
        int Pages = 3;
    } cases[] = {
        {"typed character", {}, {'x'}},
        {"typed in insert mode", {Key::Ins}, {'x'}},
        {"F-key glyph", {Key::AltF1 + 5}, {Key::F3}},
        {"Del", {}, {Key::Del}},
        {"Backspace", {}, {Key::Backspace}},
        {"Ctrl-End", {}, {Key::CtrlEnd}},
        {"ALT-I", {}, {Key::AltI}},
        {"ALT-Y", {}, {Key::AltY}},
        {"macro", {}, {Key::AltW, Key::Down, Key::Enter}},
        {"box", {}, Mark(5, 7, 9, 20) + K{'b'}},
        {"box text", {}, Mark(5, 7, 9, 20) + K{'t'}},
        {"fill", {}, Mark(5, 7, 9, 20) + K{'f', '%'}},
        {"paint", {}, Mark(5, 7, 9, 20) + K{'p', Key::F3, Key::Esc}},
        {"delete block", {}, Mark(5, 7, 9, 20) + K{'d'}},
        {"insert lines", {}, Mark(5, 7, 9, 20) + K{'i'}},
        {"delete lines", {}, Mark(5, 7, 9, 20) + K{'y'}},
        {"copy", {}, Mark(5, 7, 9, 20) + K{'c', Key::Right, Key::Down, Key::Down, Key::Enter}},
        {"move", {}, Mark(5, 7, 9, 20) + K{'m', Key::Right, Key::Down, Key::Down, Key::Enter}},
        {"paste", Mark(5, 7, 9, 20) + K{'x', Key::Down, Key::Down, Key::Down}, {Key::AltP}},
        {"clear this page", {}, {Key::AltC, Key::Enter}},
        {"clear every page", {}, {Key::AltC, Key::Backspace, 'a', Key::Enter}},
        {"clear the only page", {}, {Key::AltC}, 1},
        {"add a page", {}, {Key::AltE, 'a'}},
        {"delete a page", {}, {Key::AltE, 'd'}},
        {"delete page 1", {Key::CtrlPgUp}, {Key::AltE, 'd'}},
        {"delete the last page", {Key::CtrlPgDn}, {Key::AltE, 'd'}},
        {"load three pages over three", {}, {Key::AltL, "three.bbs"[0]}},  // completed below
        {"load one page over three", {}, {}},
        {"load three pages over one", {}, {}, 1},
        {"command output left on the drawing", {},
         Script(Key::AltT, Key::Backspace, "n", Key::Enter, "echo left here", Key::Enter)},
        {"load of ANSI art", {}, Script(Key::AltL, "art.ans", Key::Enter)},
        {"block marked with the mouse, filled", {},
         {headless::Click(5, 7), headless::MouseKey(MouseAction::Drag, 0, 9, 20), headless::Release(9, 20), 'f', '%'}},
    };
    cases[26].Keys = Script(Key::AltL, "three.bbs", Key::Enter);
    cases[27].Keys = Script(Key::AltL, "one.bbs", Key::Enter);
    cases[28].Keys = Script(Key::AltL, "three.bbs", Key::Enter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        StartWithDrawing(c.Pages, c.Pages == 1 ? 1 : 2);
        Continue(c.Setup);
        StartHistory();
        const DrawingState before = DrawingNow();
        Continue(c.Keys);
        const DrawingState after = DrawingNow();
        ASSERT_NE(Difference(before, after, false), "") << "the command changed nothing";
        EXPECT_EQ(HistoryNow().UndoSteps, 1u) << "one step";
        const int bells = headless::BellCount();

        Continue({Key::CtrlZ});
        EXPECT_EQ(Difference(before, DrawingNow()), "") << "after Ctrl-Z";
        ExpectStatusLineFits("after Ctrl-Z");
        Continue({Key::CtrlY});
        EXPECT_EQ(Difference(after, DrawingNow()), "") << "after Ctrl-Y";
        ExpectStatusLineFits("after Ctrl-Y");
        Continue({Key::CtrlZ});
        EXPECT_EQ(Difference(before, DrawingNow()), "") << "after Ctrl-Z again";
        EXPECT_EQ(headless::BellCount(), bells);
        EXPECT_TRUE(HistoryTracksDrawing());
    }
}

TEST_F(HistoryTest, ACommandThatChangesNothingIsNoStep) {
    using K = std::vector<KeyCode>;
    const struct Case {
        const char* What;
        K Keys;
    } cases[] = {
        {"moves", {Key::Right, Key::Down, Key::Home, Key::PgDn, Key::Enter}},
        {"page changes", {Key::CtrlPgDn, Key::CtrlPgUp, Key::CtrlPgUp}},
        {"tools", {Key::Ins, Key::AltF1 + 3, Key::AltU, Key::AltA, Key::F2, Key::Esc}},
        {"menus left with Esc", {Key::AltE, Key::Esc, Key::AltW, Key::Esc, Key::AltH, Key::Esc}},
        {"block left with Esc", Mark(5, 7, 9, 20) + K{Key::Esc}},
        {"cut", Mark(5, 7, 9, 20) + K{'x'}},
        {"save", Script(Key::AltS, Key::Enter)},
        {"command with the screen kept", Script(Key::AltT, Key::Enter, "echo gone", Key::Enter)},
        {"load of a missing file", Script(Key::AltL, "none.bbs", Key::Enter, Key::Space)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        StartWithDrawing();
        const DrawingState before = DrawingNow();
        Continue(c.Keys);
        EXPECT_EQ(Difference(before, DrawingNow(), false), "");
        EXPECT_EQ(HistoryNow().UndoSteps, 0u);
    }
}

TEST_F(HistoryTest, AStepOnAnotherPageIsUndoneOnThatPage) {
    StartWithDrawing(3, 3);
    const DrawingState before = DrawingNow();
    Continue(Script("page three"));
    const DrawingState typed = DrawingNow();
    Continue({Key::CtrlPgUp, Key::CtrlPgUp});  // to page 1: no step
    ASSERT_EQ(Editor.PageNumber, 1);

    // Each character was a step: ten undos give back page 3 as it was,
    // shown, with the cursor where the first character went.
    Continue(std::vector<KeyCode>(10, Key::CtrlZ));
    EXPECT_EQ(Difference(before, DrawingNow()), "");
    EXPECT_EQ(PageField(), "Pg 03,03 ");
    Continue(std::vector<KeyCode>(10, Key::CtrlY));
    EXPECT_EQ(Difference(typed, DrawingNow()), "");

    // Page 1, shown when the undos began, kept its picture.
    Continue({Key::CtrlPgUp, Key::CtrlPgUp});
    EXPECT_EQ(Difference(typed, DrawingNow(), false), "");
    EXPECT_EQ(headless::BellCount(), 0);
}

TEST_F(HistoryTest, AddAndDeletePagesBackAndForth) {
    StartWithDrawing(3, 2);
    std::vector<DrawingState> states{DrawingNow()};
    const std::vector<std::vector<KeyCode>> commands = {
        {Key::AltE, 'a'}, Script("new"), {Key::AltE, 'a'}, {Key::AltE, 'd'}, {Key::CtrlPgUp, Key::AltE, 'd'},
        {Key::AltE, 'd'}, {Key::AltE, 'd'}, {Key::AltE, 'd'},
    };
    for (const auto& keys : commands) {
        Continue(keys);
        states.push_back(DrawingNow());
    }
    ASSERT_EQ(states.back().Pages.size(), 1u);
    const size_t steps = HistoryNow().UndoSteps;
    EXPECT_EQ(steps, 9u);  // "new" is three steps, the last delete none (one page left)
    // All the way back, checking each command's start; then all the way forward.
    for (size_t i = 0; i < steps; ++i) Continue({Key::CtrlZ});
    EXPECT_EQ(Difference(states.front(), DrawingNow()), "");
    for (size_t i = 0; i < steps; ++i) Continue({Key::CtrlY});
    EXPECT_EQ(Difference(states.back(), DrawingNow(), false), "");
    EXPECT_EQ(headless::BellCount(), 0);
}

TEST_F(HistoryTest, ANewChangeDropsWhatCouldHaveBeenRedone) {
    StartWithDrawing();
    Continue(Script("ab"));
    const DrawingState afterA = [] {
        Continue({Key::CtrlZ});
        return DrawingNow();
    }();
    EXPECT_EQ(HistoryNow().RedoSteps, 1u);
    Continue(Script("c"));
    EXPECT_EQ(HistoryNow().RedoSteps, 0u);
    const DrawingState afterC = DrawingNow();
    Continue({Key::CtrlY});
    EXPECT_EQ(headless::BellCount(), 1);
    EXPECT_EQ(Difference(afterC, DrawingNow()), "");
    Continue({Key::CtrlZ});
    EXPECT_EQ(Difference(afterA, DrawingNow()), "");
}

TEST_F(HistoryTest, TheBellAtEitherEndAndNothingChanges) {
    StartWithDrawing();
    const DrawingState start = DrawingNow();
    Continue({Key::CtrlZ});
    EXPECT_EQ(headless::BellCount(), 1);
    Continue({Key::CtrlY});
    EXPECT_EQ(headless::BellCount(), 2);
    EXPECT_EQ(Difference(start, DrawingNow()), "");

    Continue(Script("q", Key::CtrlZ, Key::CtrlZ));
    EXPECT_EQ(headless::BellCount(), 3);
    EXPECT_EQ(Difference(start, DrawingNow()), "");
    Continue({Key::CtrlY});
    const DrawingState typed = DrawingNow();
    Continue({Key::CtrlY});
    EXPECT_EQ(headless::BellCount(), 4);
    EXPECT_EQ(Difference(typed, DrawingNow()), "");
}

TEST_F(HistoryTest, UndoLeavesTheToolsAndTheFileNameGoesWithItsDrawing) {
    StartWithDrawing();
    Continue(Script(Key::AltL, "three.bbs", Key::Enter));
    ASSERT_STREQ(Editor.FileName, "three.bbs");
    Continue({Key::Ins, Key::AltF1 + 4});
    Editor.TextColor = 0x1C;
    Editor.ClearColor = 0x17;
    Continue({Key::CtrlZ});
    EXPECT_STREQ(Editor.FileName, "art.bbs");
    EXPECT_EQ(Editor.InsertMode, -1);
    EXPECT_EQ(Editor.CharacterSet, 4);
    EXPECT_EQ(Editor.TextColor, 0x1C);
    EXPECT_EQ(Editor.ClearColor, 0x17);
    Continue({Key::CtrlY});
    EXPECT_STREQ(Editor.FileName, "three.bbs");
    // A save is no step and keeps the history.
    Continue(Script(Key::AltS, Key::Enter, "y"));
    EXPECT_EQ(HistoryNow().UndoSteps, 1u);
}

TEST_F(HistoryTest, TheFileNamedAtStartIsTheStartingPoint) {
    RunKeys({}, {"three.bbs"});
    const DrawingState loaded = DrawingNow();
    ASSERT_EQ(loaded.Pages.size(), 3u);
    Continue(Script("x", Key::CtrlZ, Key::CtrlZ));
    EXPECT_EQ(headless::BellCount(), 1);
    EXPECT_EQ(Difference(loaded, DrawingNow()), "");
}

// A typed character's step costs a few bytes, and ten thousand of them are
// all kept and all undone.
TEST_F(HistoryTest, TenThousandTypedCharactersAreKeptInAFewBytesEach) {
    RunKeys({});
    StartHistory();
    const DrawingState start = DrawingNow();
    std::vector<KeyCode> keys;
    for (int i = 0; i < 10000; ++i) keys.push_back('a' + i % 26);
    Continue(keys);
    const HistoryFigures figures = HistoryNow();
    EXPECT_EQ(figures.UndoSteps, 10000u);
    EXPECT_LE(figures.Bytes / 10000, 24u);
    Continue(std::vector<KeyCode>(10000, Key::CtrlZ));
    EXPECT_EQ(Difference(start, DrawingNow()), "");
    EXPECT_EQ(headless::BellCount(), 0);
}

// Full-page changes (cells that do not repeat) until the records pass their
// limit: the oldest go, the newest ten thousand and more stay, and undoing
// them all reaches the drawing of the oldest step kept.
TEST_F(HistoryTest, TheOldestStepsGoWhenTheLimitIsReached) {
    RunKeys({});
    StartHistory();
    auto pageOf = [](int step) {
        std::mt19937 random(static_cast<unsigned>(step));
        std::vector<Cell> cells(24 * 80);
        for (Cell& cell : cells) cell = Cell{static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
        return cells;
    };
    auto show = [](const std::vector<Cell>& cells) {
        std::memcpy(&platform::DisplayMemory, cells.data(), cells.size() * sizeof(Cell));
        platform::WrittenDisplayRows = platform::kAllDisplayRows;  // written past the video services
    };
    const int total = static_cast<int>(kHistoryByteLimit / (24 * 80 * 2)) + 2000;
    for (int step = 1; step <= total; ++step) {
        show(pageOf(step));
        Continue({Key::Right});  // the page shown compared after the key: a step
        ASSERT_LE(HistoryNow().Bytes, kHistoryByteLimit);
    }
    const size_t kept = HistoryNow().UndoSteps;
    EXPECT_GE(kept, 10000u);
    EXPECT_LT(kept, static_cast<size_t>(total));
    Continue(std::vector<KeyCode>(kept, Key::CtrlZ));
    EXPECT_EQ(headless::BellCount(), 0);
    const std::vector<Cell> oldest = pageOf(total - static_cast<int>(kept));
    EXPECT_EQ(std::memcmp(&platform::DisplayMemory, oldest.data(), oldest.size() * sizeof(Cell)), 0);
    Continue({Key::CtrlZ});
    EXPECT_EQ(headless::BellCount(), 1);
}

// Whichever allocation fails during a command, the change stands; either
// the step is kept, or the history is emptied and an undo can take back
// nothing. Either way the history carries on with the next key. (The
// command's own failures may ring and leave the rest of the keys to the
// drawing: those runs keep their steps.)
TEST_F(HistoryTest, WithoutMemoryForAStepTheChangeStandsAndTheHistoryEmpties) {
    const std::vector<std::vector<KeyCode>> commands = {
        Script(Key::AltL, "three.bbs", Key::Enter),
        Script(Key::AltE, "a"),
        Script(Key::AltC, Key::Backspace, "a", Key::Enter),
    };
    for (size_t command = 0; command < commands.size(); ++command) {
        int emptied = 0;
        for (int failing = 0; failing < 40; ++failing) {
            SCOPED_TRACE("command " + std::to_string(command) + ", allocation " + std::to_string(failing));
            StartWithDrawing();
            Continue(Script("ab"));  // two steps to lose
            int count = 0;
            platform::AllocationFailureHook = [&count, failing](size_t) { return count++ == failing; };
            Continue(commands[command]);
            platform::AllocationFailureHook = nullptr;
            const DrawingState after = DrawingNow();
            const int bells = headless::BellCount();
            if (HistoryNow().UndoSteps == 0) {
                ++emptied;
                EXPECT_GE(bells, 1);
                Continue({Key::CtrlZ});
                EXPECT_EQ(headless::BellCount(), bells + 1);
                EXPECT_EQ(Difference(after, DrawingNow()), "");
            } else {
                EXPECT_GE(HistoryNow().UndoSteps, 2u);
            }
            // The next change is a step again, undone to the drawing after.
            Continue(Script(Key::Home, "z", Key::CtrlZ));
            EXPECT_EQ(Difference(after, DrawingNow(), false), "");
            EXPECT_TRUE(HistoryTracksDrawing());
        }
        EXPECT_GT(emptied, 0) << "some failure reached the history";
    }
}

// The first step of a history needs memory for its record: without it the
// character is typed, the bell sounds once, and there is nothing to undo.
TEST_F(HistoryTest, WithoutAnyMemoryATypedCharacterStillGoesIn) {
    StartWithDrawing();
    platform::AllocationFailureHook = [](size_t) { return true; };
    Continue(Script("x"));
    platform::AllocationFailureHook = nullptr;
    EXPECT_EQ(CharAt(5, 7), 'x');
    EXPECT_EQ(headless::BellCount(), 1);
    EXPECT_EQ(HistoryNow().UndoSteps, 0u);
    const DrawingState typed = DrawingNow();
    Continue(Script(Key::CtrlZ));
    EXPECT_EQ(headless::BellCount(), 2);
    EXPECT_EQ(Difference(typed, DrawingNow()), "");
}

TEST_F(HistoryTest, WithoutMemoryForThePagesThatComeBackUndoRingsAndWaits) {
    StartWithDrawing(3, 2);
    const DrawingState before = DrawingNow();
    Continue({Key::AltE, 'd'});
    const DrawingState deleted = DrawingNow();
    platform::AllocationFailureHook = [](size_t) { return true; };
    Continue({Key::CtrlZ});
    platform::AllocationFailureHook = nullptr;
    EXPECT_EQ(headless::BellCount(), 1);
    EXPECT_EQ(Difference(deleted, DrawingNow()), "");
    EXPECT_EQ(HistoryNow().UndoSteps, 1u);
    Continue({Key::CtrlZ});
    EXPECT_EQ(Difference(before, DrawingNow()), "");
}

}  // namespace

// Closing a step looks only at the pages the command touched: however many
// pages the drawing has, a key that moves between them, turns the wheel or
// opens and closes a screen compares at most the pages it showed, and one
// that changed nothing leaves no step.
TEST_F(HistoryTest, AKeyComparesOnlyThePagesItTouched) {
    using K = std::vector<KeyCode>;
    struct Case {
        const char* What;
        std::vector<K> Keys;  // each a command, run to its end
        size_t MostCompared;  // pages whose cells each closing compares
        bool Step;            // the commands leave a step
    } cases[] = {
        {"typed character", {{'x'}}, 1, true},
        {"cursor move", {{Key::Right}}, 1, false},
        {"next page", {{Key::CtrlPgDn}}, 2, false},
        {"previous page", {{Key::CtrlPgUp}}, 2, false},
        {"page menu: next page", {{Key::AltE, 'n'}}, 2, false},
        {"wheel", {{headless::MouseKey(MouseAction::WheelDown, 0, 4, 4)}}, 1, false},
        {"click", {{headless::Click(9, 9)}, {headless::Release(9, 9)}}, 1, false},
        {"bright backgrounds", {{Key::AltG, Key::Space}}, 1, false},
        {"quick help", {{Key::AltH, Key::Esc}}, 1, false},
        {"colour dialog", {{Key::AltA, Key::Esc}}, 1, false},
        {"page menu closed", {{Key::AltE, Key::Esc}}, 1, false},
        {"add a page", {{Key::AltE, 'a'}}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        StartWithDrawing(40, 20);
        const DrawingState before = DrawingNow();
        size_t most = 0;
        for (const K& keys : c.Keys) {
            Continue(keys);
            most = std::max(most, HistoryNow().PagesCompared);
        }
        EXPECT_LE(most, c.MostCompared);
        EXPECT_EQ(HistoryNow().UndoSteps, c.Step ? 1u : 0u);
        EXPECT_TRUE(HistoryTracksDrawing());
        if (c.Step) {
            Continue({Key::CtrlZ});
            EXPECT_EQ(Difference(before, DrawingNow()), "");
        }
    }
}

// A step that shows another page and changes it (a click on the status
// line's page field would, a macro could): both pages are in the record,
// the page shown before and after.
TEST_F(HistoryTest, APageShownDuringTheStepIsRecordedToo) {
    StartWithDrawing(5, 2);
    const DrawingState before = DrawingNow();
    BeginStep();
    SaveScreen(*Editor.CurrentPage->Buffer);
    NextPage();
    SetCursor(3, 4);
    WriteCell('Q', 0x4E);
    EndStep();
    const DrawingState after = DrawingNow();
    ASSERT_EQ(HistoryNow().UndoSteps, 1u);
    EXPECT_LE(HistoryNow().PagesCompared, 2u);
    Continue({Key::CtrlZ});
    EXPECT_EQ(Difference(before, DrawingNow()), "");
    Continue({Key::CtrlY});
    EXPECT_EQ(Difference(after, DrawingNow()), "");
}
