#include "recovery/recovery_start.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "core/cursor.h"
#include "core/editor_state.h"
#include "core/kept_state.h"
#include "core/read_key.h"
#include "core/status_line.h"
#include "files/file_picker.h"
#include "platform/file_identity.h"
#include "platform/process.h"
#include "platform/state_directory.h"
#include "recovery/recovery_files.h"
#include "recovery/recovery_keeper.h"
#include "recovery/recovery_names.h"
#include "recovery/recovery_restore.h"
#include "screen/frame.h"
#include "prompts/menu_click.h"
#include "prompts/message_line.h"
#include "prompts/prompt_rows.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace recovery {

std::string RecoverRequest;

namespace {

// The start-up dialog's answers.
enum class Answer { Recover, OpenAsSaved, Discard };

std::string TimeText(int64_t seconds) {
    const time_t when = static_cast<time_t>(seconds);
    tm local{};
    char text[32] = "";
    if (localtime_r(&when, &local) != nullptr) strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// Whether the drawing's file is no longer the one the drawing last matched.
const char* DiskText(const FoundFile& file) {
    const std::string path = file.DrawingPath();
    if (path.empty()) return "No File: The Drawing Was Never Saved";
    const platform::FileIdentity now = platform::IdentifyFile(path);
    if (!now.Known) return file.Contents.Session.Disk.Known ? "The File Is Gone From The Disk" : "No File Yet";
    if (platform::Unchanged(now, file.Contents.Session.Disk)) return "The File Is As It Was";
    return "The File On Disk Changed Since";
}

// The dialog's box and its entry rows (Recover, Open, Discard, ESC).
constexpr MenuBox kDialogBox{4, 7, 19, 72, 14, 4};
constexpr int kValueColumn = 20;
constexpr size_t kValueWidth = 72 - kValueColumn;

void DrawLine(int row, const char* label, const std::string& value, int attribute = Palette::Menu) {
    PutText(row, 10, Palette::MenuLabel, label);
    PutText(row, kValueColumn, attribute, value.c_str());
}

void DrawDialog(const FoundFile& file, bool unnamed) {
    const SessionRecord& session = file.Contents.Session;
    DrawFrame(kDialogBox.Top, kDialogBox.Left, kDialogBox.Bottom, kDialogBox.Right, 2, Palette::Menu, false);
    PutText(kDialogBox.Top, 29, Palette::Menu, "\xB5 Recover Unsaved Work \xC6");  // ╡ ... ╞
    PutText(6, 10, Palette::Menu, "An editor that ended without saving left this drawing:");
    DrawLine(8, "Drawing", unnamed ? std::string("(unnamed)") : DisplayName(file.DrawingPath(), kValueWidth));
    DrawLine(9, "Changed", TimeText(session.ChangedAt));
    DrawLine(10, "Pages", std::to_string(session.PageCount));
    DrawLine(11, "On Disk", DiskText(file));
    if (file.Contents.Damaged) PutText(12, kValueColumn, Palette::MenuLabel, "The Last Changes Could Not Be Read Back");
    PutText(14, 10, Palette::MenuLabel, "R - ");
    PutText(14, 15, Palette::Menu, "Recover The Drawing");
    PutText(15, 10, Palette::MenuLabel, "O - ");
    PutText(15, 15, Palette::Menu, unnamed ? "Start With A Blank Page" : "Open The File As Saved");
    PutText(16, 10, Palette::MenuLabel, "D - ");
    PutText(16, 15, Palette::Menu, "Discard The Recovery File");
    PutText(17, 10, Palette::MenuLabel, "ESC");
    PutText(17, 15, Palette::Menu, unnamed ? "Start With A Blank Page, Keep The Recovery File" : "Open As Saved, Keep The Recovery File");
}

// The key a click stands for: an entry's letter, ESC outside the box.
KeyCode ClickedKey() {
    const int entry = MenuEntryClicked(kDialogBox, LastMouse());
    if (entry == kClickOutside) return Key::Esc;
    static const KeyCode keys[] = {'r', 'o', 'd', Key::Esc};
    return entry >= 0 && entry < 4 ? keys[entry] : 0;
}

// Asks what to do with a recovery file; ESC keeps it (as Open does).
Answer AskAbout(const FoundFile& file, bool unnamed) {
    SaveScreen(*Editor.CurrentPage->Buffer);
    DrawDialog(file, unnamed);
    HideCursor();
    Answer answer = Answer::OpenAsSaved;
    for (bool done = false; !done;) {
        KeyCode key = ReadKey();
        if (key == Key::Mouse) key = IsMouse(key, MouseAction::Press) ? ClickedKey() : 0;
        if (key == 0 || key >= 256) continue;
        done = true;
        switch (key) {
            case 'R': case 'r': answer = Answer::Recover; break;
            case 'O': case 'o': case Key::Esc: answer = Answer::OpenAsSaved; break;
            case 'D': case 'd': answer = Answer::Discard; break;
            default: done = false; break;
        }
    }
    RestoreScreen(*Editor.CurrentPage->Buffer);
    RestoreCursorShape();
    return answer;
}

void Report(const char* first, const std::string& second) {
    ShowTwoLineMessage(Palette::Error, first, Palette::Key, DisplayName(second, 79).c_str(), true, true);
}

// Another editor has the drawing: the user goes on (true) or stops.
bool GoOnBesideOther(const FoundFile& other) {
    const std::string text = "Being Edited By Another Tessela (Process " +
                             std::to_string(other.Contents.Keeper.ProcessId) + "), Go On (Y/N)? ";
    const KeptState kept;
    UsePromptColors();
    const KeptPromptRows rows;
    ClearMessageRow(24);
    PutText(24, 0, Palette::Key, DisplayName(other.DrawingPath(), 79).c_str());
    std::string answer;
    AskYesNo(Palette::Error, text.c_str(), true, answer);
    return IsYes(answer);
}

// Recovers a file; true when the drawing is the file's.
bool Recover(const FoundFile& file) {
    if (!TakeLeftFile(file.Path, file.DrawingPath())) return false;  // another editor was quicker
    std::vector<uint8_t> bytes;  // read again, as it is now that it is ours
    const bool read = platform::ReadKeptFile(file.Path, kMaxRecoveryBytes, bytes) == platform::KeptRead::Done;
    const RecoveryContents contents = read ? ReadRecovery(bytes.data(), bytes.size()) : RecoveryContents{};
    const RestoreOutcome outcome = read ? RestoreRecovery(bytes.data(), contents) : RestoreOutcome{};
    if (!outcome.Restored) {
        StopKeeping();
        Report("The Recovery File Cannot Be Read; It Is Kept", file.Path);
        return false;
    }
    KeepRecoveredDrawing();
    DrawStatusLine();
    if (outcome.Damaged) ShowMessage(Palette::Error, "The Last Changes Could Not Be Read Back", true, true);
    return true;
}

void Discard(const FoundFile& file) {
    platform::KeptFile taken;
    if (taken.Take(file.Path) == 0) taken.Remove();
}

bool Newer(const FoundFile* a, const FoundFile* b) { return a->Contents.Session.ChangedAt > b->Contents.Session.ChangedAt; }

// The file `--recover NAME` means: a recovery file named by its path, or
// the newest one left for the drawing NAME.
const FoundFile* RequestedFile(const std::vector<FoundFile>& files, const std::string& full) {
    const FoundFile* best = nullptr;
    for (const FoundFile& file : files) {
        const bool named = FullPathOf(file.Path) == full;
        if (named) return &file;
        if (file.DrawingPath() == full && !file.InUse && file.Recoverable() && (best == nullptr || Newer(&file, best)))
            best = &file;
    }
    return best;
}

bool IsRecoveryFileName(const std::string& name) {
    const std::string ending = kRecoveryEnding;
    return name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

// Begins this editor's own file, under the drawing's name, or with the
// process id when that name is taken.
void BeginOwnFile(const std::string& directory, const std::string& full, const std::vector<FoundFile>& files) {
    const auto taken = [&](const std::string& name) {
        return std::any_of(files.begin(), files.end(), [&](const FoundFile& f) { return f.Name == name; }) ||
               platform::IdentifyFile(directory + "/" + name).Known;
    };
    int attempt = 0;
    while (attempt < 100 && taken(RecoveryNameFor(full, attempt, getpid()))) ++attempt;
    StartKeeping(directory + "/" + RecoveryNameFor(full, attempt, getpid()), full);
}

}  // namespace

bool OfferRecovery(const std::string& fileName) {
    const std::string directory = platform::StateDirectory();
    if (directory.empty() || platform::MakeStateDirectory(directory) != 0) {
        KeepNothing();
        return false;
    }
    const std::string request = RecoverRequest;
    RecoverRequest.clear();
    const std::string full = FullPathOf(request.empty() ? fileName : request);
    std::vector<FoundFile> files = ScanRecoveryFiles(directory);

    if (!request.empty()) {
        const FoundFile* file = RequestedFile(files, full);
        const bool recovered = file != nullptr && !file->InUse && Recover(*file);
        if (!recovered) BeginOwnFile(directory, IsRecoveryFileName(request) ? "" : full, files);
        return recovered || IsRecoveryFileName(request);
    }

    for (const FoundFile& file : files)
        if (file.InUse && !full.empty() && file.DrawingPath() == full) {
            if (!GoOnBesideOther(file)) platform::ExitProcess(1);
            break;
        }
    std::vector<const FoundFile*> offered;
    const std::string stem = RecoveryStemFor(full);
    for (const FoundFile& file : files) {
        if (file.InUse) continue;
        if (file.Unreadable()) {
            // Perhaps this drawing's: reported, and kept for the user to look at.
            if (file.Name.compare(0, stem.size(), stem) == 0) Report(("Recovery File: " + ProblemOf(file) + "; It Is Kept").c_str(), file.Path);
        } else if (!file.Recoverable()) {
            Discard(file);  // a header alone: its editor ended with nothing to recover
        } else if (file.DrawingPath() == full) {
            offered.push_back(&file);
        }
    }
    std::sort(offered.begin(), offered.end(), Newer);
    for (const FoundFile* file : offered) {
        const Answer answer = AskAbout(*file, full.empty());
        if (answer == Answer::Recover) {
            if (Recover(*file)) return true;
            continue;
        }
        if (answer == Answer::OpenAsSaved) break;
        Discard(*file);
    }
    files = ScanRecoveryFiles(directory);
    BeginOwnFile(directory, full, files);
    return false;
}

namespace {

// A name for the terminal: control bytes shown as \xNN.
std::string Quoted(const std::string& text) {
    std::string quoted;
    for (const unsigned char byte : text) {
        if (byte >= 0x20 && byte != 0x7F) {
            quoted += static_cast<char>(byte);
            continue;
        }
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", byte);
        quoted += escape;
    }
    return quoted;
}

}  // namespace

void ListRecoveryFiles() {
    const std::string directory = platform::StateDirectory();
    const std::vector<FoundFile> files = directory.empty() ? std::vector<FoundFile>{} : ScanRecoveryFiles(directory);
    std::string text;
    for (const FoundFile& file : files) {
        const SessionRecord& session = file.Contents.Session;
        std::string line = file.DrawingPath().empty() ? "(unnamed)" : Quoted(file.DrawingPath());
        if (file.Unreadable()) {
            line += "  cannot be read: " + ProblemOf(file);
        } else if (!file.Recoverable()) {
            line += "  nothing to recover";
        } else {
            line += "  " + TimeText(session.ChangedAt) + "  " + std::to_string(session.PageCount) +
                    (session.PageCount == 1 ? " page" : " pages");
            if (file.Contents.Damaged) line += "  the last changes cannot be read back";
        }
        if (file.InUse) line += "  in use by process " + std::to_string(file.Contents.Keeper.ProcessId);
        text += line + "\n    " + Quoted(file.Path) + "\n";
    }
    if (files.empty()) text = "No recovery files" + (directory.empty() ? std::string() : " in " + Quoted(directory)) + "\n";
    std::fputs(text.c_str(), stdout);
}

bool CanRecover(const std::string& name, std::string& reason) {
    const std::string directory = platform::StateDirectory();
    const std::vector<FoundFile> files = directory.empty() ? std::vector<FoundFile>{} : ScanRecoveryFiles(directory);
    const std::string full = FullPathOf(name);
    const FoundFile* file = RequestedFile(files, full);
    if (file == nullptr) {
        for (const FoundFile& other : files)
            if (other.DrawingPath() == full && other.InUse) {
                reason = Quoted(name) + " is being edited by another Tessela (process " +
                         std::to_string(other.Contents.Keeper.ProcessId) + ")";
                return false;
            }
        reason = "no recovery file for " + Quoted(name);
        return false;
    }
    if (file->InUse) {
        reason = Quoted(name) + " is in use by another Tessela (process " + std::to_string(file->Contents.Keeper.ProcessId) + ")";
        return false;
    }
    if (!file->Recoverable()) {
        reason = "the recovery file " + Quoted(file->Path) + " cannot be read: " + ProblemOf(*file);
        return false;
    }
    return true;
}

}  // namespace recovery
