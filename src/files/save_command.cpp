#include "files/save_command.h"

#include <cerrno>
#include <cstring>

#include "core/cursor.h"
#include "core/editor_state.h"
#include "core/read_key.h"
#include "files/screen_file.h"
#include "platform/files.h"
#include "screen/message_line.h"
#include "screen/video.h"

namespace {

// A failure of the save: the reason in light red over the key prompt, until
// a key; then the rows are put back.
void ShowSaveFailure(const char* reason) {
    ShowTwoLineMessage(12, reason, 15, "Press Any Key To Continue", true, false);
}

}  // namespace

void SaveCommand(int top, int left, int bottom, int right) {
    const int row = Editor.CursorRow;
    const int column = Editor.CursorColumn;
    SaveRectangle = ScreenRectangle{top, left, bottom, right};
    const int textColor = Editor.TextColor;
    const int clearColor = Editor.ClearColor;
    Editor.TextColor = 15;
    Editor.ClearColor = 15;
    SaveRect(23, 0, 24, 79, Editor.MessageRowsSave);
    ClearMessageRow(23);
    ClearMessageRow(24);
    PutText(23, 0, 14, "Please Enter File Name to Save");
    ClearMessageRow(24);

    char name[kNameTextSize] = {};
    std::strncpy(name, Editor.FileName, sizeof name - 1);
    KeyCode key = 0;
    if (name[0] != '\0') {
        // The proposed name stands until a key decides: Esc drops it, Enter
        // takes it, LF opens it for editing, a character starts a new name.
        PutText(24, 0, 15, name);
        for (;;) {
            key = ReadKey();
            if (key == Key::Esc) {
                name[0] = '\0';
                break;
            }
            if (key == Key::Enter || key == Key::CtrlEnter) break;
            if (key >= 32 && key <= 126) {
                name[0] = static_cast<char>(key);
                name[1] = '\0';
                break;
            }
        }
    }
    if (key != Key::Enter && key != Key::Esc) {
        ClearMessageRow(24);
        if (name[0] != '\0') PutText(24, 0, 15, name);
        SetCursor(24, 0);
        EditField(static_cast<int>(kNameTextSize) - 1, name);
    }
    RestoreRect(23, 0, 24, 79, Editor.MessageRowsSave);
    if (name[0] != '\0') SaveToFile(name);

    Editor.CursorColumn = column;
    Editor.TextColor = textColor;
    Editor.ClearColor = clearColor;
    Editor.CursorRow = row;
    SetCursor(row, column);
}

void SaveToFile(const char* name) {
    if (platform::FindNormalFile(name)) {
        char answer[2] = {};
        AskYesNo(12, "File Name Exists, OverWrite (Y/N)? ", true, answer);
        if (answer[0] != 'y' && answer[0] != 'Y') return;
    }
    platform::OutputFile file;
    if (platform::OpenOutputFile(name, file) != 0) {
        ShowSaveFailure("Unable To Open File");
        return;
    }
    const int error = WriteScreenFile(file);
    if (error == ENOMEM) ShowMessage(12, "Unable to Allocate File Buffer", true, true);
    else if (error != 0) ShowSaveFailure("Unable To Write File");
}
