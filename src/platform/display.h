// What stands in for the PC's text display: a 4000-byte display memory in
// screen-image layout and a hardware cursor. The video services write here;
// the backend linked into the program (a real terminal, or the headless one
// the tests use) shows it. Editing code never talks to the backend directly.
#pragma once

#include <string>

#include "shared/types.h"

namespace platform {

// The hardware cursor: where it stands and how it is drawn.
struct HardwareCursorState {
    int Row = 0;        // 0-24
    int Column = 0;     // 0-79
    int StartLine = 6;  // top scan line; bit 5 set (32) hides the cursor
    int EndLine = 7;    // bottom scan line
};

// The display memory: what the screen shows, cell for cell. It is the back
// buffer: the backend brings the real screen up to date from it.
extern ScreenImage DisplayMemory;
extern HardwareCursorState HardwareCursor;
// How attribute bit 7 shows: false blinks (as the PC does by default), true
// is a bright background (iCE colours: the VGA's blink bit turned off).
extern bool BrightBackgrounds;

// The rows of the display memory written since the undo history last took
// them (bit r for row r), so that after a key of typing or moving it compares
// only those rows with its copy. The video services mark every row they
// write; anything else that writes the display memory marks all rows.
extern uint32_t WrittenDisplayRows;
constexpr uint32_t kAllDisplayRows = (1u << kScreenRows) - 1;
inline void MarkDisplayRows(int top, int bottom) {
    if (top < 0) top = 0;
    if (bottom >= kScreenRows) bottom = kScreenRows - 1;
    if (top <= bottom) WrittenDisplayRows |= ((2u << bottom) - 1) & ~((1u << top) - 1);
}

// Called by the backend at the start of every UpdateDisplay, before anything
// reaches the screen: the recovery file's one write of what changed, so the
// disk holds every change the screen is about to show. Null: nothing.
extern void (*BeforeDisplayUpdate)();
inline void RunBeforeDisplayUpdate() {
    if (BeforeDisplayUpdate != nullptr) BeforeDisplayUpdate();
}

// Implemented by the backend chosen at link time.

// Brings the real screen up to date with the display memory and the cursor,
// sending only what changed. Called by the keyboard whenever it is about to
// wait for input (no key decoded, nothing typed waiting), and before the bell
// and a child process.
void UpdateDisplay();

// The terminal window's title, where the terminal takes one (the user's own
// comes back on the way out).
void ShowWindowTitle(const std::string& title);

// Sounds the bell (after bringing the screen up to date).
void RingBell();

// Hands the real terminal to a child process (the shell, a command) and takes
// it back afterwards with a full repaint.
void SuspendDisplay();
void ResumeDisplay();

}  // namespace platform
