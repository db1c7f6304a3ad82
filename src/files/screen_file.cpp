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

// The bytes of a whole file, built before any of them is written: a block
// from the work-buffer allocator that grows as rows are added.
class EncodedFile {
public:
    explicit EncodedFile(size_t expected) { Reserve(expected < kScreenLineRoom ? kScreenLineRoom : expected); }
    ~EncodedFile() { platform::FreeBuffer(bytes_); }
    EncodedFile(const EncodedFile&) = delete;
    EncodedFile& operator=(const EncodedFile&) = delete;

    // Appends one row's line; false when memory runs out.
    bool AddRow(const ScreenImage& image, int row, const ScreenRectangle& area, uint8_t& colorInForce,
                ColorCodeStyle style) {
        if (bytes_ == nullptr) return false;
        if (capacity_ - size_ < kScreenLineRoom && !Reserve(capacity_ * 2)) return false;
        size_ += EncodeScreenRowInto(image, row, area.Left, area.Right, colorInForce, bytes_ + size_, style);
        return true;
    }
    bool AddPage(const ScreenImage& image, const ScreenRectangle& area, uint8_t& colorInForce,
                 ColorCodeStyle style) {
        const ScreenImage& written = WritablePage(image);
        for (int row = area.Top; row <= area.Bottom; ++row)
            if (!AddRow(written, row, area, colorInForce, style)) return false;
        return true;
    }
    // Appends bytes after the rows (a SAUCE record); false when memory runs out.
    bool AddBytes(const std::string& extra) {
        if (bytes_ == nullptr) return false;
        if (capacity_ - size_ < extra.size() && !Reserve(size_ + extra.size())) return false;
        std::memcpy(bytes_ + size_, extra.data(), extra.size());
        size_ += extra.size();
        return true;
    }
    const uint8_t* Bytes() const { return bytes_; }
    size_t Size() const { return size_; }

private:
    // The page as it can be written: itself, or, when it holds cells in 00 or
    // FF, a copy with those cells in their writable colours (the drawing
    // itself keeps them).
    const ScreenImage& WritablePage(const ScreenImage& image) {
        if (!HoldsCodeColors(image)) return image;
        CopyWritable(image, writable_);
        return writable_;
    }

    bool Reserve(size_t capacity) {
        uint8_t* grown = static_cast<uint8_t*>(platform::AllocateBuffer(capacity));
        if (grown == nullptr) {
            platform::FreeBuffer(bytes_);
            bytes_ = nullptr;
            return false;
        }
        if (bytes_ != nullptr) std::memcpy(grown, bytes_, size_);
        platform::FreeBuffer(bytes_);
        bytes_ = grown;
        capacity_ = capacity;
        return true;
    }
    uint8_t* bytes_ = nullptr;
    size_t size_ = 0;
    ScreenImage writable_;  // a page with its cells in 00 and FF rewritten
    size_t capacity_ = 0;
};

// The saved area of the current page, or every page, as the file's bytes;
// false when memory for them runs out.
bool EncodeDrawing(EncodedFile& file, const ScreenPage* current, const ScreenRectangle& saved, ColorCodeStyle style) {
    const ScreenRectangle area = ClipToImage(saved);
    // The colour in force starts at 00 once per save, not per page or row.
    uint8_t colorInForce = 0x00;
    if (!IsWholeDrawing(saved)) return file.AddPage(*current->Buffer, area, colorInForce, style);
    const ScreenPage* page = &Editor.FirstPage;
    for (int i = 0; i < Editor.PageCount && page != nullptr; ++i, page = page->Next)
        if (!file.AddPage(*page->Buffer, area, colorInForce, style)) return false;
    return true;
}

// The lines a save writes: the rectangle's rows of each page it writes.
int LinesWritten(const ScreenRectangle& rectangle) {
    const ScreenRectangle area = ClipToImage(rectangle);
    const int pages = IsWholeDrawing(rectangle) ? Editor.PageCount : 1;
    return area.Bottom >= area.Top ? pages * (area.Bottom - area.Top + 1) : 0;
}

// The size to reserve: the most a page's 24 lines can take (about 9.6 KiB),
// so that the file never has to be copied into a larger block as it grows.
// Only what the lines fill is touched: a plain page uses under 2.5 KiB of it.
constexpr size_t kMostBytesAPage = static_cast<size_t>(kLastDrawingRow + 1) * kScreenLineSize;
size_t ExpectedSize(const ScreenRectangle& saved) {
    const int pages = IsWholeDrawing(saved) ? Editor.PageCount : 1;
    return static_cast<size_t>(pages > 0 ? pages : 1) * kMostBytesAPage;
}

}  // namespace

int WriteScreenFile(platform::OutputFile& file, const ScreenRectangle& area, ColorCodeStyle style) {
    HideCursor();
    SaveScreen(*Editor.CurrentPage->Buffer);
    ScreenPage* const current = Editor.CurrentPage;
    int error = ENOMEM;
    {
        // The whole file is in memory before the first byte goes out, so
        // that a file written in place is never left half old, half new.
        EncodedFile bytes(ExpectedSize(area));
        // The SAUCE record of the file loaded goes back after the text, its
        // sizes brought up to date, the rest (iCE flag too) as it was.
        const SauceRecord sauce = KeptSauce();
        if (EncodeDrawing(bytes, current, area, style) &&
            (!sauce.Present || bytes.AddBytes(SauceTrailer(sauce, bytes.Size(), LinesWritten(area), sauce.IceColors))))
            error = platform::WriteOutputFile(file, bytes.Bytes(), bytes.Size());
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
