#include "dos/kept_state.h"

#include "core/cursor.h"
#include "core/editor_state.h"

KeptState KeepStateForCommand() {
    const KeptState kept{Editor.CursorRow, Editor.CursorColumn, Editor.TextColor, Editor.ClearColor};
    Editor.TextColor = 15;
    Editor.ClearColor = 15;
    return kept;
}

