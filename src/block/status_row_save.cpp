#include "block/status_row_save.h"

#include "core/status_line.h"
#include "platform/memory.h"
#include "screen/video.h"

Cell* KeepStatusRow() {
    Cell* kept = platform::Allocate<Cell>(kScreenColumns);
    if (kept != nullptr) SaveRect(24, 0, 24, 79, kept);
    return kept;
}

void PutBackStatusRow(Cell*& kept) {
    if (kept == nullptr) {
        DrawStatusLine();
        return;
    }
    RestoreRect(24, 0, 24, 79, kept);
    ReleaseStatusRow(kept);
}

void ReleaseStatusRow(Cell*& kept) {
    platform::Release(kept, kScreenColumns);
    kept = nullptr;
}
