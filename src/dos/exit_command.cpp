// ALT-X: leaves the program after a yes, from the start-up directory, with a
// cleared grey screen and the normal cursor.
#include <string>

#include "core/cursor.h"
#include "core/drawing_file.h"
#include "core/editor_state.h"
#include "core/kept_state.h"
#include "dos/dos_commands.h"
#include "platform/process.h"
#include "prompts/message_line.h"
#include "prompts/prompt_rows.h"
#include "screen/palette.h"
#include "screen/video.h"

void ExitCommand() {
    // A yes ends the program: nothing is put back then.
    const KeptState kept;
    UsePromptColors();
    // Unsaved work is said on the row above the question.
    Cell rowAbove[kScreenColumns];
    const bool unsaved = DrawingFile.Unsaved;
    if (unsaved) {
        SaveRect(22, 0, 22, 79, rowAbove);
        ClearMessageRow(22);
        PutText(22, 0, Palette::Error, kUnsavedChangesText);
    }
    // The question is asked as AskYesNo asks, but without its beep.
    std::string answer;
    {
        const KeptPromptRows row23(23);
        ClearMessageRow(23);
        PutText(23, 0, Palette::Question, "Exit Tessela (Y or N)? ");
        Editor.CursorColumn = 23;
        SetCursor(23, 23);
        EditField(1, answer);
    }
    if (unsaved) RestoreRect(22, 0, 22, 79, rowAbove);

    if (IsYes(answer)) {
        if (ConfirmedExitHook != nullptr) ConfirmedExitHook();
        Editor.CursorRow = 0;
        Editor.CursorColumn = 0;
        SetCursorShape(6, 7);
        Editor.ClearColor = Palette::Plain;
        ClearScreen();
        // The working directory belongs to this process alone, so the shell
        // that started the editor is where it was in any case; the editor
        // still leaves from where it started.
        platform::ChangeDirectory(StartDirectory);
        platform::ExitProcess(0);
    }
}
