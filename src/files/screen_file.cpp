#include "files/screen_file.h"

#include "core/editor_state.h"
#include "codec/screen_file_reader.h"
#include "pages/page_list.h"
#include "screen/video.h"

ScreenRectangle SaveRectangle;

namespace {

int WritePage(platform::OutputFile& file, const ScreenImage& image, const ScreenRectangle& area,
              uint8_t& colorInForce, ColorCodeStyle style) {
    uint8_t line[kScreenLineSize];
    for (int row = area.Top; row <= area.Bottom; ++row) {
        // Each line is built whole and written with one write.
        const size_t length = EncodeScreenRow(image, row, area.Left, area.Right, colorInForce, line, style);
        if (const int error = platform::WriteOutputFile(file, line, length); error != 0) return error;
    }
    return 0;
}

}  // namespace

int WriteScreenFile(platform::OutputFile& file, ColorCodeStyle style) {
    HideCursor();
    SaveScreen(*Editor.CurrentPage->Buffer);
    ScreenPage* const current = Editor.CurrentPage;
    const ScreenRectangle area = ClipToImage(SaveRectangle);
    // The colour in force starts at 00 once per save, not per page or row.
    uint8_t colorInForce = 0x00;
    int error = 0;
    if (IsWholeDrawing(SaveRectangle)) {
        const ScreenPage* page = &Editor.FirstPage;
        for (int i = 0; i < Editor.PageCount && page != nullptr && error == 0; ++i, page = page->Next)
            error = WritePage(file, *page->Buffer, area, colorInForce, style);
    } else {
        error = WritePage(file, *current->Buffer, area, colorInForce, style);
    }
    RestoreCursorShape();
    Editor.CurrentPage = current;
    RestoreScreen(*current->Buffer);
    return error;
}

bool ReadScreenText(const uint8_t* text, size_t size, ColorCodeStyle style) {
    Editor.CurrentPage = &Editor.FirstPage;
    ClearScreen();
    SaveScreen(*Editor.FirstPage.Buffer);  // every cell a space in ClearColor, row 24 too
    ResetPages();

    // Lines beyond the 24th go on further pages, added after the last one
    // (blank in ClearColor like any new page), with the colours carried on;
    // so a drawing saved with all its pages loads back with all of them.
    ScreenTextReader reader;
    StartScreenText(reader, text, size, style);
    ScreenPage* page = &Editor.FirstPage;
    bool whole = true;
    while (ReadScreenPage(reader, *page->Buffer)) {
        ScreenPage* next = Editor.PageCount < kMaxPages ? AppendPage(page) : nullptr;  // page is the last one
        if (next == nullptr) {
            // What was read stays; page 1 is shown under the message.
            RestoreScreen(*Editor.FirstPage.Buffer);
            ReportNoPageMemory();
            whole = false;
            break;
        }
        page = next;
    }
    Editor.CurrentPage = &Editor.FirstPage;
    Editor.PageNumber = 1;
    RestoreScreen(*Editor.FirstPage.Buffer);
    return whole;
}
