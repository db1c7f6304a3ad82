#include "block/status_row_save.h"

#include "core/status_line.h"
#include "screen/video.h"

platform::WorkBuffer<Cell> KeepStatusRow() {
    platform::WorkBuffer<Cell> kept(kScreenColumns);
    if (!kept.Empty()) SaveRect(24, 0, 24, 79, kept.Items());
    return kept;
}

void PutBackStatusRow(const platform::WorkBuffer<Cell>& kept) {
    if (kept.Empty()) DrawStatusLine();
    else RestoreRect(24, 0, 24, 79, kept.Items());
}
