#include "core/drawing_file.h"

#include "core/editor_state.h"
#include "platform/display.h"

DrawingFileState DrawingFile;
void (*ConfirmedExitHook)() = nullptr;

void MarkDrawingLoaded() {
    DrawingFile.Unsaved = false;
    DrawingFile.MatchedThisKey = true;
}

void MarkDrawingSaved() {
    DrawingFile.Unsaved = false;
    DrawingFile.MatchedThisKey = true;
}

std::string DrawingTitle() {
    std::string name = Editor.FileName;
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (name.empty()) name = "(unnamed)";
    return (DrawingFile.Unsaved ? "* " : "") + name + " - Tessela";
}

void ShowDrawingTitle() {
    const std::string title = DrawingTitle();
    if (title == DrawingFile.TitleShown) return;  // a new one only when it changes
    DrawingFile.TitleShown = title;
    platform::ShowWindowTitle(title);
}

void EndDrawingKey(bool changed) {
    if (changed && !DrawingFile.MatchedThisKey) DrawingFile.Unsaved = true;
    DrawingFile.MatchedThisKey = false;
}
