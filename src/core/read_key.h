#pragma once

#include "core/editor_state.h"

// The one place keys are read: every menu, picker, dialog and prompt calls it.
// Brings the screen up to date, waits for a key and returns its KeyCode
// (1-255 for a character, 256 + scan code otherwise; never 0).
KeyCode ReadKey();
