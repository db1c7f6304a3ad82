#include "dos/kept_state.h"

#include "core/cursor.h"
#include "core/editor_state.h"
#include "screen/palette.h"

KeptState KeepStateForCommand() {
    const KeptState kept{Editor.CursorRow, Editor.CursorColumn, Editor.TextColor, Editor.ClearColor};
    Editor.TextColor = Palette::Typed;
    Editor.ClearColor = Palette::Typed;
    return kept;
}

