// The recovery file of this editor, kept up to date as the user works.
//
// After every key of the main loop (EndKey) what the key changed is framed
// into records in memory: the undo history's own step records as it keeps
// them (it tells through HistoryWatch), and a session record when the
// cursor, the page shown, a colour or a mode changed. Nothing is written
// then: the records go to the disk in one write just before the screen is
// next brought up to date (BeforeScreenUpdate), so a burst of keys drawn in
// one update costs one write, and the disk has every change before the
// screen shows it. About a second after the last write the file is synced
// (fdatasync), once; an idle editor then makes no wakeups.
//
// The file holds nothing to recover while the drawing is as saved (a header
// alone). The first change writes a snapshot of the whole drawing; when the
// log after it outgrows the snapshot, or the history had to start again
// (no memory), a fresh snapshot replaces the file whole (renamed into
// place). The snapshot is written to the new file at the key that calls for
// it, a piece at a time (a large drawing is never held twice), and the new
// file takes the name at the next update, with the records of the keys
// between after it. When the file cannot be written the message line says "Unable To
// Keep A Recovery File" once; editing goes on, and the next write that
// succeeds (a fresh snapshot) ends the condition.
#pragma once

#include <cstdint>
#include <string>

#include "recovery/recovery_format.h"

namespace recovery {

// Starts keeping a file at `path` (made new), for the drawing at
// `drawingPath` (empty for an unnamed one); false when it cannot be made:
// the message comes at the first update.
bool StartKeeping(const std::string& path, const std::string& drawingPath);
// Takes the lock of a recovery file left by an editor that no longer runs,
// to recover it and keep it from then on; false when another editor took it.
bool TakeLeftFile(const std::string& path, const std::string& drawingPath);
// The drawing of the taken file has been recovered: the next write is a
// fresh snapshot that replaces the file.
void KeepRecoveredDrawing();
// Nothing could be kept (no state directory): the message comes at the first
// update, and nothing is kept for the run.
void KeepNothing();
// Lets the file go, leaving it on disk (the headless runs, one after another).
void StopKeeping();
// ALT-X answered yes: the file is removed.
void RemoveKeptFile();

// The drawing loaded at the start is where the records begin.
void DrawingReady();
// The main loop: after each key, and around the read of the next one.
void EndKey();
void StartKeyRead();
void EndKeyRead();

// What the tests and the bench look at.
struct KeeperFigures {
    bool Keeping = false;
    std::string Path;
    uint64_t Writes = 0;   // writes and replacements of the file
    uint64_t Syncs = 0;
    uint64_t Snapshots = 0;
    bool Failing = false;  // the file could not be written last time
};
KeeperFigures KeeperNow();

// Set by main when the run keeps no file at all (the bench's yardstick).
extern bool KeepingDisabled;

}  // namespace recovery
