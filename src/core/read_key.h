#pragma once

#include "core/editor_state.h"

// The one place keys are read: every menu, picker, dialog and prompt calls it.
// Returns the next key's KeyCode (1-255 for a character, 256 + scan code
// otherwise; never 0). The screen is brought up to date whenever the read
// has to wait, and only then: keys already typed (a paste, a held key) are
// taken without drawing in between.
KeyCode ReadKey();
