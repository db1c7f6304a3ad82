#include "files/file_command.h"

#include <cstring>

#include "core/cursor.h"
#include "core/drawing_file.h"
#include "core/editor_state.h"
#include "core/kept_state.h"
#include "files/drawing_format.h"
#include "files/file_picker.h"
#include "files/screen_file.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "prompts/message_line.h"
#include "prompts/prompt_rows.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

// Like the yes/no question, but the answer field stands one column further
// right, after a blank.
bool ConfirmDelete() {
    std::string answer;
    {
        const KeptPromptRows row23(23);
        ClearMessageRow(23);
        PutText(23, 0, Palette::Error, "Are You Sure (Y or N) ");
        Beep();
        Editor.CursorColumn = 23;
        SetCursor(23, 23);
        EditField(1, answer);
    }
    return IsYes(answer);
}

// The file's text while the reader runs; released when the load ends.
struct FileText {
    uint8_t* Bytes = nullptr;
    size_t Size = 0;
    ~FileText() { platform::FreeBuffer(Bytes); }
};

void LoadFile(const std::string& name, std::optional<Format> readAs) {
    FileText text;
    platform::FileIdentity identity;
    switch (platform::ReadWholeFile(name, kMaxScreenFileBytes, text.Bytes, text.Size, &identity)) {
        case platform::ReadOutcome::OpenFailed:
        case platform::ReadOutcome::ReadFailed:
            // A file that cannot be read whole is not loaded at all.
            ShowTwoLineMessage(Palette::Error, "Unable To Open File", Palette::Key, "Press Any Key to Continue", true, true);
            return;
        case platform::ReadOutcome::TooLarge:
            ShowMessage(Palette::Error, kTooLargeMessage, true, true);
            return;
        case platform::ReadOutcome::NoBuffer:
            ShowMessage(Palette::Error, "Unable to Allocate File Buffer", true, true);
            return;
        case platform::ReadOutcome::Done: break;
    }
    const Format format = EditorFormatOf(name, {text.Bytes, text.Size}, readAs);
    LoadOutcome outcome;
    {
        LoadProgress progress(text.Bytes, text.Size);
        outcome = ReadDrawingText(format, text.Bytes, text.Size, &progress);
    }
    if (outcome == LoadOutcome::NotLoaded) return;  // the drawing, its name and its file as they were
    // The save proposes this name. One the field could not hold would save
    // under another name, and a drawing that holds only part of the file
    // would cut the file short: no name is proposed then.
    const bool whole = HoldsWholeFile(outcome);
    if (whole && name.size() < sizeof Editor.FileName) std::memcpy(Editor.FileName, name.c_str(), name.size() + 1);
    else Editor.FileName[0] = '\0';
    // Kept to tell, at the next save, whether another program changed it.
    Editor.FileOnDisk = Editor.FileName[0] != '\0' ? identity : platform::FileIdentity{};
    // Only a drawing that holds the whole file, under its name, is its file.
    if (Editor.FileName[0] != '\0') MarkDrawingLoaded();
}

}  // namespace

void FileCommand(bool deleteMode, const std::string& startName) {
    const KeptState kept;
    const bool fromCommandLine = !startName.empty();
    // Unsaved work is said before the picker opens (a load can be undone).
    if (!deleteMode && !fromCommandLine && DrawingFile.Unsaved)
        ShowMessage(Palette::Error, kUnsavedChangesText, true, false);
    HideCursor();
    Editor.TextColor = Palette::Typed;  // what is typed into the fields shows bright white
    std::optional<Format> readAs;  // F2 in the picker: the format to read the file in
    const std::string name = fromCommandLine ? startName : PickFile(deleteMode ? nullptr : &readAs);
    if (!name.empty()) LoadOrDeleteFile(name, deleteMode, fromCommandLine, readAs);
}

void LoadOrDeleteFile(std::string name, bool deleteMode, bool fromCommandLine, std::optional<Format> readAs) {
    const std::string asGiven = name;
    bool found = platform::FindNormalFile(name);
    // A name from the command line may carry a stray final full stop and g
    // (SCREENG. for SCREEN); it gets one more look without them.
    if (!found && fromCommandLine) {
        if (!name.empty() && name.back() == '.') name.pop_back();
        if (!name.empty() && (name.back() == 'g' || name.back() == 'G')) {
            name.pop_back();
            found = platform::FindNormalFile(name);
        }
    }
    if (!found && fromCommandLine && !deleteMode && platform::NameIsFree(asGiven) &&
        asGiven.size() < sizeof Editor.FileName) {
        // A file named at start that is not there yet is a new drawing under
        // that name: the first save proposes it, as any editor would.
        ShowMessage(Palette::Text, "New File", true, false);
        std::memcpy(Editor.FileName, asGiven.c_str(), asGiven.size() + 1);
        Editor.FileOnDisk = platform::FileIdentity{};
        return;
    }
    if (!found) {
        ShowMessage(Palette::Error, "File Not Found", true, true);
        return;
    }
    if (deleteMode) {
        // A file the user may not write is not deleted; the user is told.
        if (ConfirmDelete() && platform::DeleteFile(name) != 0) ShowMessage(12, "Unable To Delete File", true, true);
        return;
    }
    LoadFile(name, readAs);
}
