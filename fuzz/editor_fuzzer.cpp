// Runs the whole editor over random key streams in the headless backend and
// checks its invariants after every key of the main loop. The shell, the
// command line, the change of directory and the exit are left out; files are
// saved, loaded and deleted in a temporary directory, which is set up afresh
// for every input with a few screen files, ANSI art (with a SAUCE record of
// wide iCE art, and without) and a PCBoard screen, a binary file, names that
// are not valid UTF-8 and a directory.
//
// The input's bytes: 1-127 are those characters (but the slash, so that every
// name typed stays inside the temporary directory), 128-255 pick a key that
// gives no character, and 0 arms a failure chosen by the byte after it: below
// 128, that many allocations from now the next one fails; from 128 on, the
// next file step of one kind (read, write, sync, rename) fails.
//
// Ctrl-Z and Ctrl-Y come as bytes 26 and 25. After every key the history's
// copy must be the drawing; when the keys are done, undoing every step the
// history holds must give back the drawing it started from (the drawing at
// the last moment it had nothing to undo), and redoing them all the final
// drawing, cell for cell.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/main_loop.h"
#include "core/read_key.h"
#include "core/status_line.h"
#include "platform/display.h"
#include "platform/files.h"
#include "headless/headless.h"
#include "platform/memory.h"
#include "pages/history.h"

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

// A failure armed by the input: it takes effect when the key after it is read.
constexpr KeyCode kArmFailure = 0x7000;  // never a real key code

std::vector<KeyCode> KeysFrom(const uint8_t* data, size_t size) {
    std::vector<KeyCode> keys;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = data[i];
        if (byte == 0) {
            if (i + 1 < size) keys.push_back(static_cast<KeyCode>(kArmFailure + data[++i]));
            continue;
        }
        if (byte == 1) {
            // A mouse report: what, which button and where (anywhere on the
            // canvas and a little beyond it, as in a larger window).
            if (i + 3 < size) {
                const uint8_t what = data[++i], row = data[++i], column = data[++i];
                keys.push_back(headless::MouseKey(static_cast<MouseAction>(what % 5), (what >> 3) % 3 - (what & 64 ? 1 : 0),
                                                  row % 28, column % 84));
            }
            continue;
        }
        KeyCode key = byte;
        if (byte >= 128) key = kSpecialKeys[(byte - 128) % (sizeof kSpecialKeys / sizeof kSpecialKeys[0])];
        if (key == '/' || Excluded(key)) continue;
        keys.push_back(key);
    }
    // Escape ends whatever command the keys leave open, so that the undo
    // check sees the drawing between two keys.
    keys.insert(keys.end(), 8, Key::Esc);
    return keys;
}

// The armed failures: an allocation countdown (-1: none) and a file step.
int allocationsBeforeFailure = -1;
int failingStep = -1;

void Arm(int choice) {
    if (choice < 128) allocationsBeforeFailure = choice;
    else failingStep = (choice - 128) % platform::kFileStepCount;  // each of the file steps
}

bool FailThisAllocation(size_t) {
    if (allocationsBeforeFailure < 0) return false;
    return allocationsBeforeFailure-- == 0;
}

int FailThisFileStep(platform::FileStep step, const std::string&) {
    if (failingStep < 0 || static_cast<int>(step) != failingStep) return 0;
    failingStep = -1;
    if (step == platform::FileStep::NamelessFile) return EOPNOTSUPP;  // a file system without nameless files
    return step == platform::FileStep::Write ? ENOSPC : EIO;
}

void WriteFixture(const char* name, const std::string& bytes) {
    FILE* file = std::fopen(name, "wb");
    if (file == nullptr) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Empties the temporary directory (one level of subdirectories too) and puts
// the fixture files back, so that every input starts from the same files.
void RemoveEntries(const std::string& path) {
    DIR* directory = opendir(path.c_str());
    if (directory == nullptr) return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(directory))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(path + "/" + entry->d_name);
    closedir(directory);
    for (const std::string& name : names) {
        struct stat status;
        if (lstat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            RemoveEntries(name);
            rmdir(name.c_str());
        } else {
            unlink(name.c_str());
        }
    }
}

