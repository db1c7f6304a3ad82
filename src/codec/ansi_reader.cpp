// Control functions read from ANSI art:
//   CR, LF, TAB (to the next multiple of 8), BS, Ctrl-Z (end of the text)
//   ESC [ n A / B / C / D       cursor up, down, forward, back (CUU, CUD, CUF, CUB)
//   ESC [ r ; c H  and  f       cursor position (CUP, HVP), from 1
//   ESC [ s / u, ESC 7 / ESC 8  save and restore the cursor
//   ESC [ n J                   erase in display (0 below, 1 above, 2 all and home)
//   ESC [ n K                   erase in line (0 to the end, 1 to the cursor, 2 all)
//   ESC [ ... m                 SGR: 0 1 5 7 22 25 27 30-37 39 40-47 49 90-97 100-107,
//                               38;5;n and 48;5;n (n 0-15; 38;5 and 38;2 colours beyond
//                               the PC's are passed over whole)
// Any other escape sequence is read and ignored. After the last column of a
// line the cursor waits there: the next character goes to the next line, and
// a CR LF straight after the full line ends it once, not twice.
#include <algorithm>
#include <cstring>
#include <vector>

#include "codec/ansi_format.h"
#include "shared/ansi_colour.h"

namespace {

constexpr uint8_t kCtrlZ = 26;
constexpr size_t kMostPages = 1u << 20;  // more than any caller asks for; keeps row numbers small

struct Pen {
    int Foreground = 7;  // 0-7
    int Background = 0;  // 0-7
    bool Bright = false;
    bool Blink = false;  // or a bright background with iCE colours
    bool Reverse = false;

    uint8_t Attribute() const {
        int fg = Foreground, bg = Background;
        if (Reverse) std::swap(fg, bg);
        return static_cast<uint8_t>(fg | (Bright ? 8 : 0) | (bg << 4) | (Blink ? 0x80 : 0));
    }
};

bool IsVisible(Cell cell) { return cell.Character != ' ' || (cell.Attribute & 0xF0) != 0; }

// The cursor over an unbounded column of rows, cut into pages; width is the
// art's line length (from SAUCE), of which the first 80 columns are kept.
class AnsiCanvas {
public:
    AnsiCanvas(int width, size_t maxPages, const AnsiPageSource& pageAt, AnsiReadResult& result)
        : width_(std::clamp(width, 1, 4096)),
          maxRows_(std::clamp<size_t>(maxPages, 1, kMostPages) * kAnsiPageRows),
          pageAt_(pageAt),
          result_(result) {}

    bool Stopped() const { return result_.TooLong || result_.NoPage; }

    void Put(uint8_t character) {
        if (column_ >= width_) NewLine();
        const Cell cell{character, pen_.Attribute()};
        if (column_ >= kScreenColumns) {
            EndLine();
            if (IsVisible(cell)) result_.Cut = true;
        } else if (Cell* at = At(row_, column_)) {
            *at = cell;
        }
        ++column_;
    }
    void CarriageReturn() { column_ = 0; }
    void LineFeed(bool carriageReturn) {
        EndLine();
        MoveTo(row_ + 1, carriageReturn ? 0 : std::min(column_, width_ - 1));
    }
    void Tab() { column_ = std::min(width_ - 1, (column_ / 8 + 1) * 8); }
    void Back() { column_ = std::max(0, std::min(column_, width_ - 1) - 1); }
    void MoveTo(long row, long column) {
        // One row past the last that may be used stands for all beyond it.
        row_ = static_cast<size_t>(std::clamp<long>(row, 0, static_cast<long>(maxRows_)));
        column_ = static_cast<int>(std::clamp<long>(column, 0, width_ - 1));
    }
    void MoveBy(long rows, long columns) {
        MoveTo(static_cast<long>(row_) + rows, std::min(column_, width_ - 1) + columns);
    }
    void Save() { savedRow_ = row_, savedColumn_ = column_; }
    void Restore() { MoveTo(static_cast<long>(savedRow_), savedColumn_); }
    void EraseLine(int mode) {
        const int column = std::min(column_, kScreenColumns - 1);
        const int from = mode == 0 ? column : 0;
        const int to = mode == 1 ? column : kScreenColumns - 1;
        EraseCells(row_, from, to);
    }
    void EraseDisplay(int mode) {
        const size_t pageTop = row_ / kAnsiPageRows * kAnsiPageRows;
        if (mode == 2) {
            // The whole screen: the page the cursor is on, and the cursor home.
            for (size_t r = pageTop; r < pageTop + kAnsiPageRows && !Stopped(); ++r) EraseCells(r, 0, kScreenColumns - 1);
            MoveTo(static_cast<long>(pageTop), 0);
            return;
        }
        EraseLine(mode);
        if (mode == 0)
            for (size_t r = row_ + 1; r < pageTop + kAnsiPageRows && !Stopped(); ++r) EraseCells(r, 0, kScreenColumns - 1);
        else
            for (size_t r = pageTop; r < row_ && !Stopped(); ++r) EraseCells(r, 0, kScreenColumns - 1);
    }
    Pen& pen() { return pen_; }

