#include "pages/clear_screen.h"

#include <string>

#include "core/cursor.h"
#include "core/kept_state.h"
#include "pages/page_list.h"
#include "prompts/message_line.h"
#include "screen/palette.h"
#include "screen/video.h"

// The main loop then clears the display, saves it into the current page and
// draws the status line: whatever the answer, the current page is cleared.
void ClearScreenCommand() {
    if (Editor.PageCount == 1) {
        Editor.FileName[0] = '\0';  // the whole drawing goes: its name and SAUCE record with it
        Editor.FileSauce.clear();
        return;
    }
    const KeptState kept;
    std::string answer = "C";
    SaveScreen(*Editor.CurrentPage->Buffer);

    // The question row is bright white on black whatever the clear colour.
    Editor.ClearColor = Palette::Typed;
    ClearMessageRow(23);
    PutText(23, 0, Palette::Text, "Clear [");
    PutText(23, 7, Palette::Key, "A");
    PutText(23, 8, Palette::Text, "]ll Pages or [");
    PutText(23, 22, Palette::Key, "C");
    PutText(23, 23, Palette::Text, "]urrent Page Only:");
    Editor.CursorColumn = 42;
    SetCursor(23, 42);
    EditField(1, answer);  // ESC or an emptied field keeps "C"

    if (answer == "A" || answer == "a") {
        ResetPages();
        Editor.FileName[0] = '\0';
        Editor.FileSauce.clear();
    }
    RestoreScreen(*Editor.CurrentPage->Buffer);
}
