// Undo and redo over the whole drawing: Ctrl-Z takes the last step back,
// Ctrl-Y does it again.
//
// Which page image is current when. Between two keys of the main loop the
// page shown is on the display (rows 0-23; row 24 is the status line) and
// its page image is stale: it holds the picture as it was when the display
// was last saved into it (before a menu, a page change, a save). Every other
// page's picture is its page image. A command may show other images or draw
// over the display while it runs; when it returns to the main loop the rule
// holds again. The history reads the drawing by that rule, and only between
// keys.
//
// One way in: the main loop's dispatch opens a step before a key's command
// and closes it after. Closing compares the drawing with the history's copy
// of it (the drawing as the last step left it, pages/drawing_copy.h) and
// keeps what changed as one compact record: only the cells that differ, a
// page that came or went in full but run-encoded, the page list's order,
// the page shown and the cursor before and after, and the file name when it
// changed. A command that changed nothing leaves no step.
//
// What a command touched. A command changes the picture of the page shown
// (on the display, whose video services mark the rows they write, or in its
// image) and no other page but through the page list, which tells the
// history before another page is shown, before a page goes and when pages
// came, went or moved (NotePageShown, NotePageGoing, NotePagesReordered).
// So the copy holds only the page list's order and the cells of the pages a
// step can change, each copied just before its first change; closing
// compares those pages alone (for typing, only the rows written), and a key
// that changed nothing compares nothing more than the rows it wrote.
//
// The records take at most kHistoryByteLimit bytes; when a step would go
// past it, the oldest steps are dropped. If memory for a step cannot be
// had, the change stands, the history is emptied and the bell sounds once.
// Colours, the character set and insert mode are tools: undo leaves them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/types.h"

// The most the step records may take, chunks and all. The copy (8 bytes a
// page, and 3848 for each page a step touches) comes on top.
constexpr size_t kHistoryByteLimit = 64u * 1024 * 1024;

// Forgets every step: the drawing as it is now is the starting point (after
// the start-up load).
void StartHistory();
// Forgets every step and the copy; for when the page list is about to be
// thrown away.
void ClearHistory();

// Around one key's command in the main loop: opens a step unless one is
// open already (a command that runs another key's entry, as a mouse click
// does, makes one step of it all) and closes the step it opened. A command
// cut short by an exception leaves the step unrecorded; whatever it changed
// goes into the next step.
class HistoryStep {
public:
    HistoryStep();
    HistoryStep(const HistoryStep&) = delete;
    HistoryStep& operator=(const HistoryStep&) = delete;
    ~HistoryStep();
    // Records the step (if this one opened it).
    void Close();

private:
    bool opened_ = false;  // this one opened the step and has not closed it
};

// The same without the guard: open a step, close it and record it.
void BeginStep();
void EndStep();

// Steps that undo takes as one, each kept as its own record (a pen stroke by
// keys: a key at a time, on the recovery file as it goes). Called while a
// step is open: this step goes with the run of steps before it that called
// it, back to the last step closed without it, an undo or a redo; Ctrl-Z
// takes the run back whole, Ctrl-Y does it again whole. Steps of the run
// that change nothing keep nothing and end nothing.
void JoinStepToRun();

// From the page list, while a step is open (outside one they do nothing):
// `image`, the page at `index` (from 0) of the list as it stands, is about
// to be shown; a page's image is about to be released or written over; pages
// came, went or moved.
void NotePageShown(ScreenImage* image, size_t index);
void NotePageGoing(ScreenImage* image);
void NotePagesReordered();

// Ctrl-Z and Ctrl-Y: the page of the step is shown, the cursor put where it
// was before (undo) or after (redo) the step. With nothing to undo or redo,
// or without memory for the pages that come back, the bell sounds and
// nothing changes.
void UndoCommand();
void RedoCommand();

// What the history holds, for the tests, the fuzzer and the bench.
struct HistoryFigures {
    size_t UndoSteps = 0;
    size_t RedoSteps = 0;
    size_t Bytes = 0;      // the records' chunks
    bool HasCopy = false;  // false while memory for the copy could not be had
    size_t PagesCompared = 0;  // pages whose cells the last closing compared
};
HistoryFigures HistoryNow();
// Whether the history's copy is the drawing as it is now (it is between two
// keys, unless memory for the copy could not be had).
bool HistoryTracksDrawing();

// How many times the drawing changed through the history so far (a step
// kept or lost, an undo, a redo): the main loop compares it around a key.
size_t HistoryChanges();
// For the history's files: counts one change.
void CountHistoryChange();

// Who is told what the history records (the recovery file keeps the same
// records): a step kept, a step undone or redone (with its record), and the
// history started again or lost, after which the drawing is no longer the
// sum of the records told so far. Any of them may be null.
struct HistoryWatcher {
    void (*Kept)(const uint8_t* record, size_t size) = nullptr;
    void (*Undone)(const uint8_t* record, size_t size) = nullptr;
    void (*Redone)(const uint8_t* record, size_t size) = nullptr;
    void (*Restarted)() = nullptr;
};
extern HistoryWatcher HistoryWatch;

// A record told to the watcher, applied to the drawing as it is now:
// Do and Redo forwards, Undo backwards; the history is left as if the step
// had been made, redone or undone here. False (the bell not sounded) when
// the record does not fit the drawing; the history is then started again
// from the drawing as it is.
enum class StepReplay { Do, Undo, Redo };
bool ReplayStep(const uint8_t* record, size_t size, StepReplay how);
// The page shown and the cursor that replaying a record that way leaves (the
// place after the step, or before it for an undo), read from its start
// alone (a record the history made: read as far as it goes); false for none.
bool PlaceAfterReplay(const uint8_t* record, size_t size, StepReplay how, size_t& page, int& row, int& column);
