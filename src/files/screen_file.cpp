#include "files/screen_file.h"

#include <cerrno>
#include <cstring>

#include "core/cursor.h"
#include "core/editor_state.h"
#include "codec/screen_file_reader.h"
#include "files/load_progress.h"
#include "pages/page_list.h"
#include "platform/memory.h"
#include "screen/video.h"


namespace {

// The page as it can be written: itself, or, when it holds cells in 00 or
// FF, `writable` made a copy with those cells in their writable colours (the
// drawing itself keeps them).
const ScreenImage& WritablePage(const ScreenImage& image, ScreenImage& writable) {
    if (!HoldsCodeColors(image)) return image;
    CopyWritable(image, writable);
    return writable;
}

// The lines a save writes: the rectangle's rows of each page it writes.
int LinesWritten(const ScreenRectangle& rectangle);

// The file's bytes made page by page as they are written, never the whole
// file at once: a block of one piece and a page's most, filled with pages
// and handed out a piece at a time (the pieces the same as for the whole
// file in one block), the SAUCE record of the file loaded after the text.
class EncodedPages final : public platform::OutputContents {
public:
    EncodedPages(const ScreenPage* current, const ScreenRectangle& saved, ColorCodeStyle style)
        : current_(current), saved_(saved), area_(ClipToImage(saved)), style_(style), sauce_(KeptSauce()),
          bytes_(static_cast<uint8_t*>(platform::AllocateBuffer(kRoom))) {}
    ~EncodedPages() override { platform::FreeBuffer(bytes_); }
    EncodedPages(const EncodedPages&) = delete;
    EncodedPages& operator=(const EncodedPages&) = delete;

    void Rewind() override {
        // The colour in force starts at 00 once per save, not per page or row.
        colorInForce_ = 0x00;
        next_ = IsWholeDrawing(saved_) ? &Editor.FirstPage : current_;
        pagesLeft_ = IsWholeDrawing(saved_) ? Editor.PageCount : 1;
        filled_ = handed_ = total_ = 0;
        sauceDone_ = !sauce_.Present;
    }

    int Next(const uint8_t*& piece, size_t& size) override {
        if (bytes_ == nullptr) return ENOMEM;
        // What the last piece took goes; the rest moves to the front.
        std::memmove(bytes_, bytes_ + handed_, filled_ - handed_);
        filled_ -= handed_;
        handed_ = 0;
        while (filled_ < platform::kOutputPieceBytes && (pagesLeft_ > 0 || !sauceDone_)) {
            if (pagesLeft_ > 0) AddPage();
            else if (!AddSauce()) return ENOMEM;
        }
        size = filled_ < platform::kOutputPieceBytes ? filled_ : platform::kOutputPieceBytes;
        piece = bytes_;
        handed_ = size;
        return 0;
    }

private:
    // A piece and room to spare: whenever less than a piece waits, a page's
    // lines (each given kScreenLineRoom) or the SAUCE record with all its
    // comments (under 17 KB) fit after it.
    static constexpr size_t kSpare = 64 * 1024;
    static constexpr size_t kRoom = platform::kOutputPieceBytes + kSpare;
    static_assert(static_cast<size_t>(kLastDrawingRow + 1) * kScreenLineRoom < kSpare);

    void AddPage() {
        const ScreenImage& image = WritablePage(*next_->Buffer, writable_);
        for (int row = area_.Top; row <= area_.Bottom; ++row) {
            const size_t line = EncodeScreenRowInto(image, row, area_.Left, area_.Right, colorInForce_, bytes_ + filled_, style_);
            filled_ += line;
            total_ += line;
        }
        next_ = next_->Next;
        --pagesLeft_;
        if (next_ == nullptr) pagesLeft_ = 0;
    }

    // The record, its sizes brought up to date, the rest (iCE flag too) as it
    // was; false when it does not fit beside what waits (it never does not).
    bool AddSauce() {
        const std::string trailer = SauceTrailer(sauce_, total_, LinesWritten(saved_), sauce_.IceColors,
                                                 style_ == ColorCodeStyle::PCBoard ? SauceFileKind::PCBoard : SauceFileKind::WildCat);
        if (trailer.size() > kRoom - filled_) return false;
        std::memcpy(bytes_ + filled_, trailer.data(), trailer.size());
        filled_ += trailer.size();
        sauceDone_ = true;
        return true;
    }

    const ScreenPage* const current_;
    const ScreenRectangle saved_;
    const ScreenRectangle area_;
    const ColorCodeStyle style_;
    const SauceRecord sauce_;
    uint8_t* const bytes_;  // kRoom bytes, or none without memory
    ScreenImage writable_;  // a page with its cells in 00 and FF rewritten
    const ScreenPage* next_ = nullptr;
    int pagesLeft_ = 0;
    uint8_t colorInForce_ = 0x00;
    size_t filled_ = 0;  // bytes waiting in the block
    size_t handed_ = 0;  // of those, the piece handed out last
    size_t total_ = 0;   // the text's bytes so far
    bool sauceDone_ = true;
};

// The lines a save writes: the rectangle's rows of each page it writes.
int LinesWritten(const ScreenRectangle& rectangle) {
    const ScreenRectangle area = ClipToImage(rectangle);
    const int pages = IsWholeDrawing(rectangle) ? Editor.PageCount : 1;
    return area.Bottom >= area.Top ? pages * (area.Bottom - area.Top + 1) : 0;
}

}  // namespace

int WriteScreenFile(platform::OutputFile& file, const ScreenRectangle& area, ColorCodeStyle style) {
    HideCursor();
    SaveScreen(*Editor.CurrentPage->Buffer);
    ScreenPage* const current = Editor.CurrentPage;
    int error = 0;
    {
        // Made as they are written; a file written in place is put back
        // whole should a write fail.
        EncodedPages bytes(current, area, style);
        error = platform::WriteOutputFile(file, bytes);
    }
    RestoreCursorShape();
    Editor.CurrentPage = current;
    RestoreScreen(*current->Buffer);
    return error;
}

SauceRecord KeptSauce() {
    size_t end = 0;
    return ReadSauce(reinterpret_cast<const uint8_t*>(Editor.FileSauce.data()), Editor.FileSauce.size(), end);
}

LoadOutcome ReadScreenText(const uint8_t* text, size_t size, ColorCodeStyle style, LoadProgress* progress) {
    // Lines beyond the 24th go on further pages, added after the last one
    // (blank in ClearColor like any new page), with the colours carried on;
    // so a drawing saved with all its pages loads back with all of them.
    NewDrawing drawing;
    ScreenTextReader reader;
    StartScreenText(reader, text, size, style);
    ScreenImage* page = drawing.AddPage();
    if (page == nullptr) {
        ReportNoPageMemory();
        return LoadOutcome::NotLoaded;
    }
    LoadOutcome outcome = LoadOutcome::Whole;
    while (ReadScreenPage(reader, *page)) {
        if (progress != nullptr && !progress->Reached(reader.Position, drawing.Count())) return LoadOutcome::NotLoaded;
        if (drawing.Count() == static_cast<size_t>(kMaxPages)) {
            outcome = LoadOutcome::TooManyPages;
            break;
        }
        page = drawing.AddPage();
        if (page == nullptr) {
            outcome = LoadOutcome::Part;
            break;
        }
    }
    // What was read stays; page 1 is shown under a message.
    Editor.FileSauce = reader.Sauce.Present ? reader.Sauce.Comments + reader.Sauce.Record : std::string();
    drawing.Replace();
    ReportLoadOutcome(outcome);
    return outcome;
}
