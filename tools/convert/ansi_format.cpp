// Control functions read from ANSI art:
//   CR, LF, TAB (to the next multiple of 8), BS, Ctrl-Z (end of the text)
//   ESC [ n A / B / C / D       cursor up, down, forward, back (CUU, CUD, CUF, CUB)
//   ESC [ r ; c H  and  f       cursor position (CUP, HVP), from 1
//   ESC [ s / u, ESC 7 / ESC 8  save and restore the cursor
//   ESC [ n J                   erase in display (0 below, 1 above, 2 all and home)
//   ESC [ n K                   erase in line (0 to the end, 1 to the cursor, 2 all)
//   ESC [ ... m                 SGR: 0 1 5 7 22 25 27 30-37 39 40-47 49 90-97 100-107
// Any other escape sequence is read and ignored. Written: ESC [ 0 m, and
// ESC [ 0 ; 1 ; 5 ; 3f ; 4b m colour changes.
#include "ansi_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr int kMaxRows = kPageRows * 2000;  // cursor moves cannot make more pages than this
constexpr uint8_t kCtrlZ = 26;

// ANSI colour numbers have red in bit 0 and blue in bit 2; the PC's are the
// other way round.
int SwapRedBlue(int color) { return (color & 2) | ((color & 1) << 2) | ((color & 4) >> 2); }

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

class AnsiCanvas {
public:
    explicit AnsiCanvas(int width) : width_(std::clamp(width, 1, 1000)) {}

    void Put(uint8_t character) {
        if (column_ >= width_) NewLine();
        if (column_ < kScreenColumns) At(row_, column_) = Cell{character, pen_.Attribute()};
        ++column_;
    }
    void CarriageReturn() { column_ = 0; }
    void LineFeed() { MoveTo(row_ + 1, column_ >= width_ ? width_ - 1 : column_); }
    void NewLine() { MoveTo(row_ + 1, 0); }
    void Tab() { column_ = std::min(width_ - 1, (column_ / 8 + 1) * 8); }
    void Back() { column_ = std::max(0, std::min(column_, width_ - 1) - 1); }
    void MoveTo(int row, int column) {
        row_ = std::clamp(row, 0, kMaxRows - 1);
        column_ = std::clamp(column, 0, width_ - 1);
    }
    void MoveBy(int rows, int columns) { MoveTo(row_ + rows, std::min(column_, width_ - 1) + columns); }
    void Save() { savedRow_ = row_, savedColumn_ = column_; }
    void Restore() { MoveTo(savedRow_, savedColumn_); }
    void EraseLine(int mode) {
        const int column = std::min(column_, kScreenColumns - 1);
        const int from = mode == 0 ? column : 0;
        const int to = mode == 1 ? column : kScreenColumns - 1;
        for (int c = from; c <= to; ++c) At(row_, c) = Cell{' ', pen_.Attribute()};
    }
    void EraseDisplay(int mode) {
        const int pageTop = row_ / kPageRows * kPageRows;
        if (mode == 2) {
            // The whole screen: the page the cursor is on, and the cursor home.
            for (int r = pageTop; r < pageTop + kPageRows; ++r) EraseRow(r);
            MoveTo(pageTop, 0);
            return;
        }
        EraseLine(mode);
        if (mode == 0)
            for (int r = row_ + 1; r < pageTop + kPageRows; ++r) EraseRow(r);
        else
            for (int r = pageTop; r < row_; ++r) EraseRow(r);
    }
    Pen& pen() { return pen_; }
    int row() const { return row_; }

    Pages Finish() {
        if (pages_.empty()) pages_.push_back(BlankImage());
        return std::move(pages_);
    }

private:
    Cell& At(int row, int column) {
        const size_t page = static_cast<size_t>(row / kPageRows);
        while (pages_.size() <= page) pages_.push_back(BlankImage());
        return pages_[page].Cells[row % kPageRows][column];
    }
    void EraseRow(int row) {
        for (int c = 0; c < kScreenColumns; ++c) At(row, c) = Cell{' ', pen_.Attribute()};
    }

    int width_;
    int row_ = 0, column_ = 0;
    int savedRow_ = 0, savedColumn_ = 0;
    Pen pen_;
    Pages pages_;
};

void ApplySgr(Pen& pen, const std::vector<int>& parameters) {
    if (parameters.empty()) {
        pen = Pen{};
        return;
    }
    for (int p : parameters) {
        if (p == 0) pen = Pen{};
        else if (p == 1) pen.Bright = true;
        else if (p == 5 || p == 6) pen.Blink = true;
        else if (p == 7) pen.Reverse = true;
        else if (p == 22) pen.Bright = false;
        else if (p == 25) pen.Blink = false;
        else if (p == 27) pen.Reverse = false;
        else if (p >= 30 && p <= 37) pen.Foreground = SwapRedBlue(p - 30);
        else if (p == 39) pen.Foreground = 7;
        else if (p >= 40 && p <= 47) pen.Background = SwapRedBlue(p - 40);
        else if (p == 49) pen.Background = 0;
        else if (p >= 90 && p <= 97) pen.Foreground = SwapRedBlue(p - 90), pen.Bright = true;
        else if (p >= 100 && p <= 107) pen.Background = SwapRedBlue(p - 100), pen.Blink = true;
    }
}

int Parameter(const std::vector<int>& parameters, size_t index, int otherwise) {
    return index < parameters.size() && parameters[index] > 0 ? parameters[index] : otherwise;
}

