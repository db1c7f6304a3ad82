#include "pages/page_list.h"

#include "core/cursor.h"
#include "core/kept_state.h"
#include "core/read_key.h"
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
    platform::Release(page->Buffer);
    platform::Release(page);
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
    Editor.CurrentPage = page;
    Editor.PageNumber += 1;
    Editor.PageCount += 1;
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
        platform::Release(Editor.FirstPage.Buffer);
        Editor.FirstPage.Buffer = second->Buffer;
        Editor.FirstPage.Next = second->Next;
        if (second->Next != nullptr) second->Next->Prev = &Editor.FirstPage;
        platform::Release(second);
    } else {
        page->Prev->Next = page->Next;
        if (page->Next != nullptr) {
            // The following page takes over the number.
            page->Next->Prev = page->Prev;
            Editor.CurrentPage = page->Next;
        } else {
            Editor.CurrentPage = page->Prev;
            Editor.PageNumber -= 1;
        }
        ReleasePage(page);
    }
    ShowCurrentPage();
}

void NextPage() {
    if (Editor.CurrentPage->Next != nullptr && Editor.PageNumber < Editor.PageCount) {
        Editor.CurrentPage = Editor.CurrentPage->Next;
        Editor.PageNumber += 1;
        Editor.CursorRow = 0;
        Editor.CursorColumn = 0;
    }
    ShowCurrentPage();
}

void PreviousPage() {
    if (Editor.CurrentPage->Prev != nullptr) {
        Editor.CurrentPage = Editor.CurrentPage->Prev;
        Editor.PageNumber -= 1;
        Editor.CursorRow = 0;
        Editor.CursorColumn = 0;
    }
    ShowCurrentPage();
}

void ResetPages() {
    // Every page after page 1 goes, whichever was current; the result is what
    // deleting them one by one from page 2 gives: page 1 current and shown.
    if (Editor.FirstPage.Next != nullptr) {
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
