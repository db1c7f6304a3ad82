// Runs the whole editor over random key streams in the headless backend and
// checks its invariants after every key of the main loop. The shell, the
// command line, the change of directory and the exit are left out; files are
// saved, loaded and deleted in a temporary directory.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "core/read_key.h"
#include "core/status_line.h"
#include "platform/display.h"
#include "platform/headless/headless.h"

namespace {

std::string workDirectory;

// Keys that give no character, picked by the bytes 128-255.
const KeyCode kSpecialKeys[] = {
    Key::ShiftTab, Key::AltW,  Key::AltE,  Key::AltY,   Key::AltU,     Key::AltI,     Key::AltP,
    Key::AltA,     Key::AltS,  Key::AltD,  Key::AltH,   Key::AltK,     Key::AltL,     Key::AltC,
    Key::AltB,     Key::F1,    Key::F2,    Key::F3,     Key::F4,       Key::F5,       Key::F6,
    Key::F7,       Key::F8,    Key::F9,    Key::F10,    Key::Home,     Key::Up,       Key::PgUp,
    Key::Left,     Key::Right, Key::End,   Key::Down,   Key::PgDn,     Key::Ins,      Key::Del,
    Key::AltF1,    362,        365,        Key::AltF10, Key::CtrlEnd,  Key::CtrlPgDn, Key::CtrlPgUp,
    Key::Enter,    Key::Esc,   Key::Space, Key::Backspace,
};
// Keys the fuzzer never sends: they leave the editor or the directory.
bool Excluded(KeyCode key) {
    return key == Key::AltZ || key == Key::AltT || key == Key::AltX || key == Key::AltO;
}

std::vector<KeyCode> KeysFrom(const uint8_t* data, size_t size) {
    std::vector<KeyCode> keys;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = data[i];
        KeyCode key = byte;
        if (byte >= 128) key = kSpecialKeys[(byte - 128) % (sizeof kSpecialKeys / sizeof kSpecialKeys[0])];
        if (key == 0 || Excluded(key)) continue;
        keys.push_back(key);
    }
    return keys;
}

int ListLength() {
    int length = 0;
    for (const ScreenPage* page = &Editor.FirstPage; page != nullptr; page = page->Next) ++length;
    return length;
}

int PositionOfCurrentPage() {
    int position = 1;
    for (const ScreenPage* page = &Editor.FirstPage; page != nullptr; page = page->Next, ++position)
        if (page == Editor.CurrentPage) return position;
    return -1;
}

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void CheckInvariants() {
    Check(Editor.CursorRow >= 0 && Editor.CursorRow <= 23, "CursorRow in 0-23");
    Check(Editor.CursorColumn >= 0 && Editor.CursorColumn <= 79, "CursorColumn in 0-79");
    Check(Editor.PageCount == ListLength(), "PageCount equals the list's length");
    Check(Editor.PageNumber >= 1 && Editor.PageNumber <= Editor.PageCount, "PageNumber in range");
    Check(Editor.PageNumber == PositionOfCurrentPage(), "PageNumber is the current page's position");
    Check(platform::HardwareCursor.Row == Editor.CursorRow &&
              platform::HardwareCursor.Column == Editor.CursorColumn,
          "hardware cursor at the editing cursor");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/tessela-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
    workDirectory = pattern;
    // A screen file to load, so the picker and the reader have something.
    if (FILE* file = std::fopen("SAMPLE.BBS", "wb")) {
        std::fputs("@1F@Hello @4E@World\r\n@0E@second line\r\n", file);
        std::fclose(file);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    headless::ResetEditor();
    headless::ResetRecords();
    headless::SetKeys({Key::Space});  // past the title screen
    StartDirectory = workDirectory;
    Editor.CurrentDirectory = workDirectory;
    InitEditor();
    DrawStatusLine();
    headless::SetKeys(KeysFrom(data, size));
    try {
        for (;;) {
            DispatchKey(ReadKey());
            ShowPosition();
            CheckInvariants();
            if (chdir(workDirectory.c_str()) != 0) std::abort();
        }
    } catch (const headless::ScriptEnded&) {
    } catch (const headless::ProgramExited&) {
    }
    return 0;
}
