#include "core/drawing_file.h"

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

void EndDrawingKey(bool changed) {
    if (changed && !DrawingFile.MatchedThisKey) DrawingFile.Unsaved = true;
    DrawingFile.MatchedThisKey = false;
}
