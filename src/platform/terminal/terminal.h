// The real-terminal backend: the display memory shown on the terminal the
// program runs in, keys read from it.
#pragma once

#include "platform/colour_decision.h"

namespace platform {

// Takes over the terminal (raw mode, the alternate screen) for the editor and
// arranges that it is put back on every way out. Ends the program with a
// message when standard input or output is not a terminal. The colours are
// the user's choice when there is one (`--colors`), otherwise decided from
// the environment and the terminal's answers.
void StartTerminal(ColorChoice choice);

// Leaves the mouse to the terminal (its own selection) instead of reporting
// it to the editor. Called before StartTerminal.
void RefuseMouse();

}  // namespace platform
