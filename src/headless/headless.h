// The headless backend: the same display memory with scripted keys and no
// terminal. A test runs start-up and the main loop over a list of keys, then
// reads cells, the cursor and the editor state.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "platform/display.h"

namespace headless {

// Thrown by the key read when the script has run out; ends a run cleanly.
struct ScriptEnded {};
// Thrown by the process exit; carries the exit status back to the test.
struct ProgramExited {
    int Status;
};

// A mouse report for a key script: read, it is the key Mouse with this
// event (row and column in screen cells, 0-1023).
KeyCode MouseKey(MouseAction action, int button, int row, int column, int modifiers = 0);
KeyCode Click(int row, int column);  // a left press (its release is another key)
KeyCode Release(int row, int column);  // a left release

// The keys the next reads return, in order (replaces any left over). A
// script is typed ahead, as a paste is: every key of it is waiting, so the
// screen is brought up to date only where the script pauses, when it runs
// out, and at the bell and a child process, as the terminal's keyboard does.
void SetKeys(std::vector<KeyCode> keys);
size_t KeysLeft();  // entries left, pauses included

// In a key script: the typist pauses here. The read that comes to it finds
// nothing waiting, so it brings the screen up to date and goes on with the
// next key. (No key has the code 0.)
constexpr KeyCode Pause = 0;

// When set, sees each scripted key as it is read; a key it takes (returns
// true for) is passed over. The fuzzer uses it to arm failures between keys.
extern std::function<bool(KeyCode key)> ScriptedKeyHook;

// What the program did to the world outside the display.
int BellCount();                   // bells rung since the last reset
const std::string& StandardOutput();  // text written to standard output
int UpdateCount();                 // times the screen was brought up to date
const std::string& WindowTitle();  // the window title last shown (empty: none)
// What the terminal would show: the display memory and the cursor as they
// were at the last update (blank at the reset).
const ScreenImage& ShownScreen();
const platform::HardwareCursorState& ShownCursor();
int SuspendCount();                // times the terminal was handed to a child

// Bytes the next command run in its pseudo-terminal gets as if typed, all at
// once as it starts. They wait for that command (a run's reset keeps them).
void SetChildInput(std::string bytes);

// Clears the recorded bells, output and counts.
void ResetRecords();

// Puts the editor back as a fresh process has it: pages released, state,
// display memory and hardware cursor at their power-on values.
void ResetEditor();

struct RunResult {
    bool Exited = false;  // the program ended through the process exit
    int Status = 0;       // its exit status
};

// The runs keep their recovery files in a temporary state directory of
// their own (XDG_STATE_HOME is pointed at it on the first run; it is removed
// at exit). A run starts with an empty state directory (the recovery files of the
// runs before it removed, as if each run were on a machine of its own),
// unless this is set: then it finds them as an editor started after those
// runs were cut off would. RunEditor clears it again.
extern bool KeepStateDirectory;

// Makes that directory now, if it is not yet made: a test that forks a child
// which runs the editor makes it first, so that the child, which may end by
// a signal, uses its parent's and leaves none of its own.
void UseOwnStateHome();
// Removes that directory when this process made it (a child forked after
// it was made leaves its parent's alone). Called at exit; a child that ends
// with _exit, which runs nothing at exit, calls it first.
void RemoveOwnStateHome();

// Resets the editor, then runs start-up and the main loop with these
// command-line arguments (the program name is added) over the keys, until the
// script runs out or the program exits.
// A failure hook, when given, is set after the reset (which clears it) and
// stays set until the test clears it.
RunResult RunEditor(const std::vector<std::string>& arguments, std::vector<KeyCode> keys,
                    std::function<bool(size_t bytes)> allocationFailure = nullptr);

}  // namespace headless