void SetUpDirectory() {
    RemoveEntries(workDirectory);
    WriteFixture("SAMPLE.BBS", "@1F@Hello @4E@World\r\n@0E@second line\r\n");
    // Three pages: 24 lines make a page.
    std::string pages;
    for (int line = 0; line < 60; ++line) pages += "@0" + std::string(1, "123456789ABCDEF"[line % 15]) + "@line\r\n";
    WriteFixture("PAGES.BBS", pages);
    std::string binary;
    for (int i = 0; i < 512; ++i) binary += static_cast<char>(i * 37);
    WriteFixture("BINARY.BIN", binary);
    WriteFixture("BAD\xff\xfe.BBS", "@0C@bytes\r\n");
    WriteFixture("CAF\xc3\x89.BBS", "@0A@caf\x90\r\n");
    // ANSI art: with a SAUCE record of 160 columns and iCE colours, cursor
    // moves over 30 rows (two pages), and plain art; a PCBoard screen.
    std::string art = "\x1b[0;1;5;33;44mWide art\x1b[30;1HRow 30\x1b[2;75H\x1b[0;31m" + std::string(90, 'x');
    std::string sauce(128, ' ');
    sauce.replace(0, 7, "SAUCE00");
    sauce[94] = 1, sauce[95] = 1, sauce[96] = static_cast<char>(160), sauce[97] = 0, sauce[104] = 0, sauce[105] = 1;
    WriteFixture("WIDE.ANS", art + "\x1a" + sauce);
    WriteFixture("PLAIN.ANS", "\x1b[0m\x1b[0;1;37;41mplain\r\n\x1b[0;32;40m\xb0\xb1\xb2\r\n\x1b[0m");
    WriteFixture("SCREEN.PCB", "@X1EPCBoard @X4Fscreen\r\n@X0Anext\r\n");
    WriteFixture("ESCAPES.BBS", "\x1b[1;36mart named as a screen file\r\n");
    if (mkdir("FOLDER.BBS", 0755) != 0) std::abort();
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

// The list's links agree both ways and every page has its image.
bool ListIsSound() {
    const ScreenPage* previous = nullptr;
    for (const ScreenPage* page = &Editor.FirstPage; page != nullptr; previous = page, page = page->Next)
        if (page->Prev != previous || page->Buffer == nullptr) return false;
    return true;
}

// The whole drawing: every page's rows 0-23 in list order (the display for
// the page shown) and the file name.
struct Drawing {
    std::vector<Cell> Cells;
    std::string Name;
};

bool Same(const Drawing& a, const Drawing& b) {
    return a.Name == b.Name && a.Cells.size() == b.Cells.size() &&
           std::memcmp(a.Cells.data(), b.Cells.data(), a.Cells.size() * sizeof(Cell)) == 0;
}

Drawing DrawingNow() {
    Drawing drawing;
    for (const ScreenPage* page = &Editor.FirstPage; page != nullptr; page = page->Next) {
        const Cell* cells = page == Editor.CurrentPage ? &platform::DisplayMemory.Cells[0][0] : &page->Buffer->Cells[0][0];
        drawing.Cells.insert(drawing.Cells.end(), cells, cells + 24 * 80);
    }
    drawing.Name = Editor.FileName;
    return drawing;
}

// The drawing the history would undo back to; taken whenever it holds no
// step to undo.
Drawing startingDrawing;

void Press(KeyCode key) {
    DispatchKey(key);
    ShowPosition();
}

// Every step undone gives the starting drawing, every one redone the final.
void CheckUndoAndRedo() {
    platform::AllocationFailureHook = nullptr;
    platform::FileFailureHook = nullptr;
    const Drawing final = DrawingNow();
    const size_t steps = HistoryNow().UndoSteps;
    for (size_t i = 0; i < steps; ++i) Press(Key::CtrlZ);
    Check(Same(DrawingNow(), startingDrawing), "undoing every step gives back the starting drawing");
    for (size_t i = 0; i < steps; ++i) Press(Key::CtrlY);
    Check(Same(DrawingNow(), final), "redoing every step gives back the final drawing");
}

void CheckInvariants() {
    Check(Editor.CursorRow >= 0 && Editor.CursorRow <= 23, "CursorRow in 0-23");
    Check(Editor.CursorColumn >= 0 && Editor.CursorColumn <= 79, "CursorColumn in 0-79");
    Check(ListIsSound(), "page list linked both ways, every page with its image");
    Check(Editor.PageCount == ListLength(), "PageCount equals the list's length");
    Check(Editor.PageNumber >= 1 && Editor.PageNumber <= Editor.PageCount, "PageNumber in range");
    Check(Editor.PageNumber == PositionOfCurrentPage(), "PageNumber is the current page's position");
    Check(platform::HardwareCursor.Row == Editor.CursorRow &&
              platform::HardwareCursor.Column == Editor.CursorColumn,
          "hardware cursor at the editing cursor");
    Check(!HistoryNow().HasCopy || HistoryTracksDrawing(), "the history's copy is the drawing");
    if (HistoryNow().UndoSteps == 0) startingDrawing = DrawingNow();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/tessela-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
    workDirectory = pattern;
    // The directory goes when the run ends (a crash leaves it to look at).
    std::atexit([] {
        RemoveEntries(workDirectory);
        rmdir(workDirectory.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpDirectory();
    headless::ResetEditor();
    headless::ResetRecords();
    headless::SetKeys({Key::Space});  // past the title screen
    StartDirectory = workDirectory;
    Editor.CurrentDirectory = workDirectory;
    InitEditor();
    StartHistory();
    DrawStatusLine();
    startingDrawing = DrawingNow();
    allocationsBeforeFailure = -1;
    failingStep = -1;
    platform::AllocationFailureHook = FailThisAllocation;
    platform::FileFailureHook = FailThisFileStep;
    // A failure is armed when the key read comes to it, inside a command too.
    headless::ScriptedKeyHook = [](KeyCode key) {
        if (key < kArmFailure) return false;
        Arm(key - kArmFailure);
        return true;
    };
    headless::SetKeys(KeysFrom(data, size));
    bool betweenKeys = true;  // the keys ran out in the main loop, not inside a command
    try {
        for (;;) {
            const KeyCode key = ReadKey();
            betweenKeys = false;
            DispatchKey(key);
            ShowPosition();
            betweenKeys = true;
            CheckInvariants();
            if (chdir(workDirectory.c_str()) != 0) std::abort();
        }
    } catch (const headless::ScriptEnded&) {
        if (betweenKeys) CheckUndoAndRedo();
    } catch (const headless::ProgramExited&) {
    }
    headless::ScriptedKeyHook = nullptr;
    platform::AllocationFailureHook = nullptr;
    platform::FileFailureHook = nullptr;
    return 0;
}
