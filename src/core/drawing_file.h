// Whether the drawing differs from its file (the one named by FileName), for
// the window title, the questions at ALT-X and ALT-L, and the recovery file.
//
// A key of the main loop that changed the drawing (a step of the undo
// history, an undo or a redo) makes it unsaved, unless the key itself made
// the drawing its file: a load, or a save of the whole drawing to the file
// it came from (or, for a drawing that has no file, to any name).
#pragma once

#include <string>

struct DrawingFileState {
    bool Unsaved = false;         // the drawing differs from its file
    bool MatchedThisKey = false;  // the key running now loaded or saved it whole
    std::string TitleShown;       // the window title last handed on
};

extern DrawingFileState DrawingFile;

// A load, or a whole save to the drawing's file, has just succeeded (the
// file's identity is Editor.FileOnDisk).
void MarkDrawingLoaded();
void MarkDrawingSaved();
// The main loop, after each key: `changed` when the key's step changed the
// drawing.
void EndDrawingKey(bool changed);

// The window title for the drawing: "* NAME - Tessela" while it has unsaved
// changes, "NAME - Tessela" otherwise; NAME is the file's name without its
// directory, "(unnamed)" for a drawing that has none. Shown when it changes.
std::string DrawingTitle();
void ShowDrawingTitle();

// Called when the user has confirmed ALT-X, just before the program ends
// (the recovery file is removed then); null: nothing.
extern void (*ConfirmedExitHook)();

// The text shown above a question (or before the picker) while the drawing
// differs from its file.
constexpr char kUnsavedChangesText[] = "The Drawing Has Unsaved Changes";
