#include "pages/drawing_copy.h"

#include <cstring>

#include "platform/display.h"
#include "platform/memory.h"

namespace {

constexpr size_t kDrawingBytes = kDrawingCells * sizeof(Cell);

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

PageCopy* NewPageCopy(ScreenImage* live, const Cell* cells) {
    PageCopy* copy = platform::Allocate<PageCopy>();
    if (copy == nullptr) return nullptr;
    copy->Live = live;
    std::memcpy(copy->Cells, cells, kDrawingBytes);
    return copy;
}

void ReleaseCopy(DrawingCopy& copy) {
    for (size_t i = 0; i < copy.Count; ++i) platform::Release(copy.Pages[i]);
    platform::Release(copy.Pages, copy.Count);
    copy.Pages = nullptr;
    copy.Count = 0;
    copy.FileName[0] = '\0';
    copy.Taken = false;
}

bool TakeCopy(DrawingCopy& copy) {
    ReleaseCopy(copy);
    const size_t count = LivePageCount();
    copy.Pages = platform::Allocate<PageCopy*>(count);
    if (copy.Pages == nullptr) return false;
    for (ScreenPage* page = &Editor.FirstPage; page != nullptr; page = page->Next) {
        PageCopy* pageCopy = NewPageCopy(page->Buffer, LiveCells(page->Buffer));
        if (pageCopy == nullptr) {
            ReleaseCopy(copy);
            return false;
        }
        copy.Pages[copy.Count++] = pageCopy;
    }
    std::memcpy(copy.FileName, Editor.FileName, sizeof copy.FileName);
    copy.Taken = true;
    platform::WrittenDisplayRows = 0;  // the copy is the display as it is now
    return true;
}

bool CopyMatchesDrawing(const DrawingCopy& copy) {
    if (!copy.Taken || copy.Count != LivePageCount()) return false;
    if (std::strcmp(copy.FileName, Editor.FileName) != 0) return false;
    size_t i = 0;
    for (const ScreenPage* page = &Editor.FirstPage; page != nullptr; page = page->Next, ++i)
        if (copy.Pages[i]->Live != page->Buffer ||
            std::memcmp(copy.Pages[i]->Cells, LiveCells(page->Buffer), kDrawingBytes) != 0)
            return false;
    return true;
}
