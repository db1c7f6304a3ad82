#include "pages/history.h"

#include "pages/history_state.h"
#include "screen/video.h"

// The one history of the run: the copy of the drawing, the steps, the step
// under way.
HistoryState History;

HistoryWatcher HistoryWatch;

namespace {
size_t changeCount = 0;  // changes of the drawing through the history
}  // namespace

size_t HistoryChanges() { return changeCount; }
void CountHistoryChange() { ++changeCount; }

namespace {
void TellRestarted() {
    if (HistoryWatch.Restarted) HistoryWatch.Restarted();
}
}  // namespace

StepPlace PlaceNow() {
    return StepPlace{static_cast<size_t>(Editor.PageNumber - 1), Editor.CursorRow, Editor.CursorColumn};
}

void WritePlace(StepWriter& writer, const StepPlace& place) {
    writer.Number(place.Page);
    writer.Number(static_cast<size_t>(place.Row));
    writer.Number(static_cast<size_t>(place.Column));
}

StepPlace ReadPlace(StepReader& reader) {
    StepPlace place;
    place.Page = reader.Number();
    place.Row = static_cast<int>(reader.Number());
    place.Column = static_cast<int>(reader.Number());
    return place;
}

void KeepRecord() {
    CountHistoryChange();
    StepWriter& writer = History.Writer;
    // A step of a run goes with the run's records kept before it.
    const bool joined = History.Step.Joins && History.RunKept;
    const bool kept = !writer.Failed() && writer.Size() <= kHistoryByteLimit &&
                      History.Log.Append(writer.Data(), writer.Size(), joined);
    History.RunKept = kept && History.Step.Joins;
    // A large record's buffer is not kept for the next step.
    if (writer.Capacity() > 64 * 1024) writer.Release();
    else writer.Clear();
    if (!kept) {
        History.Log.Clear();
        Beep();
        TellRestarted();
        return;
    }
    if (HistoryWatch.Kept) {
        StepRecord record;
        if (History.Log.Undoable(record)) HistoryWatch.Kept(record.Data, record.Size);
    }
    while (History.Log.Bytes() > kHistoryByteLimit && History.Log.UndoSteps() > 1) History.Log.DropOldest();
    if (History.Log.Bytes() > kHistoryByteLimit) {
        // One step alone beyond the limit cannot be kept either.
        History.Log.Clear();
        EndRun();
        Beep();
    }
}

void LoseHistory() {
    EndRun();
    CountHistoryChange();
    History.Log.Clear();
    History.Writer.Release();
    TakeCopy(History.Copy);
    Beep();
    TellRestarted();
}

void StartHistory() {
    EndRun();
    History.Log.Clear();
    History.Writer.Release();
    History.Step = OpenStep{};
    TakeCopy(History.Copy);
    TellRestarted();
}

void ClearHistory() {
    EndRun();
    History.Log.Clear();
    History.Writer.Release();
    History.Step = OpenStep{};
    ReleaseCopy(History.Copy);
    TellRestarted();
}

void BeginStep() {
    // Without a copy (memory ran out) the history starts again from here.
    if (!History.Copy.Taken) TakeCopy(History.Copy);
    History.Step.Open = true;
    History.Step.Joins = false;
    History.Step.Before = PlaceNow();
}

void JoinStepToRun() {
    if (History.Step.Open) History.Step.Joins = true;
}

void EndRun() { History.RunKept = false; }

void NotePageShown(ScreenImage* image, size_t index) {
    if (History.Step.Open) CopyBeforeChange(History.Copy, image, index);
}

void NotePageGoing(ScreenImage* image) {
    if (!History.Step.Open) return;
    // Its place is not needed: the list is walked when its order changed.
    CopyBeforeChange(History.Copy, image, 0);
    History.Copy.OrderChanged = true;
}

void NotePagesReordered() {
    if (History.Step.Open) History.Copy.OrderChanged = true;
}

HistoryFigures HistoryNow() {
    HistoryFigures figures;
    figures.UndoSteps = History.Log.UndoSteps();
    figures.RedoSteps = History.Log.RedoSteps();
    figures.Bytes = History.Log.Bytes();
    figures.HasCopy = History.Copy.Taken;
    figures.PagesCompared = History.PagesCompared;
    return figures;
}

bool HistoryTracksDrawing() { return CopyMatchesDrawing(History.Copy); }
