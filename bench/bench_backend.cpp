#include "bench_backend.h"

#include <poll.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/fresh_start.h"
#include "editor/main_loop.h"
#include "platform/child_process.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/process.h"

namespace bench {
namespace {

struct RunEnded {};

// The bench's own state directory (the recovery files of its runs), made at
// the first run and removed at exit: the user's own is never touched.
std::string stateHome;

void RemoveStateHome() {
    std::error_code ignored;
    if (!stateHome.empty()) std::filesystem::remove_all(stateHome, ignored);
}

// Every run starts with nothing to recover, as on a machine of its own.
void EmptyStateDirectory() {
    if (stateHome.empty()) {
        std::string pattern = "/tmp/tessela-bench-state-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) return;
        stateHome = pattern;
        setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
        std::atexit(RemoveStateHome);
    }
    std::error_code ignored;
    std::filesystem::remove_all(stateHome + "/tessela", ignored);
}

KeySource keySource;
UpdateHook updateHook;
long updates = 0;

// A fresh process's editor: pages released, state, display memory and
// hardware cursor at their power-on values.
void ResetEditor() {
    ResetEditorState();
    EmptyStateDirectory();
    for (auto& row : platform::DisplayMemory.Cells)
        for (Cell& cell : row) cell = Cell{' ', 7};
    platform::HardwareCursor = platform::HardwareCursorState{};
}

}  // namespace

void RunEditor(KeySource keys, UpdateHook onUpdate, const char* file) {
    ResetEditor();
    keySource = std::move(keys);
    updateHook = std::move(onUpdate);
    updates = 0;
    char name[] = "tessela";
    char* argv[] = {name, const_cast<char*>(file), nullptr};
    try {
        MainLoop(file != nullptr ? 2 : 1, argv);
    } catch (const RunEnded&) {
    }
    keySource = nullptr;
    updateHook = nullptr;
}

long UpdateCount() { return updates; }

MouseEvent mouse;

}  // namespace bench

namespace platform {

void UpdateDisplay() {
    RunBeforeDisplayUpdate();  // the recovery file's one write, as in the terminal
    ++bench::updates;
    if (bench::updateHook) bench::updateHook();
}

void RingBell() {}

void ShowWindowTitle(const std::string&) {}
void SuspendDisplay() {}
void ResumeDisplay() {}

// Every key is a keystroke of its own, the one before it handled and drawn:
// the screen is brought up to date before each is read.
KeyCode WaitForKey() {
    UpdateDisplay();
    const KeyCode key = bench::keySource ? bench::keySource() : 0;
    if (key == 0) throw bench::RunEnded{};
    return key;
}

// Nothing is typed ahead in the bench.
KeyCode PeekKey() { return 0; }

// The report the key source set last (none unless it sets one).
const MouseEvent& LastMouseEvent() { return bench::mouse; }

void ExitProcess(int) { throw bench::RunEnded{}; }
void WriteStandardOutput(const std::string&) {}

void ClearTerminalScreen() {}
void PauseMouse(bool) {}

// Nobody types while a command runs in the bench: the wait is only for the
// command's output (or its end), up to the timeout.
std::string WaitForTypedBytes(int output, int childEvents, int timeoutMs) {
    pollfd waits[2] = {{output, POLLIN, 0}, {childEvents, POLLIN, 0}};
    poll(waits, 2, timeoutMs);  // a descriptor of -1 is not waited on
    return "";
}

}  // namespace platform
