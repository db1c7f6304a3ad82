// Closing a step: what the command changed, compared with the copy, becomes
// one record, and the copy is brought up to date.
#include <algorithm>
#include <bit>
#include <cstring>

#include "pages/history.h"
#include "pages/history_state.h"
#include "platform/display.h"
#include "platform/memory.h"

namespace {

constexpr size_t kDrawingBytes = kDrawingCells * sizeof(Cell);
constexpr long kNewPage = -1;  // a page after the command that the copy does not have

bool SameCells(const Cell* a, const Cell* b) { return std::memcmp(a, b, kDrawingBytes) == 0; }

bool SameName() { return std::strcmp(History.Copy.FileName, Editor.FileName) == 0; }

void WriteName(StepWriter& writer, const char* name) {
    const size_t length = std::strlen(name);
    writer.Number(length);
    writer.Bytes(name, length);
}

// The page list after the command, page by page: its image, and the index
// of its copy (kNewPage for a page the copy does not have).
struct PagesAfter {
    ScreenImage** Images = nullptr;
    long* Source = nullptr;
    bool* Kept = nullptr;  // per page of the copy: the page is still in the list
    size_t Count = 0;

    ~PagesAfter() {
        platform::Release(Images);
        platform::Release(Source);
        platform::Release(Kept);
    }
};

// A copy's image and its index, sorted by image, to find the copy of an
// image among many pages.
struct CopyIndex {
    const ScreenImage* Image;
    size_t Index;
};

// Finds each page's copy; false without memory for the search.
bool MatchPages(PagesAfter& after) {
    const DrawingCopy& copy = History.Copy;
    bool inPlace = after.Count == copy.Count;
    for (size_t k = 0; inPlace && k < after.Count; ++k) inPlace = after.Images[k] == copy.Pages[k]->Live;
    if (inPlace) {
        for (size_t k = 0; k < after.Count; ++k) after.Source[k] = static_cast<long>(k);
    } else {
        CopyIndex* index = platform::Allocate<CopyIndex>(copy.Count);
        if (index == nullptr) return false;
        for (size_t j = 0; j < copy.Count; ++j) index[j] = CopyIndex{copy.Pages[j]->Live, j};
        auto byImage = [](const CopyIndex& a, const CopyIndex& b) { return std::less<const ScreenImage*>()(a.Image, b.Image); };
        std::sort(index, index + copy.Count, byImage);
        for (size_t k = 0; k < after.Count; ++k) {
            const CopyIndex key{after.Images[k], 0};
            const CopyIndex* found = std::lower_bound(index, index + copy.Count, key, byImage);
            after.Source[k] = found != index + copy.Count && found->Image == key.Image ? static_cast<long>(found->Index) : kNewPage;
        }
        platform::Release(index, copy.Count);
    }
    for (size_t k = 0; k < after.Count; ++k)
        if (after.Source[k] != kNewPage) after.Kept[after.Source[k]] = true;
    return true;
}

bool ReadPagesAfter(PagesAfter& after) {
    const size_t count = LivePageCount();
    after.Images = platform::Allocate<ScreenImage*>(count);
    after.Source = platform::Allocate<long>(count);
    after.Kept = platform::Allocate<bool>(History.Copy.Count);
    if (after.Images == nullptr || after.Source == nullptr || after.Kept == nullptr) return false;
    after.Count = count;
    size_t k = 0;
    for (ScreenPage* page = &Editor.FirstPage; page != nullptr; page = page->Next) after.Images[k++] = page->Buffer;
    return MatchPages(after);
}

bool SameOrder(const PagesAfter& after) {
    if (after.Count != History.Copy.Count) return false;
    for (size_t k = 0; k < after.Count; ++k)
        if (after.Source[k] != static_cast<long>(k)) return false;
    return true;
}

// Runs of pages after: a length, then 0 for new pages or 1 + the index
// before of the first of consecutive kept pages.
void WriteOrder(StepWriter& writer, const PagesAfter& after) {
    size_t k = 0;
    while (k < after.Count) {
        size_t end = k + 1;
        if (after.Source[k] == kNewPage) {
            while (end < after.Count && after.Source[end] == kNewPage) ++end;
            writer.Number(end - k);
            writer.Number(0);
        } else {
            while (end < after.Count && after.Source[end] == after.Source[end - 1] + 1) ++end;
            writer.Number(end - k);
            writer.Number(static_cast<size_t>(after.Source[k]) + 1);
        }
        k = end;
    }
}

size_t ChangedPages(const PagesAfter& after) {
    size_t changed = 0;
    for (size_t k = 0; k < after.Count; ++k)
        if (after.Source[k] != kNewPage &&
            !SameCells(History.Copy.Pages[after.Source[k]]->Cells, LiveCells(after.Images[k])))
            ++changed;
    return changed;
}

void WriteRecord(const PagesAfter& after, bool pagesChanged, size_t changed) {
    StepWriter& writer = History.Writer;
    const DrawingCopy& copy = History.Copy;
    const bool nameChanged = !SameName();
    writer.Number((nameChanged ? kNameChanged : 0) | (pagesChanged ? kPagesChanged : 0));
    WritePlace(writer, History.Step.Before);
    WritePlace(writer, PlaceNow());
    if (pagesChanged) {
        writer.Number(copy.Count);
        writer.Number(after.Count);
        WriteOrder(writer, after);
        for (size_t j = 0; j < copy.Count; ++j)
            if (!after.Kept[j]) writer.Cells(copy.Pages[j]->Cells, kDrawingCells);
        for (size_t k = 0; k < after.Count; ++k)
            if (after.Source[k] == kNewPage) writer.Cells(LiveCells(after.Images[k]), kDrawingCells);
    }
    if (nameChanged) {
        WriteName(writer, copy.FileName);
        WriteName(writer, Editor.FileName);
    }
    writer.Number(changed);
    for (size_t k = 0; k < after.Count; ++k) {
        if (after.Source[k] == kNewPage) continue;
        const Cell* before = copy.Pages[after.Source[k]]->Cells;
        const Cell* now = LiveCells(after.Images[k]);
        if (SameCells(before, now)) continue;
        writer.Number(k);
        writer.Difference(before, now, kDrawingCells);
    }
}

// The copy made the drawing after the command: new pages copied, pages
// gone released, changed cells taken over. False, with the copy as it was,
// without memory for it.
bool UpdateCopy(const PagesAfter& after) {
    DrawingCopy& copy = History.Copy;
    PageCopy** pages = platform::Allocate<PageCopy*>(after.Count);
    if (pages == nullptr) return false;
    for (size_t k = 0; k < after.Count; ++k) {
        if (after.Source[k] != kNewPage) {
            pages[k] = copy.Pages[after.Source[k]];
            continue;
        }
        pages[k] = NewPageCopy(after.Images[k], LiveCells(after.Images[k]));
        if (pages[k] == nullptr) {
            for (size_t n = 0; n < k; ++n)
                if (after.Source[n] == kNewPage) platform::Release(pages[n]);
            platform::Release(pages, after.Count);
            return false;
        }
    }
    for (size_t j = 0; j < copy.Count; ++j)
        if (!after.Kept[j]) platform::Release(copy.Pages[j]);
    for (size_t k = 0; k < after.Count; ++k)
        if (after.Source[k] != kNewPage) std::memcpy(pages[k]->Cells, LiveCells(after.Images[k]), kDrawingBytes);
    platform::Release(copy.Pages, copy.Count);
    copy.Pages = pages;
    copy.Count = after.Count;
    std::memcpy(copy.FileName, Editor.FileName, sizeof copy.FileName);
    return true;
}

// After a key that changes the page shown only: that page compared alone.
bool ShownPageOnly() {
    const DrawingCopy& copy = History.Copy;
    const size_t shown = static_cast<size_t>(Editor.PageNumber - 1);
    return History.Step.Scope == StepScope::ShownPage && static_cast<size_t>(Editor.PageCount) == copy.Count &&
           shown < copy.Count && copy.Pages[shown]->Live == Editor.CurrentPage->Buffer &&
           History.Step.Before.Page == shown && SameName();
}

// Only the rows of the display written since the copy was last brought up
// to date can differ from it; of those, the first and the last that do
// bound what is compared, recorded and copied.
void EndShownPageStep() {
    PageCopy* page = History.Copy.Pages[Editor.PageNumber - 1];
    const uint32_t written = platform::WrittenDisplayRows & ((1u << (kLastDrawingRow + 1)) - 1);
    if (written == 0) return;
    const auto rowDiffers = [&](int row) {
        return std::memcmp(page->Cells + row * kScreenColumns, platform::DisplayMemory.Cells[row],
                           kScreenColumns * sizeof(Cell)) != 0;
    };
    int first = std::countr_zero(written), last = 31 - std::countl_zero(written);
    while (first <= last && !rowDiffers(first)) ++first;
    while (last >= first && !rowDiffers(last)) --last;
    if (first > last) return;
    const Cell* now = &platform::DisplayMemory.Cells[0][0];
    // Four cells (eight bytes) at a time, then cell by cell: the rows differ,
    // so both ends stop inside them.
    const auto quadDiffers = [&](size_t i) {
        uint64_t a, b;
        std::memcpy(&a, page->Cells + i, sizeof a);
        std::memcpy(&b, now + i, sizeof b);
        return a != b;
    };
    const auto cellDiffers = [&](size_t i) {
        return page->Cells[i].Character != now[i].Character || page->Cells[i].Attribute != now[i].Attribute;
    };
    size_t firstCell = static_cast<size_t>(first) * kScreenColumns;
    size_t endCell = static_cast<size_t>(last + 1) * kScreenColumns;
    while (!quadDiffers(firstCell)) firstCell += 4;  // rows are 80 cells: whole quads
    while (!cellDiffers(firstCell)) ++firstCell;
    while (!quadDiffers(endCell - 4)) endCell -= 4;
    while (!cellDiffers(endCell - 1)) --endCell;
    StepWriter& writer = History.Writer;
    writer.Number(0);
    WritePlace(writer, History.Step.Before);
    WritePlace(writer, PlaceNow());
    writer.Number(1);
    writer.Number(static_cast<size_t>(Editor.PageNumber - 1));
    writer.DifferenceWithin(page->Cells, now, kDrawingCells, firstCell, endCell);
    std::memcpy(page->Cells + firstCell, now + firstCell, (endCell - firstCell) * sizeof(Cell));
    KeepRecord();
}

void EndWholeDrawingStep() {
    PagesAfter after;
    if (!ReadPagesAfter(after)) {
        LoseHistory();
        return;
    }
    const bool pagesChanged = !SameOrder(after);
    const size_t changed = ChangedPages(after);
    if (!pagesChanged && changed == 0 && SameName()) return;
    WriteRecord(after, pagesChanged, changed);
    if (!UpdateCopy(after)) {
        History.Writer.Clear();
        LoseHistory();
        return;
    }
    KeepRecord();
}

}  // namespace

void EndStep() {
    if (!History.Step.Open) return;
    History.Step.Open = false;
    if (!History.Copy.Taken) return;
    if (ShownPageOnly()) EndShownPageStep();
    else EndWholeDrawingStep();
    // The copy is the drawing now (or was taken again): no row differs.
    if (History.Copy.Taken) platform::WrittenDisplayRows = 0;
}
