// ALT-T: one command line, run while the editor waits. Its output lands on
// the display; when the user asked for the screen to be kept, the drawing
// comes back afterwards, otherwise the output stays in it.
#include <string>

#include "core/editor_state.h"
#include "core/kept_state.h"
#include "dos/dos_commands.h"
#include "platform/child_process.h"
#include "prompts/message_line.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

constexpr int kCommandLineLength = 79;  // the field from column 0 keeps the cursor on row 24

}  // namespace

void RunDosCommand() {
    KeptState kept;
    UsePromptColors();
    ClearMessageRow(24);
    PutText(24, 0, Palette::Text, "Save and Restore Current Screen (Y or N) ");
    Editor.CursorColumn = 41;
    SetCursor(24, 41);
    std::string answer = "Y";  // Enter or Esc keep it
    EditField(1, answer);
    const bool restore = answer != "n" && answer != "N";
    // The copy holds the drawing with the question on row 24; the main loop
    // draws the status line again afterwards.
    if (restore) SaveScreen(*Editor.CurrentPage->Buffer);

    ClearMessageRow(23);
    ClearMessageRow(24);
    PutText(23, 0, Palette::Text, "Enter DOS Command Below");
    std::string commandLine;
    SetCursor(24, 0);
    EditField(kCommandLineLength, commandLine);
    if (!commandLine.empty()) {
        // The output starts at the beginning of row 24, on a row of its own:
        // the line typed there goes, as a terminal's prompt line would scroll
        // away.
        ClearMessageRow(24);
        platform::RunCommandLine(commandLine.c_str());
    }

    if (restore) {
        RestoreScreen(*Editor.CurrentPage->Buffer);
    } else {
        // The output stays in the drawing; typing goes on from its top.
        kept.CursorRow = 0;
        kept.CursorColumn = 0;
    }
}
