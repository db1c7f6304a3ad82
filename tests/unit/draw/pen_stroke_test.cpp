// A pen stroke by keys (ALT-V, Tab, then the arrows) through the main loop:
// one step of undo from its first arrow to the first other key.
#include "../pages/history_test_support.h"

#include "core/draw_modes.h"
#include "pages/step_log.h"

using namespace history;

namespace {

using K = std::vector<KeyCode>;

// Right, Right, Down, Down, Left: five pixels, one of them (the last Left
// coming back over none) new each time.
const K kStroke{Key::Right, Key::Right, Key::Down, Key::Down, Key::Left};

class PenStroke : public ::testing::Test {
protected:
    void TearDown() override { headless::ResetEditor(); }
};

}  // namespace

// However the stroke ends, Ctrl-Z takes it back whole after the steps of
// what ended it, and Ctrl-Y does it again whole.
TEST_F(PenStroke, IsOneStepUndoneAndRedoneWhole) {
    const struct Case {
        const char* What;
        K Stroke;
        K End;             // the keys after the stroke
        size_t EndSteps;   // the steps those keys leave
        bool PenAfter;
        int Pages = 3;
        int Shown = 2;
    } cases[] = {
        {"undone at once", kStroke, {}, 0, true},
        {"ended by Tab", kStroke, {Key::Tab}, 0, false},
        {"ended by ALT-V", kStroke, {Key::AltV}, 0, false},
        {"ended by a typed character", kStroke, {'x'}, 1, true},
        {"ended by SPACE elsewhere", kStroke, {Key::Tab, Key::Down, Key::Down, Key::Space}, 1, false},
        {"over pixels it drew already", {Key::Right, Key::Left, Key::Right, Key::Right, Key::Up}, {Key::Tab}, 0, false},
        {"on the only page", kStroke, {Key::Tab}, 0, false, 1, 1},
        {"on the first of three", kStroke, {Key::Tab}, 0, false, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        StartWithDrawing(c.Pages, c.Shown);
        Continue({Key::AltV, Key::Tab});  // the pen's first pixel is a step of its own
        StartHistory();
        const DrawingState before = DrawingNow();
        Continue(c.Stroke);
        const DrawingState stroke = DrawingNow();
        ASSERT_NE(Difference(before, stroke, false), "") << "the stroke drew nothing";
        EXPECT_EQ(HistoryNow().UndoSteps, 1u) << "after the stroke";
        Continue(c.End);
        EXPECT_EQ(Tools.Pen, c.PenAfter);
        EXPECT_EQ(HistoryNow().UndoSteps, 1u + c.EndSteps) << "after the keys that ended it";
        Continue(K(c.EndSteps, Key::CtrlZ));
        EXPECT_EQ(Difference(stroke, DrawingNow(), false), "") << "the keys after it taken back";
        Continue({Key::CtrlZ});
        EXPECT_EQ(Difference(before, DrawingNow()), "") << "after Ctrl-Z";
        EXPECT_EQ(HistoryNow().UndoSteps, 0u);
        EXPECT_EQ(HistoryNow().RedoSteps, 1u + c.EndSteps);
        Continue({Key::CtrlY});
        EXPECT_EQ(Difference(stroke, DrawingNow()), "") << "after Ctrl-Y";
        EXPECT_EQ(HistoryNow().UndoSteps, 1u);
        EXPECT_EQ(headless::BellCount(), 0);
        EXPECT_TRUE(HistoryTracksDrawing());
    }
}

// What comes between two strokes makes them two steps (or more), and what
// came before the first is not part of it.
TEST_F(PenStroke, StrokesApartAreStepsApart) {
    const struct Case {
        const char* What;
        K Between;
        size_t Steps;  // after both strokes
    } cases[] = {
        {"Tab twice (the pen's pixel there already)", {Key::Tab, Key::Tab}, 2},
        {"Tab, a move, Tab (the pen's new pixel)", {Key::Tab, Key::Right, Key::Tab}, 3},
        {"a typed character", {'x'}, 3},
        {"ALT-V twice and Tab", {Key::AltV, Key::AltV, Key::Tab}, 2},
        {"a pixel cleared", {Key::Del}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        StartWithDrawing();
        Continue({Key::AltV, 'y', Key::Tab});
        StartHistory();
        const DrawingState before = DrawingNow();
        Continue({Key::Down, Key::Down, Key::Right});
        const DrawingState first = DrawingNow();
        Continue(c.Between);
        const DrawingState between = DrawingNow();
        Continue({Key::Right, Key::Up, Key::Up});
        EXPECT_EQ(HistoryNow().UndoSteps, c.Steps);
        Continue({Key::CtrlZ});
        EXPECT_EQ(Difference(between, DrawingNow(), false), "") << "the second stroke taken back";
        Continue(K(c.Steps - 2, Key::CtrlZ));
        EXPECT_EQ(Difference(first, DrawingNow(), false), "") << "what came between taken back";
        Continue({Key::CtrlZ});
        EXPECT_EQ(Difference(before, DrawingNow()), "") << "the first stroke taken back";
        Continue({Key::CtrlZ});  // nothing more: the typed 'y' and the pen's pixel came before
        EXPECT_EQ(headless::BellCount(), 1);
    }
}

// Without the pen the arrows are no steps; SPACE is one a pixel.
TEST_F(PenStroke, ArrowsWithoutThePenAndSpaceKeepTheirSteps) {
    StartWithDrawing();
    Continue({Key::AltV});
    StartHistory();
    Continue({Key::Right, Key::Space, Key::Right, Key::Down, Key::Space, Key::Down, Key::Enter});
    EXPECT_EQ(HistoryNow().UndoSteps, 3u);
}

// The log's own view: joined records are one step, counted, taken back,
// done again and dropped as one.
TEST(StepLogJoins, JoinedRecordsAreOneStep) {
    const uint8_t bytes[200] = {1, 2, 3};
    const struct Case {
        const char* What;
        std::vector<bool> Joined;  // per record appended
        size_t Steps;
        size_t AfterDrop;          // steps after dropping the oldest
    } cases[] = {
        {"none joined", {false, false, false}, 3, 2},
        {"a run of three after one", {false, false, true, true}, 2, 1},
        {"the first can join nothing", {true, true, false}, 2, 1},
        {"a run first, one after", {false, true, true, false}, 2, 1},
        {"large records", {false, true, false}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        StepLog log;
        const size_t size = std::string(c.What) == "large records" ? 200 : 3;
        for (bool joined : c.Joined) ASSERT_TRUE(log.Append(bytes, size, joined));
        EXPECT_EQ(log.UndoSteps(), c.Steps);
        // Back and forth over every record: the counts come back.
        size_t records = 0;
        StepRecord record;
        while (log.Undoable(record)) {
            EXPECT_EQ(record.Size, size);
            log.StepBack();
            ++records;
        }
        EXPECT_EQ(records, c.Joined.size());
        EXPECT_EQ(log.RedoSteps(), c.Steps);
        EXPECT_FALSE(log.Redoable(record) && record.Joined) << "the oldest record starts a step";
        while (log.Redoable(record)) log.StepForward();
        EXPECT_EQ(log.UndoSteps(), c.Steps);
        log.DropOldest();
        EXPECT_EQ(log.UndoSteps(), c.AfterDrop);
    }
}
