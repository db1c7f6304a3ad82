#include "pages/drawing_copy.h"

#include <cstring>

#include "platform/display.h"
#include "platform/memory.h"

namespace {

constexpr size_t kDrawingBytes = kDrawingCells * sizeof(Cell);

PageCopy* NewPageCopy(ScreenImage* live, size_t index) {
    PageCopy* copy = platform::Allocate<PageCopy>();
    if (copy == nullptr) return nullptr;
    copy->Live = live;
    copy->Index = index;
    std::memcpy(copy->Cells, LiveCells(live), kDrawingBytes);
    return copy;
}

}  // namespace

const Cell* LiveCells(const ScreenImage* image) {
    if (image == Editor.CurrentPage->Buffer) return &platform::DisplayMemory.Cells[0][0];
    return &image->Cells[0][0];
}

size_t LivePageCount() {
    size_t count = 0;
    for (const ScreenPage* page = &Editor.FirstPage; page != nullptr; page = page->Next) ++count;
    return count;
}

void ForgetTouched(DrawingCopy& copy) {
    for (size_t i = 0; i < copy.TouchedCount; ++i) platform::Release(copy.Touched[i]);
    copy.TouchedCount = 0;
    copy.OrderChanged = false;
    copy.Lost = false;
}

void ReleaseCopy(DrawingCopy& copy) {
    ForgetTouched(copy);
    platform::Release(copy.Touched, copy.TouchedRoom);
    copy.Touched = nullptr;
    copy.TouchedRoom = 0;
    platform::Release(copy.Shown);
    copy.Shown = nullptr;
    platform::Release(copy.Order, copy.Count);
    copy.Order = nullptr;
    copy.Count = 0;
    copy.FileName[0] = '\0';
    copy.Taken = false;
}

bool TakeShown(DrawingCopy& copy) {
    platform::Release(copy.Shown);
    copy.Shown = NewPageCopy(Editor.CurrentPage->Buffer, static_cast<size_t>(Editor.PageNumber - 1));
    return copy.Shown != nullptr;
}

bool TakeCopy(DrawingCopy& copy) {
    ReleaseCopy(copy);
    const size_t count = LivePageCount();
    copy.Order = platform::Allocate<ScreenImage*>(count);
    if (copy.Order == nullptr) return false;
    for (ScreenPage* page = &Editor.FirstPage; page != nullptr; page = page->Next) copy.Order[copy.Count++] = page->Buffer;
    if (!TakeShown(copy)) {
        ReleaseCopy(copy);
        return false;
    }
    std::memcpy(copy.FileName, Editor.FileName, sizeof copy.FileName);
    copy.Taken = true;
    platform::WrittenDisplayRows = 0;  // the copy is the display as it is now
    return true;
}

PageCopy* CopyOf(const DrawingCopy& copy, const ScreenImage* image) {
    if (copy.Shown != nullptr && copy.Shown->Live == image) return copy.Shown;
    for (size_t i = 0; i < copy.TouchedCount; ++i)
        if (copy.Touched[i]->Live == image) return copy.Touched[i];
    return nullptr;
}

bool CopyBeforeChange(DrawingCopy& copy, ScreenImage* image, size_t index) {
    if (!copy.Taken || copy.Lost || CopyOf(copy, image) != nullptr) return true;
    if (copy.TouchedCount == copy.TouchedRoom) {
        const size_t room = copy.TouchedRoom == 0 ? 4 : copy.TouchedRoom * 2;
        PageCopy** grown = platform::Allocate<PageCopy*>(room);
        if (grown == nullptr) return copy.Lost = true, false;
        if (copy.TouchedCount > 0) std::memcpy(grown, copy.Touched, copy.TouchedCount * sizeof(PageCopy*));
        platform::Release(copy.Touched, copy.TouchedRoom);
        copy.Touched = grown;
        copy.TouchedRoom = room;
    }
    PageCopy* page = NewPageCopy(image, index);
    if (page == nullptr) return copy.Lost = true, false;
    copy.Touched[copy.TouchedCount++] = page;
    return true;
}

bool CopyMatchesDrawing(const DrawingCopy& copy) {
    if (!copy.Taken || copy.Count != LivePageCount() || copy.Shown == nullptr) return false;
    if (std::strcmp(copy.FileName, Editor.FileName) != 0) return false;
    size_t i = 0;
    for (const ScreenPage* page = &Editor.FirstPage; page != nullptr; page = page->Next, ++i)
        if (copy.Order[i] != page->Buffer) return false;
    return copy.Shown->Live == Editor.CurrentPage->Buffer &&
           copy.Shown->Index == static_cast<size_t>(Editor.PageNumber - 1) &&
           std::memcmp(copy.Shown->Cells, LiveCells(copy.Shown->Live), kDrawingBytes) == 0;
}