    // Makes sure the last line reached has its page (page 1 at least).
    void Finish() {
        const size_t lastRow = std::min(std::max<size_t>(rows_, 1), maxRows_) - 1;
        if (!result_.NoPage) At(lastRow, 0);
        result_.Pages = pagesMade_;
    }

private:
    // The cell, its page made first; nullptr once the rows or the pages run out.
    Cell* At(size_t row, int column) {
        if (row >= maxRows_) {
            result_.TooLong = true;
            return nullptr;
        }
        const size_t page = row / kAnsiPageRows;
        if (cachedImage_ == nullptr || cachedPage_ != page) {
            cachedImage_ = pageAt_(page);
            cachedPage_ = page;
            if (cachedImage_ == nullptr) {
                result_.NoPage = true;
                return nullptr;
            }
            pagesMade_ = std::max(pagesMade_, page + 1);
        }
        rows_ = std::max(rows_, row + 1);
        return &cachedImage_->Cells[row % kAnsiPageRows][column];
    }
    void EraseCells(size_t row, int from, int to) {
        for (int c = from; c <= to; ++c)
            if (Cell* at = At(row, c)) *at = Cell{' ', pen_.Attribute()};
    }
    // The line the cursor is on counts as a line of the art.
    void EndLine() {
        if (row_ >= maxRows_) result_.TooLong = true;
        else rows_ = std::max(rows_, row_ + 1);
    }
    void NewLine() {
        EndLine();
        MoveTo(static_cast<long>(row_) + 1, 0);
    }

