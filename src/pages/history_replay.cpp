// Ctrl-Z and Ctrl-Y: a step's record read back, applied to the copy, and
// the page list and the display made to agree with the copy.
#include <cstring>

#include "core/status_line.h"
#include "pages/history.h"
#include "pages/history_state.h"
#include "platform/memory.h"
#include "screen/video.h"

namespace {

constexpr size_t kDrawingBytes = kDrawingCells * sizeof(Cell);

// The start of a record.
struct StepHeader {
    size_t Flags = 0;
    StepPlace Before;
    StepPlace After;
    size_t CountBefore = 0;  // pages before and after the step
    size_t CountAfter = 0;
};

StepHeader ReadHeader(StepReader& reader) {
    StepHeader header;
    header.Flags = reader.Number();
    header.Before = ReadPlace(reader);
    header.After = ReadPlace(reader);
    header.CountBefore = header.CountAfter = History.Copy.Count;
    if ((header.Flags & kPagesChanged) != 0) {
        header.CountBefore = reader.Number();
        header.CountAfter = reader.Number();
    }
    return header;
}

// The two names of a step that changed the name; the one to put back.
void ReadName(StepReader& reader, char* name) {
    size_t length = reader.Number();
    const size_t kept = length < kNameTextSize ? length : kNameTextSize - 1;
    reader.Bytes(name, kept);
    name[kept] = '\0';
    reader.Skip(length - kept);  // a name is never longer than the field
}

void ReadNames(StepReader& reader, const StepHeader& header, bool forwards, char* name) {
    if ((header.Flags & kNameChanged) == 0) return;
    char before[kNameTextSize];
    char after[kNameTextSize];
    ReadName(reader, before);
    ReadName(reader, after);
    std::memcpy(name, forwards ? after : before, kNameTextSize);
}

Cell* DrawingCells(ScreenImage* image) { return &image->Cells[0][0]; }

// Shows the page of `place` with its cursor, the page list as the copy has it.
void ShowPlace(const StepPlace& place, const char* name) {
    ScreenPage* page = &Editor.FirstPage;
    size_t number = 0;
    while (number < place.Page && page->Next != nullptr) {
        page = page->Next;
        ++number;
    }
    Editor.CurrentPage = page;
    Editor.PageNumber = static_cast<int>(number) + 1;
    Editor.PageCount = static_cast<int>(History.Copy.Count);
    Editor.CursorRow = place.Row;
    Editor.CursorColumn = place.Column;
    std::memcpy(Editor.FileName, name, kNameTextSize);
    std::memcpy(History.Copy.FileName, name, kNameTextSize);
    RestoreScreen(*page->Buffer);
    DrawStatusLine();
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
}

// The copy of the page shown after a replay. Its memory is had before the
// replay changes anything, so that the copy always follows.
PageCopy* TakeSpareShown() {
    PageCopy* spare = History.Copy.Shown;
    History.Copy.Shown = nullptr;
    return spare;
}

void KeepShown(PageCopy* spare) {
    spare->Live = Editor.CurrentPage->Buffer;
    spare->Index = static_cast<size_t>(Editor.PageNumber - 1);
    std::memcpy(spare->Cells, &Editor.CurrentPage->Buffer->Cells[0][0], kDrawingBytes);
    History.Copy.Shown = spare;
}

// The changed cells of kept pages; `pageOf` gives the image a page index
// after the step refers to (nullptr: none).
template <typename PageOf>
void ApplyDifferences(StepReader& reader, PageOf pageOf) {
    const size_t changed = reader.Number();
    for (size_t i = 0; i < changed; ++i) {
        ScreenImage* page = pageOf(reader.Number());
        if (page == nullptr) {
            reader.SkipCells(kDrawingCells);
            continue;
        }
        reader.ApplyDifference(DrawingCells(page), kDrawingCells);
    }
}

// A step that kept the page list as it was: changed cells only.
void ReplayInPlace(StepReader& reader, const StepHeader& header, bool forwards) {
    char name[kNameTextSize];
    std::memcpy(name, Editor.FileName, sizeof name);
    ReadNames(reader, header, forwards, name);
    SaveScreen(*Editor.CurrentPage->Buffer);  // every image current before any is changed
    ApplyDifferences(reader, [](size_t k) { return k < History.Copy.Count ? History.Copy.Order[k] : nullptr; });
    ShowPlace(forwards ? header.After : header.Before, name);
}

// The page list rebuilt for a step that changed it: which copy each page
// comes from, the pages that come back, the records for them.
struct Rebuild {
    long* Source = nullptr;          // per page after the step: its index before, or -1
    bool* KeptBefore = nullptr;      // per page before the step: still there after
    ScreenImage** Target = nullptr;  // the images of the pages as the replay leaves them
    bool* Fresh = nullptr;           // per target page: it comes back (a new image)
    size_t TargetCount = 0;
    ScreenPage* Records = nullptr;  // spare page records, linked by Next

