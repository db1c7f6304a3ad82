#include "core/drawing_file.h"

#include "core/editor_state.h"

DrawingFileState DrawingFile;
void (*ConfirmedExitHook)() = nullptr;

void MarkDrawingLoaded(const std::string& name) {
    DrawingFile.Unsaved = false;
    DrawingFile.MatchedThisKey = true;
    DrawingFile.Disk = platform::IdentifyFile(name);
}

void MarkDrawingSaved(const std::string& name) {
    // Saved elsewhere, a drawing that has a file of its own still differs
    // from it; one that has none is saved wherever it went.
    const bool itsFile = Editor.FileName[0] == '\0' || name == Editor.FileName ||
                         platform::IdentifyFile(name) == platform::IdentifyFile(Editor.FileName);
    if (!itsFile) return;
    DrawingFile.Unsaved = false;
    DrawingFile.MatchedThisKey = true;
    DrawingFile.Disk = platform::IdentifyFile(Editor.FileName[0] != '\0' ? Editor.FileName : name);
}

void EndDrawingKey(bool changed) {
    if (changed && !DrawingFile.MatchedThisKey) DrawingFile.Unsaved = true;
    DrawingFile.MatchedThisKey = false;
}
