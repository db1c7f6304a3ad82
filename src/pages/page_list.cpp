#include "pages/page_list.h"

#include "core/cursor.h"
#include "core/kept_state.h"
#include "core/read_key.h"
#include "pages/history.h"
#include "platform/memory.h"
#include "prompts/message_line.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

// A page record with a blank image, not yet linked; nullptr (with nothing
// kept) when either part cannot be had.
ScreenPage* NewBlankPage() {
    ScreenPage* page = platform::Allocate<ScreenPage>();
    ScreenImage* image = platform::Allocate<ScreenImage>();
    if (page == nullptr || image == nullptr) {
        platform::Release(image);
        platform::Release(page);
        return nullptr;
    }
    page->Buffer = image;
    BlankPage(*image);
    return page;
}

void ReleasePage(ScreenPage* page) {
    NotePageGoing(page->Buffer);
    platform::Release(page->Buffer);
    platform::Release(page);
}

// Makes `page`, number `number` in the list, the page shown (not yet on the
// display).
void MakeCurrent(ScreenPage* page, int number) {
    if (page != Editor.CurrentPage) NotePageShown(page->Buffer, static_cast<size_t>(number - 1));
    Editor.CurrentPage = page;
    Editor.PageNumber = number;
}

void ShowCurrentPage() { RestoreScreen(*Editor.CurrentPage->Buffer); }

}  // namespace

void BlankPage(ScreenImage& image) {
    for (auto& row : image.Cells)
        for (Cell& cell : row) cell = Cell{' ', static_cast<uint8_t>(Editor.ClearColor)};
}

void ReportNoPageMemory() {
    const KeptState kept;
    Editor.ClearColor = Palette::Plain;
    ClearMessageRow(23);
    PutText(23, 0, Palette::Error, "Unable to Allocate New Screen Page");
    ReadAnyKey();
    ShowCurrentPage();  // takes away the message and whatever menu was over the page
}

void AddPage() {
    ScreenPage* page = Editor.PageCount < kMaxPages ? NewBlankPage() : nullptr;
    if (page == nullptr) {
        ReportNoPageMemory();
        return;
    }
    ScreenPage* current = Editor.CurrentPage;
    page->Prev = current;
    page->Next = current->Next;
    if (page->Next != nullptr) page->Next->Prev = page;
    current->Next = page;
    NotePagesReordered();
    Editor.PageCount += 1;
    MakeCurrent(page, Editor.PageNumber + 1);
    Editor.CursorRow = 0;
    Editor.CursorColumn = 0;
    ShowCurrentPage();
}

ScreenPage* AppendPage(ScreenPage* from) {
    ScreenPage* page = NewBlankPage();
    if (page == nullptr) return nullptr;
    ScreenPage* last = from != nullptr ? from : &Editor.FirstPage;
    while (last->Next != nullptr) last = last->Next;
    page->Prev = last;
    last->Next = page;
    NotePagesReordered();
    Editor.PageCount += 1;
    return page;
}

void DeletePage() {
    // A drawing keeps at least one page.
    if (Editor.PageCount <= 1 || Editor.FirstPage.Next == nullptr) {
        ShowCurrentPage();
        return;
    }
    Editor.PageCount -= 1;
    ScreenPage* page = Editor.CurrentPage;
    if (page == &Editor.FirstPage) {
        // Page 1's record stays: page 2 moves into it, and page 2's record
        // (not its image, which page 1 now holds) goes.
        ScreenPage* second = Editor.FirstPage.Next;
        NotePageGoing(Editor.FirstPage.Buffer);
        NotePageShown(second->Buffer, 0);
        platform::Release(Editor.FirstPage.Buffer);
        Editor.FirstPage.Buffer = second->Buffer;
        Editor.FirstPage.Next = second->Next;
        if (second->Next != nullptr) second->Next->Prev = &Editor.FirstPage;
        platform::Release(second);
    } else {
        page->Prev->Next = page->Next;
        // The following page takes over the number.
        if (page->Next != nullptr) page->Next->Prev = page->Prev;
        if (page->Next != nullptr) MakeCurrent(page->Next, Editor.PageNumber);
        else MakeCurrent(page->Prev, Editor.PageNumber - 1);
        ReleasePage(page);
    }
    ShowCurrentPage();
}