    ~Rebuild() {
        platform::Release(Source);
        platform::Release(KeptBefore);
        platform::Release(Target);
        platform::Release(Fresh);
    }
    // Gives back what was taken for pages that did not come back after all.
    void ReleaseFresh() {
        for (size_t i = 0; i < TargetCount; ++i)
            if (Fresh[i] && Target[i] != nullptr) {
                platform::Release(Target[i]);
                Target[i] = nullptr;
            }
        while (Records != nullptr) {
            ScreenPage* next = Records->Next;
            platform::Release(Records);
            Records = next;
        }
    }
};

void ReadOrder(StepReader& reader, size_t countAfter, size_t countBefore, Rebuild& rebuild) {
    size_t k = 0;
    while (k < countAfter) {
        size_t length = reader.Number();
        const size_t source = reader.Number();
        if (length == 0 || length > countAfter - k) length = countAfter - k;
        for (size_t r = 0; r < length; ++r, ++k) {
            const bool kept = source != 0 && source - 1 + r < countBefore;
            rebuild.Source[k] = kept ? static_cast<long>(source - 1 + r) : -1;
            if (kept) rebuild.KeptBefore[source - 1 + r] = true;
        }
    }
}

// Takes the memory the replay needs before anything changes.
bool Prepare(Rebuild& rebuild, const StepHeader& header, bool forwards) {
    const size_t from = History.Copy.Count;
    const size_t to = forwards ? header.CountAfter : header.CountBefore;
    rebuild.TargetCount = to;
    for (size_t i = 0; i < to; ++i) {
        if (rebuild.Target[i] != nullptr) continue;
        rebuild.Fresh[i] = true;
        ScreenImage* image = platform::Allocate<ScreenImage>();
        if (image == nullptr) return false;
        for (Cell& cell : image->Cells[kStatusRow]) cell = Cell{' ', 7};
        rebuild.Target[i] = image;
    }
    for (size_t i = from; i < to; ++i) {
        ScreenPage* record = platform::Allocate<ScreenPage>();
        if (record == nullptr) return false;
        record->Next = rebuild.Records;
        rebuild.Records = record;
    }
    return true;
}

// Links page records (the list's own first, then spare ones) to the target
// images in order, and releases the records left over.
void Relink(Rebuild& rebuild) {
    ScreenPage* spare = Editor.FirstPage.Next;
    ScreenPage* previous = &Editor.FirstPage;
    Editor.FirstPage.Prev = nullptr;
    Editor.FirstPage.Buffer = rebuild.Target[0];
    for (size_t i = 1; i < rebuild.TargetCount; ++i) {
        ScreenPage* record = spare;
        if (record != nullptr) spare = spare->Next;
        else {
            record = rebuild.Records;
            rebuild.Records = record->Next;
        }
        record->Prev = previous;
        record->Buffer = rebuild.Target[i];
        previous->Next = record;
        previous = record;
    }
    previous->Next = nullptr;
    while (spare != nullptr) {
        ScreenPage* next = spare->Next;
        platform::Release(spare);
        spare = next;
    }
}

// The cells of the pages the step took away (the undo brings them back)
// and of those it brought (the redo brings them again); the others are
// passed over.
void ReadWholePages(StepReader& reader, const Rebuild& rebuild, const StepHeader& header, bool forwards) {
    for (size_t j = 0; j < header.CountBefore; ++j)
        if (!rebuild.KeptBefore[j]) {
            if (forwards) reader.SkipCells(kDrawingCells);
            else reader.Cells(DrawingCells(rebuild.Target[j]), kDrawingCells);
        }
    for (size_t k = 0; k < header.CountAfter; ++k)
        if (rebuild.Source[k] < 0) {
            if (forwards) reader.Cells(DrawingCells(rebuild.Target[k]), kDrawingCells);
            else reader.SkipCells(kDrawingCells);
        }
}

// The images the replay takes away: those the step brought (undo) or took
// away (redo).
void ReleaseGoingPages(const Rebuild& rebuild, bool forwards) {
    const DrawingCopy& copy = History.Copy;
    for (size_t i = 0; i < copy.Count; ++i) {
        const bool goes = forwards ? !rebuild.KeptBefore[i] : rebuild.Source[i] < 0;
        if (goes) platform::Release(copy.Order[i]);
    }
}

// A step that changed the page list; false, with nothing changed, when the
// pages that come back cannot be had.
bool ReplayPages(StepReader& reader, const StepHeader& header, bool forwards) {
    DrawingCopy& copy = History.Copy;
    const size_t before = header.CountBefore;
    const size_t after = header.CountAfter;
    const size_t to = forwards ? after : before;
    if ((forwards ? before : after) != copy.Count || to == 0) return false;
    Rebuild rebuild;
    rebuild.Source = platform::Allocate<long>(after);
    rebuild.KeptBefore = platform::Allocate<bool>(before);
    rebuild.Target = platform::Allocate<ScreenImage*>(to);
    rebuild.Fresh = platform::Allocate<bool>(to);
    if (rebuild.Source == nullptr || rebuild.KeptBefore == nullptr || rebuild.Target == nullptr || rebuild.Fresh == nullptr)
        return false;
    ReadOrder(reader, after, before, rebuild);
    for (size_t k = 0; k < after; ++k) {
        if (rebuild.Source[k] < 0) continue;
        if (forwards) rebuild.Target[k] = copy.Order[rebuild.Source[k]];
        else rebuild.Target[rebuild.Source[k]] = copy.Order[k];
    }
    if (!Prepare(rebuild, header, forwards)) {
        rebuild.ReleaseFresh();
        return false;
    }

    SaveScreen(*Editor.CurrentPage->Buffer);  // every image current before any is changed
    ReadWholePages(reader, rebuild, header, forwards);
    char name[kNameTextSize];
    std::memcpy(name, Editor.FileName, sizeof name);
    ReadNames(reader, header, forwards, name);
    ApplyDifferences(reader, [&](size_t k) -> ScreenImage* {
        if (k >= after) return nullptr;
        if (!forwards) return copy.Order[k];
        return rebuild.Source[k] < 0 ? nullptr : copy.Order[rebuild.Source[k]];
    });
    ReleaseGoingPages(rebuild, forwards);
    Relink(rebuild);
    platform::Release(copy.Order);
    copy.Order = rebuild.Target;
    copy.Count = to;
    rebuild.Target = nullptr;
    ShowPlace(forwards ? header.After : header.Before, name);
    return true;
}

bool Replay(const StepRecord& record, bool forwards) {
    StepReader reader(record.Data, record.Size);
    const StepHeader header = ReadHeader(reader);
    PageCopy* shown = TakeSpareShown();
    if ((header.Flags & kPagesChanged) == 0) {
        ReplayInPlace(reader, header, forwards);
    } else if (!ReplayPages(reader, header, forwards)) {
        History.Copy.Shown = shown;
        return false;
    }
    KeepShown(shown);
    return true;
}

}  // namespace

