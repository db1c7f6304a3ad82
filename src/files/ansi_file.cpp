#include "files/ansi_file.h"

#include <string>
#include <vector>

#include "codec/ansi_format.h"
#include "core/cursor.h"
#include "core/editor_state.h"
#include "files/load_progress.h"
#include "files/screen_file.h"
#include "pages/page_list.h"
#include "prompts/message_line.h"
#include "screen/palette.h"
#include "screen/video.h"

AnsiTarget AnsiSaveTarget;

AnsiTarget NextAnsiTarget(const AnsiTarget& target) {
    // DOS wrap, DOS CR LF, UTF-8 CR LF, UTF-8 wrap, and round again.
    const bool crlf = target.LineEnds == AnsiLineEnds::CrLf;
    if (!target.Utf8) return crlf ? AnsiTarget{AnsiLineEnds::CrLf, true} : AnsiTarget{AnsiLineEnds::CrLf, false};
    return crlf ? AnsiTarget{AnsiLineEnds::Wrap, true} : AnsiTarget{AnsiLineEnds::Wrap, false};
}

std::string AnsiTargetLabel(const AnsiTarget& target) {
    return std::string("F2 ANSI: ") + (target.Utf8 ? "UTF-8" : "DOS") +
           (target.LineEnds == AnsiLineEnds::CrLf ? ", CR LF" : ", Wrap");
}

LoadOutcome ReadAnsiText(const uint8_t* text, size_t size, LoadProgress* progress) {
    // Page 1 first, each further one added when the reader first reaches it.
    NewDrawing drawing;
    const auto pageAt = [&drawing, progress](size_t index) -> ScreenImage* {
        while (drawing.Count() <= index) {
            // Given up: no more pages, and what was read goes.
            if (progress != nullptr && drawing.Count() > 0 && !progress->Reached(0, drawing.Count())) return nullptr;
            if (drawing.AddPage() == nullptr) return nullptr;
        }
        return drawing.Page(index);
    };
    if (pageAt(0) == nullptr) {
        ReportNoPageMemory();
        return LoadOutcome::NotLoaded;
    }
    const AnsiReadResult result = ReadAnsi(text, size, kMaxPages, pageAt);
    if (progress != nullptr && progress->GivenUp()) return LoadOutcome::NotLoaded;
    Editor.FileSauce = result.Sauce.Present ? result.Sauce.Comments + result.Sauce.Record : std::string();
    SetBrightBackgrounds(result.Sauce.IceColors);
    AnsiSaveTarget = AnsiTarget{result.FullRowsEndCrLf ? AnsiLineEnds::CrLf : AnsiLineEnds::Wrap, result.Utf8};
    drawing.Replace();
    const LoadOutcome outcome = result.NoPage         ? LoadOutcome::Part
                                : result.TooLong      ? LoadOutcome::TooManyPages
                                : result.Cut          ? LoadOutcome::Cut
                                : result.Unmapped > 0 ? LoadOutcome::Unmapped
                                                      : LoadOutcome::Whole;
    ReportLoadOutcome(outcome, result.Unmapped);
    return outcome;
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
        WriteAnsi(images.data(), images.size(), area, sauce.Present ? &sauce : nullptr, brightBackgrounds,
                  AnsiSaveTarget);
    const int error = platform::WriteOutputFile(file, art.data(), art.size());
    RestoreCursorShape();
    RestoreScreen(*Editor.CurrentPage->Buffer);
    return error;
}