    int width_;
    size_t maxRows_;
    const AnsiPageSource& pageAt_;
    AnsiReadResult& result_;
    size_t row_ = 0;
    int column_ = 0;
    size_t savedRow_ = 0;
    int savedColumn_ = 0;
    size_t rows_ = 0;       // lines of the art so far: written to, or ended by a line feed
    size_t pagesMade_ = 0;  // pages made so far
    size_t cachedPage_ = 0;             // the page last asked for, and its image, so that
    ScreenImage* cachedImage_ = nullptr;  // a run of cells on one page asks only once
    Pen pen_;
};

// 38 and 48 with 5;n (256 colours) or 2;r;g;b (24-bit) choose a colour
// outside the PC's: their numbers are taken as a whole, so that none of them
// is read as an SGR of its own (5 would be blink). The 16 colours of 5;0-15
// are the PC's; the others keep the colour in force. Returns how many
// parameters after the 38 or 48 belong to it.
size_t ApplyExtendedColour(Pen& pen, bool background, const std::vector<int>& parameters, size_t at) {
    if (at + 1 >= parameters.size()) return parameters.size() - at - 1;
    const int kind = parameters[at + 1];
    if (kind == 5) {
        if (at + 2 >= parameters.size()) return 1;
        const int n = parameters[at + 2];
        if (n >= 0 && n < 16) {
            const int colour = AnsiColor(n);
            if (background) pen.Background = colour & 7, pen.Blink = (colour & 8) != 0;
            else pen.Foreground = colour & 7, pen.Bright = (colour & 8) != 0;
        }
        return 2;
    }
    if (kind == 2) return std::min<size_t>(4, parameters.size() - at - 1);
    return 1;
}

void ApplySgr(Pen& pen, const std::vector<int>& parameters) {
    if (parameters.empty()) {
        pen = Pen{};
        return;
    }
    for (size_t i = 0; i < parameters.size(); ++i) {
        const int p = parameters[i];
        if (p == 0) pen = Pen{};
        else if (p == 1) pen.Bright = true;
        else if (p == 5 || p == 6) pen.Blink = true;
        else if (p == 7) pen.Reverse = true;
        else if (p == 22) pen.Bright = false;
        else if (p == 25) pen.Blink = false;
        else if (p == 27) pen.Reverse = false;
        else if (p >= 30 && p <= 37) pen.Foreground = AnsiColor(p - 30);
        else if (p == 38 || p == 48) i += ApplyExtendedColour(pen, p == 48, parameters, i);
        else if (p == 39) pen.Foreground = 7;
        else if (p >= 40 && p <= 47) pen.Background = AnsiColor(p - 40);
        else if (p == 49) pen.Background = 0;
        else if (p >= 90 && p <= 97) pen.Foreground = AnsiColor(p - 90), pen.Bright = true;
        else if (p >= 100 && p <= 107) pen.Background = AnsiColor(p - 100), pen.Blink = true;
    }
}

int Parameter(const std::vector<int>& parameters, size_t index, int otherwise) {
    return index < parameters.size() && parameters[index] > 0 ? parameters[index] : otherwise;
}

// Reads one control sequence after ESC [ ; returns the position after it.
size_t ReadControlSequence(const uint8_t* text, size_t at, size_t end, AnsiCanvas& canvas) {
    std::vector<int> parameters;
    int value = -1;
    bool private_ = false;
    while (at < end) {
        const uint8_t b = text[at++];
        if (b >= '0' && b <= '9') {
            value = std::min(value < 0 ? 0 : value, 100000) * 10 + (b - '0');
        } else if (b == ';') {
            if (parameters.size() < 64) parameters.push_back(std::max(value, 0));
            value = -1;
        } else if (b >= 0x3C && b <= 0x3F) {
            private_ = true;  // ESC [ ? ... : modes of a terminal, not of the picture
        } else if (b >= 0x20 && b <= 0x2F) {
            // intermediate bytes
        } else if (b >= 0x40 && b <= 0x7E) {
            if (value >= 0) parameters.push_back(value);
            if (private_) return at;
            const int n = Parameter(parameters, 0, 1);
            switch (b) {
                case 'A': canvas.MoveBy(-n, 0); break;
                case 'B': canvas.MoveBy(n, 0); break;
                case 'C': canvas.MoveBy(0, n); break;
                case 'D': canvas.MoveBy(0, -n); break;
                case 'H':
                case 'f': canvas.MoveTo(Parameter(parameters, 0, 1) - 1, Parameter(parameters, 1, 1) - 1); break;
                case 's': canvas.Save(); break;
                case 'u': canvas.Restore(); break;
                case 'J': canvas.EraseDisplay(parameters.empty() ? 0 : parameters[0]); break;
                case 'K': canvas.EraseLine(parameters.empty() ? 0 : parameters[0]); break;
                case 'm': ApplySgr(canvas.pen(), parameters); break;
                default: break;
            }
            return at;
        } else {
            return at - 1;  // a broken sequence ends before the byte that broke it
        }
    }
    return at;
}

}  // namespace

AnsiReadResult ReadAnsi(const uint8_t* bytes, size_t size, size_t maxPages, const AnsiPageSource& pageAt) {
    AnsiReadResult result;
    size_t end = size;
    result.Sauce = ReadSauce(bytes, size, end);
    if (const void* z = std::memchr(bytes, kCtrlZ, end)) end = static_cast<size_t>(static_cast<const uint8_t*>(z) - bytes);
    // Art stored without CR bytes (LF line ends only) has each LF end a line.
    const bool lfEndsLines = end > 0 && std::memchr(bytes, '\r', end) == nullptr;
    AnsiCanvas canvas(result.Sauce.Width, maxPages, pageAt, result);
    for (size_t at = 0; at < end && !canvas.Stopped();) {
        const uint8_t b = bytes[at++];
        switch (b) {
            case 13: canvas.CarriageReturn(); break;
            case 10: canvas.LineFeed(lfEndsLines); break;
            case 9: canvas.Tab(); break;
            case 8: canvas.Back(); break;
            case 7: break;  // the bell has no picture
            case 27:
                if (at < end && bytes[at] == '[') at = ReadControlSequence(bytes, at + 1, end, canvas);
                else if (at < end && bytes[at] == '7') canvas.Save(), ++at;
                else if (at < end && bytes[at] == '8') canvas.Restore(), ++at;
                else if (at < end) ++at;  // ESC and one byte: nothing for a picture
                break;
            default: canvas.Put(b); break;
        }
    }
    canvas.Finish();
    return result;
}