namespace {

// One record taken back or done again, and the watcher told; false, with
// nothing changed, when it cannot be.
bool UndoRecord(StepRecord& record) {
    if (!History.Copy.Taken || !History.Log.Undoable(record) || !Replay(record, false)) return false;
    History.Log.StepBack();
    CountHistoryChange();
    if (HistoryWatch.Undone) HistoryWatch.Undone(record.Data, record.Size);
    return true;
}

bool RedoRecord(StepRecord& record) {
    if (!History.Copy.Taken || !History.Log.Redoable(record) || !Replay(record, true)) return false;
    History.Log.StepForward();
    CountHistoryChange();
    if (HistoryWatch.Redone) HistoryWatch.Redone(record.Data, record.Size);
    return true;
}

}  // namespace

// A step of several records (a pen stroke by keys) is taken back newest
// first, and done again oldest first, a record at a time.
void UndoCommand() {
    EndRun();
    StepRecord record;
    bool done = UndoRecord(record);
    while (done && record.Joined) done = UndoRecord(record);
    if (!done) Beep();
}

void RedoCommand() {
    EndRun();
    StepRecord record;
    bool done = RedoRecord(record);
    while (done && History.Log.Redoable(record) && record.Joined) done = RedoRecord(record);
    if (!done) Beep();
}

namespace {

bool SameRecord(const StepRecord& record, const uint8_t* data, size_t size) {
    return record.Size == size && std::memcmp(record.Data, data, size) == 0;
}

// The history's own record when it is this one; otherwise this one, put on
// the log where the replay finds it (an undo: as the newest step; a step or
// a redo: as the step to redo).
bool PlaceRecord(const uint8_t* data, size_t size, StepReplay how, StepRecord& record) {
    if (how == StepReplay::Undo && History.Log.Undoable(record) && SameRecord(record, data, size)) return true;
    if (how == StepReplay::Redo && History.Log.Redoable(record) && SameRecord(record, data, size)) return true;
    if (!History.Log.Append(data, size)) return false;
    if (how != StepReplay::Undo) {
        History.Log.StepBack();
        return History.Log.Redoable(record);
    }
    return History.Log.Undoable(record);
}

}  // namespace

bool ReplayStep(const uint8_t* data, size_t size, StepReplay how) {
    EndRun();
    if (!History.Copy.Taken && !TakeCopy(History.Copy)) return false;
    StepRecord record;
    const bool forwards = how != StepReplay::Undo;
    if (!PlaceRecord(data, size, how, record) || !Replay(record, forwards)) {
        StartHistory();
        return false;
    }
    if (forwards) History.Log.StepForward();
    else History.Log.StepBack();
    return true;
}

bool PlaceAfterReplay(const uint8_t* record, size_t size, StepReplay how, size_t& page, int& row, int& column) {
    if (record == nullptr || size == 0) return false;
    StepReader reader(record, size);
    const StepHeader header = ReadHeader(reader);
    const StepPlace& place = how == StepReplay::Undo ? header.Before : header.After;
    page = place.Page;
    row = place.Row;
    column = place.Column;
    return true;
}