void NextPage() {
    if (Editor.CurrentPage->Next != nullptr && Editor.PageNumber < Editor.PageCount) {
        MakeCurrent(Editor.CurrentPage->Next, Editor.PageNumber + 1);
        Editor.CursorRow = 0;
        Editor.CursorColumn = 0;
    }
    ShowCurrentPage();
}

void PreviousPage() {
    if (Editor.CurrentPage->Prev != nullptr) {
        MakeCurrent(Editor.CurrentPage->Prev, Editor.PageNumber - 1);
        Editor.CursorRow = 0;
        Editor.CursorColumn = 0;
    }
    ShowCurrentPage();
}

NewDrawing::~NewDrawing() {
    while (first_ != nullptr) {
        ScreenPage* next = first_->Next;
        platform::Release(first_->Buffer);
        platform::Release(first_);
        first_ = next;
    }
    platform::Release(index_, indexRoom_);
}

ScreenImage* NewDrawing::AddPage() {
    if (count_ == indexRoom_) {
        const size_t room = indexRoom_ == 0 ? 64 : indexRoom_ * 2;
        ScreenPage** grown = platform::Allocate<ScreenPage*>(room);
        if (grown == nullptr) return nullptr;
        for (size_t i = 0; i < count_; ++i) grown[i] = index_[i];
        platform::Release(index_, indexRoom_);
        index_ = grown;
        indexRoom_ = room;
    }
    ScreenPage* page = NewBlankPage();
    if (page == nullptr) return nullptr;
    page->Prev = last_;
    if (last_ != nullptr) last_->Next = page;
    else first_ = page;
    last_ = page;
    index_[count_++] = page;
    return page->Buffer;
}

ScreenImage* NewDrawing::Page(size_t index) const { return index < count_ ? index_[index]->Buffer : nullptr; }

void NewDrawing::Replace() {
    if (first_ == nullptr) return;
    // The drawing's own pages go: those after page 1, then page 1's image.
    // Page 1 is current before any record goes.
    if (Editor.CurrentPage != &Editor.FirstPage) NotePageShown(Editor.FirstPage.Buffer, 0);
    Editor.CurrentPage = &Editor.FirstPage;
    for (ScreenPage* page = Editor.FirstPage.Next; page != nullptr;) {
        ScreenPage* next = page->Next;
        ReleasePage(page);
        page = next;
    }
    NotePageGoing(Editor.FirstPage.Buffer);
    platform::Release(Editor.FirstPage.Buffer);
    // Page 1's record takes the first new page's image; its own record goes.
    ScreenPage* first = first_;
    Editor.FirstPage.Buffer = first->Buffer;
    Editor.FirstPage.Prev = nullptr;
    Editor.FirstPage.Next = first->Next;
    if (first->Next != nullptr) first->Next->Prev = &Editor.FirstPage;
    platform::Release(first);
    Editor.CurrentPage = &Editor.FirstPage;
    Editor.PageNumber = 1;
    Editor.PageCount = static_cast<int>(count_);
    NotePagesReordered();
    first_ = last_ = nullptr;
    count_ = 0;
    RestoreScreen(*Editor.FirstPage.Buffer);
}

void ResetPages() {
    // Every page after page 1 goes, whichever was current; the result is what
    // deleting them one by one from page 2 gives: page 1 current and shown.
    if (Editor.FirstPage.Next != nullptr) {
        if (Editor.CurrentPage != &Editor.FirstPage) NotePageShown(Editor.FirstPage.Buffer, 0);
        Editor.CurrentPage = &Editor.FirstPage;  // before any record goes
        ScreenPage* page = Editor.FirstPage.Next;
        while (page != nullptr) {
            ScreenPage* next = page->Next;
            ReleasePage(page);
            page = next;
        }
        Editor.FirstPage.Next = nullptr;
        Editor.CurrentPage = &Editor.FirstPage;
        if (Editor.FirstPage.Buffer != nullptr) ShowCurrentPage();
    }
    Editor.CurrentPage = &Editor.FirstPage;
    Editor.PageNumber = 1;
    Editor.PageCount = 1;
}
