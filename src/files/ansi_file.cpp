#include "files/ansi_file.h"

#include <string>
#include <vector>

#include "codec/ansi_format.h"
#include "core/cursor.h"
#include "core/editor_state.h"
#include "files/screen_file.h"
#include "pages/page_list.h"
#include "prompts/message_line.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

// The pages of the drawing by number while the art is read into them: page
// 1 first, each further one linked on when the reader first reaches it.
class LoadedPages {
public:
    LoadedPages() : pages_{&Editor.FirstPage} {}

    ScreenImage* At(size_t index) {
        while (pages_.size() <= index) {
            ScreenPage* page = AppendPage();
            if (page == nullptr) return nullptr;
            pages_.push_back(page);
        }
        return pages_[index]->Buffer;
    }

private:
    std::vector<ScreenPage*> pages_;
};

// The record kept from the load, as ReadSauce finds it.
SauceRecord KeptSauce() {
    size_t end = 0;
    return ReadSauce(reinterpret_cast<const uint8_t*>(Editor.FileSauce.data()), Editor.FileSauce.size(), end);
}

}  // namespace

bool ReadAnsiText(const uint8_t* text, size_t size) {
    Editor.CurrentPage = &Editor.FirstPage;
    ClearScreen();
    SaveScreen(*Editor.FirstPage.Buffer);  // every cell a space in ClearColor, row 24 too
    ResetPages();

    LoadedPages pages;
    const AnsiReadResult result =
        ReadAnsi(text, size, kMaxPages, [&pages](size_t index) { return pages.At(index); });
    Editor.FileSauce = result.Sauce.Present ? result.Sauce.Comments + result.Sauce.Record : std::string();
    SetBrightBackgrounds(result.Sauce.IceColors);

    Editor.CurrentPage = &Editor.FirstPage;
    Editor.PageNumber = 1;
    RestoreScreen(*Editor.FirstPage.Buffer);
    // Art beyond the last page the drawing may have is told as a page that
    // cannot be had, as for a screen file.
    if (result.NoPage || result.TooLong) {
        ReportNoPageMemory();
        return false;
    }
    if (result.Cut) {
        ShowMessage(Palette::Error, "Lines Wider Than 80 Columns Were Cut", true, true);
        return false;
    }
    return true;
}

int WriteAnsiFile(platform::OutputFile& file, const ScreenRectangle& area) {
    HideCursor();
    SaveScreen(*Editor.CurrentPage->Buffer);
    std::vector<const ScreenImage*> images;
    if (IsWholeDrawing(area)) {
        const ScreenPage* page = &Editor.FirstPage;
        for (int i = 0; i < Editor.PageCount && page != nullptr; ++i, page = page->Next) images.push_back(page->Buffer);
    } else {
        images.push_back(Editor.CurrentPage->Buffer);
    }
    const bool brightBackgrounds = BrightBackgroundsShown();
    SauceRecord sauce = KeptSauce();
    if (!sauce.Present && brightBackgrounds) sauce = MakeSauce("");
    const std::string art =
        WriteAnsi(images.data(), images.size(), area, sauce.Present ? &sauce : nullptr, brightBackgrounds);
    const int error = platform::WriteOutputFile(file, art.data(), art.size());
    RestoreCursorShape();
    RestoreScreen(*Editor.CurrentPage->Buffer);
    return error;
}
