#pragma once

#include "core/editor_state.h"

// The program's entry: start-up, then the main key loop. Never returns; the
// program ends through the confirmed exit or a failed start-up allocation.
[[noreturn]] void MainLoop(int argumentCount, char** arguments);

// The start-up steps: title screen, defaults, a cleared display and page 1.
void InitEditor();
// The title screen, until a key.
void ShowTitle();
// Runs the key table's row for one key (nothing for a key without one), as
// one step of the undo history unless the row is undo or redo itself.
void DispatchKey(KeyCode key);