// Reads one control sequence after ESC [ ; returns the position after it.
size_t ReadControlSequence(const Bytes& text, size_t at, size_t end, AnsiCanvas& canvas) {
    std::vector<int> parameters;
    int value = -1;
    bool private_ = false;
    while (at < end) {
        const uint8_t b = static_cast<uint8_t>(text[at++]);
        if (b >= '0' && b <= '9') {
            value = std::min(value < 0 ? 0 : value, 100000) * 10 + (b - '0');
        } else if (b == ';') {
            parameters.push_back(std::max(value, 0));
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

SauceRecord ReadSauce(const Bytes& file) {
    SauceRecord sauce;
    if (file.size() < 128) return sauce;
    const size_t at = file.size() - 128;
    if (file.compare(at, 7, "SAUCE00") != 0) return sauce;
    sauce.Present = true;
    sauce.Title = file.substr(at + 7, 35);
    sauce.Title.erase(sauce.Title.find_last_not_of(' ') + 1);
    const int dataType = static_cast<uint8_t>(file[at + 94]);
    const int width = static_cast<uint8_t>(file[at + 96]) | static_cast<uint8_t>(file[at + 97]) << 8;
    sauce.Lines = static_cast<uint8_t>(file[at + 98]) | static_cast<uint8_t>(file[at + 99]) << 8;
    if (dataType == 1 && width > 0) sauce.Width = width;
    sauce.IceColors = (static_cast<uint8_t>(file[at + 105]) & 1) != 0;
    return sauce;
}

Pages ReadAnsi(const Bytes& file) {
    const SauceRecord sauce = ReadSauce(file);
    size_t end = sauce.Present ? file.size() - 128 : file.size();
    if (const size_t z = file.find(static_cast<char>(kCtrlZ)); z != Bytes::npos && z < end) end = z;
    AnsiCanvas canvas(sauce.Width);
    for (size_t at = 0; at < end;) {
        const uint8_t b = static_cast<uint8_t>(file[at++]);
        switch (b) {
            case 13: canvas.CarriageReturn(); break;
            case 10: canvas.LineFeed(); break;
            case 9: canvas.Tab(); break;
            case 8: canvas.Back(); break;
            case 7: break;  // the bell has no picture
            case 27:
                if (at < end && file[at] == '[') at = ReadControlSequence(file, at + 1, end, canvas);
                else if (at < end && file[at] == '7') canvas.Save(), ++at;
                else if (at < end && file[at] == '8') canvas.Restore(), ++at;
                else if (at < end) ++at;  // ESC and one byte: nothing for a picture
                break;
            default: canvas.Put(b); break;
        }
    }
    return canvas.Finish();
}

namespace {

void AppendSgr(Bytes& out, uint8_t attribute) {
    char code[32];
    std::snprintf(code, sizeof code, "\x1b[0%s%s;3%d;4%dm", (attribute & 8) ? ";1" : "",
                  (attribute & 0x80) ? ";5" : "", SwapRedBlue(attribute & 7), SwapRedBlue((attribute >> 4) & 7));
    out += code;
}

// Bytes that an ANSI reader takes as control functions cannot stand for
// themselves; they are written as spaces.
uint8_t Printable(uint8_t character) {
    switch (character) {
        case 0: case 7: case 8: case 9: case 10: case 13: case 26: case 27: return ' ';
        default: return character;
    }
}

void AppendSauce(Bytes& out, const std::string& title, size_t fileSize, int lines) {
    Bytes record(128, '\0');
    std::memcpy(record.data(), "SAUCE00", 7);
    auto field = [&](size_t at, size_t width, const std::string& text) {
        for (size_t i = 0; i < width; ++i) record[at + i] = i < text.size() ? text[i] : ' ';
    };
    field(7, 35, title);
    field(42, 20, "");
    field(62, 20, "");
    char date[9];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y%m%d", std::gmtime(&now));
    field(82, 8, date);
    for (int i = 0; i < 4; ++i) record[90 + i] = static_cast<char>((fileSize >> (8 * i)) & 0xFF);
    record[94] = 1;  // character data
    record[95] = 1;  // ANSi
    record[96] = 80;
    record[97] = 0;
    record[98] = static_cast<char>(lines & 0xFF);
    record[99] = static_cast<char>((lines >> 8) & 0xFF);
    record[104] = 0;  // no comments
    record[105] = 0;  // bit 7 is blink
    std::memcpy(&record[106], "IBM VGA", 7);
    out += static_cast<char>(kCtrlZ);
    out += record;
}

}  // namespace

Bytes WriteAnsi(const Pages& pages, bool sauce, const std::string& title) {
    Bytes out = "\x1b[0m";
    int inForce = 7;  // after ESC [ 0 m
    for (const ScreenImage& page : pages) {
        for (int row = 0; row < kPageRows; ++row) {
            int last = kScreenColumns - 1;
            while (last >= 0 && IsBlankCell(page.Cells[row][last])) --last;
            for (int column = 0; column <= last; ++column) {
                const Cell cell = page.Cells[row][column];
                if (cell.Attribute != inForce) AppendSgr(out, cell.Attribute), inForce = cell.Attribute;
                out += static_cast<char>(Printable(cell.Character));
            }
            out += "\r\n";
        }
    }
    out += "\x1b[0m";
    if (sauce) AppendSauce(out, title, out.size(), static_cast<int>(pages.size()) * kPageRows);
    return out;
}
