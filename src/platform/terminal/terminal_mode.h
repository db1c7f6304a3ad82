// Inside the terminal backend: the terminal's modes and the signals that
// concern them.
#pragma once

#include <csignal>
#include <cstddef>
#include <string>

namespace platform::terminal {

// Writes all of the bytes to the terminal (standard output); gives up quietly
// when the terminal has gone. Safe in a signal handler.
void WriteAll(const char* bytes, size_t length);

// Raw mode and the alternate screen, and back. Both may be called when
// already in that state.
void EnterTerminalMode();
void LeaveTerminalMode();
bool InTerminalMode();

// Whether entering the terminal mode also switches mouse reporting on (it is,
// unless the user refused it); the way out switches it off again.
void WantMouse(bool wanted);
// Switches the mouse reports off while a command has the keyboard, and on
// again (when wanted) afterwards; the way out knows which it is.
void PauseMouseReports(bool paused);

// The cursor style (DECSCUSR 0-6) the terminal had before the editor, put
// back on every way out; unknown (-1) puts the terminal's default back.
void SetUserCursorStyle(int style);

// From now on entering the terminal also sets its 16 palette entries to the
// VGA colours, and leaving it resets them (the opt-in palette mode). Called
// before the terminal is first entered.
void UseVgaPalette();

// The bytes that switch an 8-bit terminal's line-drawing set off (rmacs),
// sent on every way out from now on. Called before the terminal is entered.
void SetLineDrawingOff(const std::string& bytes);

// Whether the terminal takes a window title (then the user's is kept on its
// title stack while the editor runs), and the editor's title, sent when it
// changes and on every entry. Called before the terminal is first entered /
// at any time.
void WantTitle(bool wanted);
void SetTitle(const std::string& title);

// Set by the signal handlers; the key wait looks at them. Each handler also
// writes a byte to the wake-up pipe so that a waiting poll() returns.
extern volatile sig_atomic_t ResizePending;    // the window changed size
extern volatile sig_atomic_t ContinuePending;  // the program was stopped and continued
int WakeUpDescriptor();                        // the pipe's reading end
void DrainWakeUps();

// While a child process has the terminal, Ctrl-C, Ctrl-\ and Ctrl-Z belong
// to it: the editor must not die or stop of them.
void HoldJobSignals();
void ReleaseJobSignals();

}  // namespace platform::terminal
