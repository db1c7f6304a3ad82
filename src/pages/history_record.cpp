// Closing a step: what the command changed, compared with the copy, becomes
// one record, and the copy is brought up to date; and the guard that opens a
// step around a command and closes it.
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

// An image of the copy and its index, sorted by image, to find the copy of
// an image among many pages.
struct CopyIndex {
    const ScreenImage* Image;
    size_t Index;
};

// Finds each page's place in the copy; false without memory for the search.
bool MatchPages(PagesAfter& after) {
    const DrawingCopy& copy = History.Copy;
    bool inPlace = after.Count == copy.Count;
    for (size_t k = 0; inPlace && k < after.Count; ++k) inPlace = after.Images[k] == copy.Order[k];
    if (inPlace) {
        for (size_t k = 0; k < after.Count; ++k) after.Source[k] = static_cast<long>(k);
    } else {
        CopyIndex* index = platform::Allocate<CopyIndex>(copy.Count);
        if (index == nullptr) return false;
        for (size_t j = 0; j < copy.Count; ++j) index[j] = CopyIndex{copy.Order[j], j};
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

// The cells of a kept page before the command, when the command can have
// changed them; nullptr for a page it did not touch (the same as now).
const Cell* CellsBefore(const ScreenImage* image) {
    const PageCopy* page = CopyOf(History.Copy, image);
    return page == nullptr ? nullptr : page->Cells;
}

// A kept page whose cells the command changed.
bool KeptPageChanged(const ScreenImage* image) {
    const Cell* before = CellsBefore(image);
    return before != nullptr && !SameCells(before, LiveCells(image));
}

// The pages the step touched, in the list's order: each the index after and
// its copy (the list's order unchanged, so the index is the one copied).
struct TouchedPage {
    size_t Index;
    const PageCopy* Copy;
};

void WriteChangedPages(StepWriter& writer, const TouchedPage* pages, size_t count) {
    size_t changed = 0;
    for (size_t i = 0; i < count; ++i) changed += !SameCells(pages[i].Copy->Cells, LiveCells(pages[i].Copy->Live));
    writer.Number(changed);
    for (size_t i = 0; i < count; ++i) {
        const Cell* now = LiveCells(pages[i].Copy->Live);
        if (SameCells(pages[i].Copy->Cells, now)) continue;
        writer.Number(pages[i].Index);
        writer.Difference(pages[i].Copy->Cells, now, kDrawingCells);
    }
}

void WriteRecord(const PagesAfter& after, bool pagesChanged) {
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
        // A page that went was copied before it went.
        for (size_t j = 0; j < copy.Count; ++j)
            if (!after.Kept[j]) writer.Cells(CellsBefore(copy.Order[j]), kDrawingCells);
        for (size_t k = 0; k < after.Count; ++k)
            if (after.Source[k] == kNewPage) writer.Cells(LiveCells(after.Images[k]), kDrawingCells);
    }
    if (nameChanged) {
        WriteName(writer, copy.FileName);
        WriteName(writer, Editor.FileName);
    }
    size_t changed = 0;
    for (size_t k = 0; k < after.Count; ++k) changed += after.Source[k] != kNewPage && KeptPageChanged(after.Images[k]);
    writer.Number(changed);
    for (size_t k = 0; k < after.Count; ++k) {
        if (after.Source[k] == kNewPage || !KeptPageChanged(after.Images[k])) continue;
        writer.Number(k);
        writer.Difference(CellsBefore(after.Images[k]), LiveCells(after.Images[k]), kDrawingCells);
    }
}

// The copy made the drawing after the command: the order, the name and the
// page shown. False, with the copy as it was, without memory for it.
bool UpdateCopy(ScreenImage** order, size_t count) {
    DrawingCopy& copy = History.Copy;
    // The page shown now was copied in the step when it was shown: that copy,
    // brought up to date, becomes Shown; otherwise a new one is taken.
    PageCopy* shown = copy.Shown;
    for (size_t i = 0; i < copy.TouchedCount; ++i) {
        PageCopy* touched = copy.Touched[i];
        if (touched->Live != Editor.CurrentPage->Buffer) continue;
        copy.Touched[i] = shown;
        copy.Shown = touched;
        touched->Index = static_cast<size_t>(Editor.PageNumber - 1);
        std::memcpy(touched->Cells, LiveCells(touched->Live), kDrawingBytes);
        shown = nullptr;
        break;
    }
    if (shown != nullptr) {
        copy.Shown = nullptr;
        if (!TakeShown(copy)) {
            copy.Shown = shown;
            return false;
        }
        platform::Release(shown);
    }
    platform::Release(copy.Order, copy.Count);
    copy.Order = order;
    copy.Count = count;
    std::memcpy(copy.FileName, Editor.FileName, sizeof copy.FileName);
    ForgetTouched(copy);
    return true;
}

// Whether every page the command can have changed is one copied, each in
// its place: the order of the list as recorded, the page shown at the end
// among them.
bool OrderKept() {
    const DrawingCopy& copy = History.Copy;
    return !copy.OrderChanged && static_cast<size_t>(Editor.PageCount) == copy.Count &&
           CopyOf(copy, Editor.CurrentPage->Buffer) != nullptr;
}

// After a key that touched the page shown only, and left it shown: only
// the rows of the display written since the copy was last brought up to
// date can differ from it; of those, the first and the last that do bound
// what is compared, recorded and copied.
void EndShownPageStep() {
    PageCopy* page = History.Copy.Shown;
    const uint32_t written = platform::WrittenDisplayRows & ((1u << (kLastDrawingRow + 1)) - 1);
    if (written == 0) return;
    const auto rowDiffers = [&](int row) {
        return std::memcmp(page->Cells + row * kScreenColumns, platform::DisplayMemory.Cells[row],
                           kScreenColumns * sizeof(Cell)) != 0;
    };
    int first = std::countr_zero(written), last = 31 - std::countl_zero(written);
    History.PagesCompared = 1;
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

// The list's order kept, other pages touched (a page shown in passing, the
// name changed): each touched page compared, in the list's order.
void EndTouchedPagesStep() {
    DrawingCopy& copy = History.Copy;
    const size_t count = copy.TouchedCount + 1;
    // A page change touches two pages: a list that short stays on the stack.
    TouchedPage few[8];
    TouchedPage* pages = count <= 8 ? few : platform::Allocate<TouchedPage>(count);
    if (pages == nullptr) {
        LoseHistory();
        return;
    }
    pages[0] = TouchedPage{copy.Shown->Index, copy.Shown};
    for (size_t i = 0; i < copy.TouchedCount; ++i) pages[i + 1] = TouchedPage{copy.Touched[i]->Index, copy.Touched[i]};
    std::sort(pages, pages + count, [](const TouchedPage& a, const TouchedPage& b) { return a.Index < b.Index; });
    History.PagesCompared = count;
    bool changed = !SameName();
    for (size_t i = 0; i < count && !changed; ++i) changed = !SameCells(pages[i].Copy->Cells, LiveCells(pages[i].Copy->Live));
    if (changed) {
        StepWriter& writer = History.Writer;
        const bool nameChanged = !SameName();
        writer.Number(nameChanged ? kNameChanged : 0);
        WritePlace(writer, History.Step.Before);
        WritePlace(writer, PlaceNow());
        if (nameChanged) {
            WriteName(writer, copy.FileName);
            WriteName(writer, Editor.FileName);
        }
        WriteChangedPages(writer, pages, count);
    }
    if (pages != few) platform::Release(pages, count);
    // The order stays; the page shown may be another.
    ScreenImage** order = copy.Order;
    copy.Order = nullptr;
    if (!UpdateCopy(order, copy.Count)) {
        copy.Order = order;
        History.Writer.Clear();
        LoseHistory();
        return;
    }
    if (changed) KeepRecord();
}

// Pages came, went or moved: the list is walked and matched with the copy.
void EndReorderedStep() {
    PagesAfter after;
    if (!ReadPagesAfter(after)) {
        LoseHistory();
        return;
    }
    // Every page that went must have been copied before it went.
    for (size_t j = 0; j < History.Copy.Count; ++j)
        if (!after.Kept[j] && CellsBefore(History.Copy.Order[j]) == nullptr) {
            LoseHistory();
            return;
        }
    History.PagesCompared = History.Copy.TouchedCount + 1;
    const bool pagesChanged = !SameOrder(after);
    bool changed = pagesChanged || !SameName();
    for (size_t k = 0; k < after.Count && !changed; ++k)
        changed = after.Source[k] != kNewPage && KeptPageChanged(after.Images[k]);
    if (changed) WriteRecord(after, pagesChanged);
    if (!UpdateCopy(after.Images, after.Count)) {
        History.Writer.Clear();
        LoseHistory();
        return;
    }
    after.Images = nullptr;  // the copy's order now
    if (changed) KeepRecord();
}

}  // namespace

void EndStep() {
    if (!History.Step.Open) return;
    History.Step.Open = false;
    History.PagesCompared = 0;
    // A step that is not of the run ends it, whether it changed anything or not.
    if (!History.Step.Joins) EndRun();
    if (!History.Copy.Taken) return;
    DrawingCopy& copy = History.Copy;
    if (copy.Lost) LoseHistory();
    else if (!OrderKept()) EndReorderedStep();
    else if (copy.TouchedCount == 0 && copy.Shown->Live == Editor.CurrentPage->Buffer && SameName()) EndShownPageStep();
    else EndTouchedPagesStep();
    // The copy is the drawing now (or was taken again): no row differs.
    if (History.Copy.Taken) platform::WrittenDisplayRows = 0;
}

HistoryStep::HistoryStep() {
    if (History.Step.Open) return;
    BeginStep();
    opened_ = true;
}

void HistoryStep::Close() {
    if (!opened_) return;
    opened_ = false;
    EndStep();
}

HistoryStep::~HistoryStep() {
    if (opened_) History.Step.Open = false;
}
