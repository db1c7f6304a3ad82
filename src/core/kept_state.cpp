#include "core/kept_state.h"

#include <exception>

#include "core/cursor.h"
#include "core/editor_state.h"
#include "screen/palette.h"
#include "screen/video.h"

KeptState::KeptState()
    : CursorRow(Editor.CursorRow),
      CursorColumn(Editor.CursorColumn),
      CursorStartLine(Editor.CursorStartLine),
      CursorEndLine(Editor.CursorEndLine),
      TextColor(Editor.TextColor),
      ClearColor(Editor.ClearColor),
      exceptionsAtStart_(std::uncaught_exceptions()) {}

KeptState::~KeptState() {
    if (std::uncaught_exceptions() > exceptionsAtStart_) return;
    Editor.CursorRow = CursorRow;
    Editor.CursorColumn = CursorColumn;
    Editor.CursorStartLine = CursorStartLine;
    Editor.CursorEndLine = CursorEndLine;
    Editor.TextColor = TextColor;
    Editor.ClearColor = ClearColor;
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    RestoreCursorShape();
}

void UsePromptColors() {
    Editor.TextColor = Palette::Typed;
    Editor.ClearColor = Palette::Typed;
}
