#include "files/save_command.h"

#include <cerrno>
#include <cstring>

#include "core/cursor.h"
#include "core/drawing_file.h"
#include "core/editor_state.h"
#include "core/kept_state.h"
#include "core/read_key.h"
#include "files/ansi_file.h"
#include "files/drawing_format.h"
#include "files/file_picker.h"
#include "files/screen_file.h"
#include "platform/files.h"
#include "prompts/message_line.h"
#include "prompts/prompt_rows.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

// A failure of the save: the reason in light red over the key prompt, until
// a key; then the rows are put back.
void ShowSaveFailure(const char* reason) {
    ShowTwoLineMessage(Palette::Error, reason, Palette::Key, "Press Any Key To Continue", true, false);
}

// The keys that open the proposed name for editing and act on it there, as
// LF opens it: Backspace takes its last character.
bool EditsProposedName(KeyCode key) {
    return key == Key::CtrlEnter || key == Key::Backspace || key == Key::Left || key == Key::Right ||
           key == Key::Home || key == Key::End;
}

// Where the ANSI target stands on row 23, right of the prompt.
constexpr int kAnsiTargetColumn = 52;

// Shows on row 23 what ANSI art is saved for, over the label shown before
// (the editing cursor and the field are left as they are).
void ShowAnsiTarget() {
    std::string label = AnsiTargetLabel(AnsiSaveTarget);
    label.resize(80 - kAnsiTargetColumn, ' ');
    PutText(23, kAnsiTargetColumn, Palette::Text, label.c_str());
}

// F2 at the save prompt: the next ANSI target, shown (only ANSI art takes it).
void TakeAnsiKey(KeyCode key) {
    if (key != Key::F2) return;
    AnsiSaveTarget = NextAnsiTarget(AnsiSaveTarget);
    ShowAnsiTarget();
}

// The name on row 24: the proposed one (the file last loaded) stands until a
// key decides; Esc there or in the field gives up (an empty name). A typed
// name loses its trailing blanks. F2, in either, changes the ANSI target.
std::string AskSaveName() {
    std::string name = Editor.FileName;
    KeyCode firstKey = 0;  // the key that opened the field, to act on there
    // A drawing loaded from ANSI art shows what it goes back as.
    if (!name.empty() && EditorFormatOf(name, {}) == Format::Ansi) ShowAnsiTarget();
    if (!name.empty()) {
        PutText(24, 0, Palette::Typed, DisplayName(name, 79).c_str());
        const TextEntryKeys typing;  // a character starts a new name
        for (;;) {
            const KeyCode key = ReadKey();
            if (key == Key::Esc) return "";
            if (key == Key::Enter) return name;
            TakeAnsiKey(key);
            if (IsFieldCharacter(key)) name.clear();  // a character starts a new name
            if (IsFieldCharacter(key) || EditsProposedName(key)) {
                firstKey = key == Key::CtrlEnter ? 0 : key;
                break;
            }
        }
        ClearMessageRow(24);
    }
    SetCursor(24, 0);
    if (!EditLongField(kLongestNameLength, name, firstKey, TakeAnsiKey)) return "";
    return WithoutTrailingBlanks(name);
}

// The drawing's own file: the name it was loaded from, or the very file
// that load or the last save of it left.
bool IsDrawingsFile(const std::string& name, const platform::FileIdentity& now) {
    return name == Editor.FileName || platform::SameFile(now, Editor.FileOnDisk);
}

// Another program (another editor) wrote the drawing's file, or put
// another in its place, since it was loaded or saved here.
bool ChangedOnDisk(const std::string& name, const platform::FileIdentity& now) {
    return Editor.FileOnDisk.Known && now.Known && IsDrawingsFile(name, now) &&
           !platform::Unchanged(now, Editor.FileOnDisk);
}

}  // namespace

void SaveCommand(int top, int left, int bottom, int right) {
    const KeptState kept;
    UsePromptColors();
    std::string name;
    {
        const KeptPromptRows rows;
        ClearMessageRow(23);
        ClearMessageRow(24);
        PutText(23, 0, Palette::Text, "Please Enter File Name to Save");
        ClearMessageRow(24);
        name = AskSaveName();
    }
    if (!name.empty()) SaveToFile(name.c_str(), ScreenRectangle{top, left, bottom, right});
}

void SaveToFile(const char* name, const ScreenRectangle& area) {
    const platform::FileIdentity now = platform::IdentifyFile(name);
    if (ChangedOnDisk(name, now)) {
        std::string answer;
        AskYesNo(Palette::Error, "File Changed On Disk Since It Was Loaded, OverWrite (Y/N)? ", true, answer);
        if (!IsYes(answer)) return;
    }
    if (platform::FindNormalFile(name)) {
        std::string answer;
        AskYesNo(Palette::Error, "File Name Exists, OverWrite (Y/N)? ", true, answer);
        if (!IsYes(answer)) return;
    }
    platform::OutputFile file;
    if (platform::OpenOutputFile(name, file) != 0) {
        ShowSaveFailure("Unable To Open File");
        return;
    }
    const int error = WriteDrawingFile(file, name, area);
    if (error == 0 && IsDrawingsFile(name, now)) Editor.FileOnDisk = file.Written();
    // The whole drawing in its own file (or, for a drawing that has none,
    // in any): nothing is unsaved any more.
    if (error == 0 && IsWholeDrawing(area) && (Editor.FileName[0] == '\0' || IsDrawingsFile(name, now)))
        MarkDrawingSaved();
    if (error == ENOMEM) ShowMessage(12, "Unable to Allocate File Buffer", true, true);
    else if (error != 0) ShowSaveFailure("Unable To Write File");
}
