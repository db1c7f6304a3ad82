// A backend for the benchmarks: the editor's real code over the display
// memory, with keys from a generator and a hook called wherever the screen is
// brought up to date (before every key is awaited).
#pragma once

#include <functional>

#include "core/editor_state.h"

namespace bench {

// Returns the next key, or 0 when the run is over.
using KeySource = std::function<KeyCode()>;
using UpdateHook = std::function<void()>;

// Runs start-up and the main loop from a fresh editor until the key source
// returns 0 or the program exits, on the file when one is named (as the
// command line names it). The hook may be empty.
void RunEditor(KeySource keys, UpdateHook onUpdate, const char* file = nullptr);

// Updates the screen has had in the current run.
long UpdateCount();

// The report a Key::Mouse from the key source stands for; set it first.
extern MouseEvent mouse;

}  // namespace bench
