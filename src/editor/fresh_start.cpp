#include "editor/fresh_start.h"

#include "block/block_command.h"
#include "core/draw_modes.h"
#include "core/drawing_file.h"
#include "core/editor_state.h"
#include "files/ansi_file.h"
#include "pages/history.h"
#include "pages/page_list.h"
#include "platform/memory.h"
#include "recovery/recovery_keeper.h"

void ResetEditorState() {
    recovery::StopKeeping();  // the run before leaves its recovery file, as a killed editor does
    DrawingFile = DrawingFileState{};
    ClearHistory();  // its copy refers to the pages released here
    if (Editor.FirstPage.Buffer != nullptr) {
        if (Editor.CurrentPage == nullptr) Editor.CurrentPage = &Editor.FirstPage;
        ResetPages();
        platform::Release(Editor.FirstPage.Buffer);
    }
    ResetBlockCommands();
    Editor = EditorState{};
    Tools = DrawModes{};  // pixels, pen and mirror off
    AnsiSaveTarget = AnsiTarget{};  // as a new process has it
    Editor.CurrentPage = &Editor.FirstPage;
}
