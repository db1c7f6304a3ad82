// Inside the terminal backend: what the display and the keyboard halves share.
#pragma once

namespace platform::terminal {

// The window is smaller than the 80x25 canvas (keys are dropped meanwhile).
bool WindowTooSmall();

// Take note of a change of window size / of being continued after a stop;
// the next update repaints everything.
void TakeResize();
void TakeContinue();

// Reads the key strings of the terminal's terminfo entry (TERM) into the key
// decoder. Called once, before raw mode.
void LoadTerminalKeys();

// Forgets bytes typed but not yet decoded (coming back from a child process).
void DiscardPendingKeys();

}  // namespace platform::terminal
