// ALT-Z: the user's shell on the terminal, until the user leaves it; then the
// drawing comes back as it was.
#include <cstdio>

#include "core/cursor.h"
#include "core/editor_state.h"
#include "core/kept_state.h"
#include "dos/dos_commands.h"
#include "platform/child_process.h"
#include "platform/display.h"
#include "platform/process.h"
#include "screen/video.h"

namespace {

// The shell on the terminal's own screen; the drawing, the cursor and the
// colours are back when it returns.
void RunShellOverTheDrawing() {
    const KeptState kept;
    UsePromptColors();
    SaveScreen(*Editor.CurrentPage->Buffer);
    ClearScreen();
    // The terminal goes back to its own modes and main screen, cleared, with
    // the line that says how to come back at its top.
    platform::SuspendDisplay();
    platform::ClearTerminalScreen();
    char message[64];
    std::snprintf(message, sizeof message, "Type \"exit\" to Return to Tessela %s\n", VersionText);
    platform::WriteStandardOutput(message);
    platform::RunShell();
    RestoreScreen(*Editor.CurrentPage->Buffer);
}

}  // namespace

void ShellCommand() {
    RunShellOverTheDrawing();
    // Taken back with the drawing and the cursor already in place: one
    // repaint, no flash of the cleared screen.
    platform::ResumeDisplay();
}
