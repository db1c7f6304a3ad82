#include "headless/headless.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <deque>
#include <utility>

#include "editor/fresh_start.h"
#include "editor/main_loop.h"
#include "platform/child_process.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/kept_file.h"
#include "platform/process.h"
#include "platform/state_directory.h"
#include "platform/terminal_notice.h"

namespace headless {
namespace {

std::deque<KeyCode> script;
int bells = 0;
std::string output;
int updates = 0;
std::string windowTitle;  // the last title shown
ScreenImage shown;                          // the display memory at the last update
platform::HardwareCursorState shownCursor;  // the cursor at the last update
int suspends = 0;
std::string childInput;  // what a child process is given as typed, once
MouseEvent lastMouse;    // the event of the last scripted mouse key read

// A scripted mouse key: this bit, then the event packed below it (column in
// bits 0-9, row 10-19, action 20-22, button + 1 23-24, modifiers 25-27).
constexpr KeyCode kMouseKeyBit = 1 << 28;

MouseEvent UnpackMouse(KeyCode key) {
    MouseEvent event;
    event.Column = key & 0x3FF;
    event.Row = (key >> 10) & 0x3FF;
    event.Action = static_cast<MouseAction>((key >> 20) & 7);
    event.Button = ((key >> 23) & 3) - 1;
    event.Modifiers = (key >> 25) & 7;
    return event;
}

}  // namespace

std::function<bool(KeyCode key)> ScriptedKeyHook;
bool KeepStateDirectory = false;

namespace {

// The state directory of the headless runs, made on the first run and
// removed at exit: no test, fuzzer or bench ever touches the user's own
// recovery files.
std::string ownStateHome;
pid_t ownStateHomeMaker = 0;  // the process that made it

void RemoveAtExit() { RemoveOwnStateHome(); }

// Removes what earlier runs left in the state directory.
void EmptyStateDirectory() {
    const std::string directory = platform::StateDirectory();
    if (directory.empty()) return;
    for (const std::string& name : platform::NamesEndingIn(directory, "")) unlink((directory + "/" + name).c_str());
}

}  // namespace

void UseOwnStateHome() {
    if (!ownStateHome.empty()) return;
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tessela-headless-state-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    ownStateHome = pattern;
    ownStateHomeMaker = getpid();
    setenv("XDG_STATE_HOME", ownStateHome.c_str(), 1);
    std::atexit(RemoveAtExit);
}

void RemoveOwnStateHome() {
    std::error_code ignored;
    if (!ownStateHome.empty() && ownStateHomeMaker == getpid()) std::filesystem::remove_all(ownStateHome, ignored);
    ownStateHome.clear();
}

KeyCode MouseKey(MouseAction action, int button, int row, int column, int modifiers) {
    return kMouseKeyBit | (column & 0x3FF) | (row & 0x3FF) << 10 | static_cast<int>(action) << 20 |
           ((button + 1) & 3) << 23 | (modifiers & 7) << 25;
}
KeyCode Click(int row, int column) { return MouseKey(MouseAction::Press, 0, row, column); }
KeyCode Release(int row, int column) { return MouseKey(MouseAction::Release, 0, row, column); }

void SetKeys(std::vector<KeyCode> keys) { script.assign(keys.begin(), keys.end()); }
size_t KeysLeft() { return script.size(); }
int BellCount() { return bells; }
const std::string& StandardOutput() { return output; }
int UpdateCount() { return updates; }
const std::string& WindowTitle() { return windowTitle; }
const ScreenImage& ShownScreen() { return shown; }
const platform::HardwareCursorState& ShownCursor() { return shownCursor; }
int SuspendCount() { return suspends; }
void SetChildInput(std::string bytes) { childInput = std::move(bytes); }

void ResetRecords() {
    bells = 0;
    output.clear();
    updates = 0;
    windowTitle.clear();
    suspends = 0;
    for (auto& row : shown.Cells)
        for (Cell& cell : row) cell = Cell{' ', 7};
    shownCursor = platform::HardwareCursorState{};
}

void ResetEditor() {
    ResetEditorState();
    for (auto& row : platform::DisplayMemory.Cells)
        for (Cell& cell : row) cell = Cell{' ', 7};
    platform::HardwareCursor = platform::HardwareCursorState{};
    platform::BrightBackgrounds = false;
    platform::AllocationFailureHook = nullptr;
    platform::ForgetTerminalNotices();
}

RunResult RunEditor(const std::vector<std::string>& arguments, std::vector<KeyCode> keys,
                    std::function<bool(size_t)> allocationFailure) {
    ResetEditor();
    UseOwnStateHome();
    if (!std::exchange(KeepStateDirectory, false)) EmptyStateDirectory();
    ResetRecords();
    SetKeys(std::move(keys));
    platform::AllocationFailureHook = std::move(allocationFailure);
    std::vector<std::string> words{"tessela"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    try {
        MainLoop(static_cast<int>(words.size()), argv.data());
    } catch (const ScriptEnded&) {
        return RunResult{false, 0};
    } catch (const ProgramExited& exit) {
        return RunResult{true, exit.Status};
    }
    return RunResult{};
}

}  // namespace headless

namespace platform {

void UpdateDisplay() {
    RunBeforeDisplayUpdate();
    ++headless::updates;
    headless::shown = DisplayMemory;
    headless::shownCursor = HardwareCursor;
}

void ShowWindowTitle(const std::string& title) { headless::windowTitle = title; }

void RingBell() {
    UpdateDisplay();
    ++headless::bells;
}

void SuspendDisplay() {
    UpdateDisplay();
    ++headless::suspends;
}

void ResumeDisplay() {}

KeyCode WaitForKey() {
    for (;;) {
        if (headless::script.empty()) {
            UpdateDisplay();  // the read would wait for ever
            throw headless::ScriptEnded{};
        }
        const KeyCode key = headless::script.front();
        headless::script.pop_front();
        if (key == headless::Pause) {
            UpdateDisplay();
            continue;
        }
        if (headless::ScriptedKeyHook && headless::ScriptedKeyHook(key)) continue;
        if (key & headless::kMouseKeyBit) {
            headless::lastMouse = headless::UnpackMouse(key);
            return Key::Mouse;
        }
        return key;
    }
}

const MouseEvent& LastMouseEvent() { return headless::lastMouse; }

KeyCode PeekKey() {
    // A pause in the script is a look that finds nothing typed yet.
    if (!headless::script.empty() && headless::script.front() == headless::Pause) {
        headless::script.pop_front();
        return 0;
    }
    if (headless::script.empty() || (headless::script.front() & headless::kMouseKeyBit) != 0) return 0;
    return headless::script.front();
}

void ExitProcess(int status) { throw headless::ProgramExited{status}; }

void WriteStandardOutput(const std::string& text) { headless::output += text; }

void ClearTerminalScreen() {}

void PauseMouse(bool) {}

std::string WaitForTypedBytes(int descriptor, int childEvents, int timeoutMs) {
    // The scripted bytes are typed as a person would: once the command has
    // had a moment (a quarter of a second after its terminal has a foreground
    // process group) to get going; a Ctrl-C sent sooner can fall between the
    // shell and the program it is starting.
    using Clock = std::chrono::steady_clock;
    static Clock::time_point runningSince{};
    if (headless::childInput.empty() || descriptor < 0 || tcgetpgrp(descriptor) <= 0) {
        runningSince = Clock::time_point{};
    } else if (runningSince == Clock::time_point{}) {
        runningSince = Clock::now();
    } else if (Clock::now() - runningSince >= std::chrono::milliseconds(250)) {
        runningSince = Clock::time_point{};
        return std::exchange(headless::childInput, std::string());
    }
    // Bytes still to type are looked at again soon, however silent the command.
    constexpr int kTypingLookMs = 20;
    if (!headless::childInput.empty() && (timeoutMs < 0 || timeoutMs > kTypingLookMs)) timeoutMs = kTypingLookMs;
    pollfd waits[2] = {{descriptor, POLLIN, 0}, {childEvents, POLLIN, 0}};
    poll(waits, 2, timeoutMs);
    return "";
}

}  // namespace platform
