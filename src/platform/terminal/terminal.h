// The real-terminal backend: the display memory shown on the terminal the
// program runs in, keys read from it.
#pragma once

#include "platform/colour_decision.h"

namespace platform {

// Takes over the terminal (raw mode, the alternate screen) for the editor and
// arranges that it is put back on every way out. Ends the program with a
// message (status 1) when standard input or output is not a terminal, or the
// terminal cannot show a full screen (TERM=dumb). Characters follow the
// locale's character set: UTF-8, or an 8-bit set (then every character goes
// out as the nearest the set has, and the user is told once). The colours are
// the user's choice when there is one (`--colors`), otherwise decided from
// the environment and the terminal's answers.
void StartTerminal(ColorChoice choice);

// ALT and a key arrive as the key's character with bit 7 set (a stock xterm
// behind tmux or GNU screen): --meta 8bit. Called before StartTerminal.
void UseEightBitMeta();

// Leaves the mouse to the terminal (its own selection) instead of reporting
// it to the editor. Called before StartTerminal.
void RefuseMouse();

}  // namespace platform
