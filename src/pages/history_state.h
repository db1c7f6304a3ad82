// What the history's files share: the copy, the records and the step that
// is open, and the layout of a step record.
//
// A step record, in order (numbers as StepWriter::Number writes them):
//   flags (kNameChanged, kPagesChanged)
//   page shown, cursor row, cursor column before the step; the same after
//   with kPagesChanged: the page count before and after, then runs over the
//     pages after: a length and 0 (new pages) or 1 + the page's index
//     before (consecutive pages kept); then the cells of every page that went
//     (in order before), then those of every page that came (in order after)
//   with kNameChanged: the length and bytes of the name before, then after
//   the number of kept pages whose cells changed, and for each its index
//     after and the difference of its cells.
#pragma once

#include <cstddef>

#include "pages/drawing_copy.h"
#include "pages/history.h"
#include "pages/step_bytes.h"
#include "pages/step_log.h"

constexpr size_t kNameChanged = 1;
constexpr size_t kPagesChanged = 2;

// Where the user was: the page shown (from 0) and the cursor.
struct StepPlace {
    size_t Page = 0;
    int Row = 0;
    int Column = 0;
};

struct OpenStep {
    bool Open = false;  // a command is running between BeginStep and EndStep
    bool Joins = false; // it goes with the run of joined steps (JoinStepToRun)
    StepPlace Before;
};

struct HistoryState {
    DrawingCopy Copy;  // the drawing as the last step left it
    StepLog Log;       // the steps
    StepWriter Writer; // the record being made
    OpenStep Step;     // the command under way
    size_t PagesCompared = 0;  // the pages the last closing compared
    bool RunKept = false;  // the newest record is of a run of joined steps still going on
};

extern HistoryState History;

StepPlace PlaceNow();
void WritePlace(StepWriter& writer, const StepPlace& place);
StepPlace ReadPlace(StepReader& reader);

// Keeps the record the writer holds as the newest step and drops the oldest
// ones beyond the limit; when memory for it could not be had, empties the
// history and sounds the bell.
void KeepRecord();
// Ends the run of joined steps: the next step is a step of its own.
void EndRun();
// After a failure that left the copy unsure: a fresh copy of the drawing
// (or none), an empty history, one bell.
void LoseHistory();
