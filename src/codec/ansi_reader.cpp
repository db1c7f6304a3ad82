// Control functions read from ANSI art:
//   CR, LF, TAB (to the next multiple of 8), BS, Ctrl-Z (end of the text)
//   ESC [ n A / B / C / D       cursor up, down, forward, back (CUU, CUD, CUF, CUB)
//   ESC [ n E / F               down or up n lines, to column 1 (CNL, CPL)
//   ESC [ n G  and  `           to column n (CHA, HPA)
//   ESC [ n d                   to line n (VPA), from 1
//   ESC [ r ; c H  and  f       cursor position (CUP, HVP), from 1
//   ESC [ s / u, ESC 7 / ESC 8  save and restore the cursor
//   ESC [ n J                   erase in display (0 below, 1 above, 2 all and home)
//   ESC [ n K                   erase in line (0 to the end, 1 to the cursor, 2 all)
//   ESC [ n X                   erase n characters from the cursor (ECH)
//   ESC [ ... m                 SGR: 0 1 5 6 7 22 25 27 30-37 39 40-47 49 90-97 100-107,
//                               38 and 48 with 5;n (256 colours) or 2;r;g;b (24-bit),
//                               ';' or ':' between their numbers
// Consumed whole and drawn nothing of: any other CSI sequence (private
// markers ? > = < or an unknown final byte among them), the strings OSC
// (ESC ]), DCS (ESC P), APC (ESC _), PM (ESC ^) and SOS (ESC X) up to their
// BEL or ST (ESC \) or the end of the text, an escape with intermediate
// bytes (ESC ( 0, ESC # 8), and ESC with any other one byte. After the last
// column of a line the cursor waits there: the next character goes to the
// next line, and a CR LF straight after the full line ends it once, not twice.
#include <algorithm>
#include <cstring>

#include "codec/ansi_format.h"
#include "codec/unicode_text.h"
#include "shared/ansi_colour.h"
#include "shared/cp437_text.h"

namespace {

constexpr uint8_t kCtrlZ = 26;
constexpr size_t kMostPages = 1u << 20;  // more than any caller asks for; keeps row numbers small

// The colours as SGR sets them. The colour numbers are PC colours 0-15: 90-97
// and 100-107 choose the bright eight, 30-37 and 40-47 the normal ones; bold
// (1) and blink (5) brighten whatever colour is chosen until 22, 25 or 0.
struct Pen {
    int Foreground = 7;
    int Background = 0;
    bool Bold = false;
    bool Blink = false;  // or a bright background with iCE colours
    bool Reverse = false;

    uint8_t Attribute() const {
        int fg = Foreground & 7, bg = Background & 7;
        if (Reverse) std::swap(fg, bg);
        const bool brightFg = Bold || (Foreground & 8) != 0;
        const bool brightBg = Blink || (Background & 8) != 0;
        return static_cast<uint8_t>(fg | (brightFg ? 8 : 0) | (bg << 4) | (brightBg ? 0x80 : 0));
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
    // The cursor waits after the last column of an 80-column line.
    bool AfterFullLine() const { return width_ == kScreenColumns && column_ >= width_; }

    void Put(uint8_t character) {
        if (column_ >= width_) NewLine();
        const Cell cell{character, pen_.Attribute()};
        if (IsVisible(cell)) result_.Widest = std::max(result_.Widest, column_ + 1);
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
    void ToColumn(long column) { MoveTo(static_cast<long>(row_), column); }
    void ToRow(long row) { MoveTo(row, std::min(column_, width_ - 1)); }
    void Save() { savedRow_ = row_, savedColumn_ = column_; }
    void Restore() { MoveTo(static_cast<long>(savedRow_), savedColumn_); }
    void EraseLine(int mode) {
        const int column = std::min(column_, kScreenColumns - 1);
        const int from = mode == 0 ? column : 0;
        const int to = mode == 1 ? column : kScreenColumns - 1;
        EraseCells(row_, from, to);
    }
    // ECH: n cells from the cursor on become blanks; the cursor stays.
    void EraseCharacters(long count) {
        const int column = std::min(column_, width_ - 1);
        if (column >= kScreenColumns) return;
        EraseCells(row_, column, static_cast<int>(std::min<long>(kScreenColumns - 1, column + count - 1)));
    }
    void EraseDisplay(int mode) {
        const size_t pageTop = row_ / kAnsiPageRows * kAnsiPageRows;
        if (mode == 2) {
            // The whole screen: the page the cursor is on, and the cursor home.
            // A page cleared in this colour and not written since is left
            // as it is, so that repeated clears cost nothing each.
            const uint8_t attribute = pen_.Attribute();
            if (!(blankPage_ == pageTop / kAnsiPageRows && blankAttribute_ == attribute)) {
                for (size_t r = pageTop; r < pageTop + kAnsiPageRows && !Stopped(); ++r)
                    EraseCells(r, 0, kScreenColumns - 1);
                if (!Stopped()) blankPage_ = pageTop / kAnsiPageRows, blankAttribute_ = attribute;
            }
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
    static constexpr size_t kNoPage = static_cast<size_t>(-1);

    // The cell, its page made first; nullptr once the rows or the pages run
    // out. The page is taken to be written to: it is no longer known blank.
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
        if (page == blankPage_) blankPage_ = kNoPage;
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
    size_t blankPage_ = kNoPage;  // the page an erase of the display left all blank, untouched since,
    uint8_t blankAttribute_ = 0;  // and the colour of its blanks
    Pen pen_;
};

// The parameters of a control sequence: each number, and whether a ':' came
// before it (a sub-parameter of the number before, as in 38:2::r:g:b).
// At most 64 of them are kept, in place (a sequence costs no allocation).
struct Parameters {
    static constexpr size_t kMost = 64;
    int Values[kMost];
    bool Sub[kMost];
    size_t Count = 0;
    size_t size() const { return Count; }
    int operator[](size_t i) const { return Values[i]; }
    void Push(int value, bool sub) {
        if (Count == kMost) return;
        Values[Count] = value, Sub[Count] = sub;
        ++Count;
    }
};

// The xterm colour n of 256 as 0xRRGGBB: the 16 of the PC (the VGA's), a
// 6x6x6 cube, then 24 greys.
uint32_t Rgb256(int n) {
    if (n < 16) return kVgaPalette[AnsiColor(n)];
    if (n < 232) {
        static constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
        const int i = n - 16;
        return static_cast<uint32_t>(kLevels[i / 36] << 16 | kLevels[i / 6 % 6] << 8 | kLevels[i % 6]);
    }
    const int grey = 8 + 10 * (n - 232);
    return static_cast<uint32_t>(grey << 16 | grey << 8 | grey);
}

// The PC colour (0 to count - 1) nearest to the colour by the VGA palette,
// as the squared distance of red, green and blue.
int NearestPcColor(uint32_t rgb, int count) {
    int best = 0;
    long bestDistance = -1;
    for (int c = 0; c < count; ++c) {
        long distance = 0;
        for (int shift : {16, 8, 0}) {
            const long d = static_cast<long>((rgb >> shift) & 0xFF) - static_cast<long>((kVgaPalette[c] >> shift) & 0xFF);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) best = c, bestDistance = distance;
    }
    return best;
}

// The colour of 38 or 48 at `at` with what follows it: 5;n or 2;r;g;b, with
// ';' or ':' between. The 16 colours of 5;0-15 are the PC's own; any other
// becomes the nearest PC colour (a background the nearest of 8, or of 16 with
// iCE colours). Every number of it is taken, so that none is read as an SGR
// of its own (5 would be blink). Returns how many numbers after the 38 or 48
// belong to it.
size_t ApplyExtendedColour(Pen& pen, bool background, bool iceColors, const Parameters& parameters, size_t at) {
    // The colon form: the numbers joined to the 38 by ':' belong to it.
    size_t group = at + 1;
    while (group < parameters.size() && parameters.Sub[group]) ++group;
    const bool colons = group > at + 1;
    const size_t end = colons ? group : parameters.size();
    if (at + 1 >= end) return end - at - 1;
    const int kind = parameters[at + 1];
    int colour = -1;
    size_t taken = 1;
    if (kind == 5) {
        if (at + 2 >= end) return end - at - 1;
        const int n = parameters[at + 2];
        taken = colons ? end - at - 1 : 2;
        if (n >= 0 && n < 16) colour = AnsiColor(n);
        else if (n < 256) colour = NearestPcColor(Rgb256(n), background && !iceColors ? 8 : 16);
    } else if (kind == 2) {
        // 2;r;g;b, or with colons 2:r:g:b or 2:space:r:g:b.
        const size_t first = colons && end - at - 1 >= 5 ? at + 3 : at + 2;
        taken = colons ? end - at - 1 : std::min<size_t>(4, end - at - 1);
        if (first + 2 < end) {
            auto level = [&](size_t i) { return static_cast<uint32_t>(std::clamp(parameters[i], 0, 255)); };
            const uint32_t rgb = level(first) << 16 | level(first + 1) << 8 | level(first + 2);
            colour = NearestPcColor(rgb, background && !iceColors ? 8 : 16);
        }
    } else {
        taken = colons ? end - at - 1 : 1;
    }
    if (colour >= 0) (background ? pen.Background : pen.Foreground) = colour;
    return taken;
}

void ApplySgr(Pen& pen, bool iceColors, const Parameters& parameters) {
    if (parameters.size() == 0) {
        pen = Pen{};
        return;
    }
    for (size_t i = 0; i < parameters.size(); ++i) {
        const int p = parameters[i];
        if (p == 0) pen = Pen{};
        else if (p == 1) pen.Bold = true;
        else if (p == 5 || p == 6) pen.Blink = true;
        else if (p == 7) pen.Reverse = true;
        else if (p == 22) pen.Bold = false;
        else if (p == 25) pen.Blink = false;
        else if (p == 27) pen.Reverse = false;
        else if (p >= 30 && p <= 37) pen.Foreground = AnsiColor(p - 30);
        else if (p == 38 || p == 48) i += ApplyExtendedColour(pen, p == 48, iceColors, parameters, i);
        else if (p == 39) pen.Foreground = 7;
        else if (p >= 40 && p <= 47) pen.Background = AnsiColor(p - 40);
        else if (p == 49) pen.Background = 0;
        else if (p >= 90 && p <= 97) pen.Foreground = AnsiColor(p - 90) | 8;
        else if (p >= 100 && p <= 107) pen.Background = AnsiColor(p - 100) | 8;
        // Sub-parameters of anything else (4:3, a curly underline) are passed over.
        while (i + 1 < parameters.size() && parameters.Sub[i + 1]) ++i;
    }
}

int Parameter(const Parameters& parameters, size_t index, int otherwise) {
    return index < parameters.size() && parameters[index] > 0 ? parameters[index] : otherwise;
}

// Reads one control sequence after ESC [ ; returns the position after it.
size_t ReadControlSequence(const uint8_t* text, size_t at, size_t end, bool iceColors, AnsiCanvas& canvas) {
    Parameters parameters;
    int value = -1;
    bool sub = false;  // the number being read came after a ':'
    bool private_ = false;
    bool intermediate = false;
    auto push = [&](bool nextSub) {
        parameters.Push(std::max(value, 0), sub);
        value = -1;
        sub = nextSub;
    };
    while (at < end) {
        const uint8_t b = text[at++];
        if (b >= '0' && b <= '9') {
            value = std::min(value < 0 ? 0 : value, 100000) * 10 + (b - '0');
        } else if (b == ';' || b == ':') {
            push(b == ':');
        } else if (b >= 0x3C && b <= 0x3F) {
            private_ = true;  // ESC [ ? ... : modes of a terminal, not of the picture
        } else if (b >= 0x20 && b <= 0x2F) {
            intermediate = true;  // ESC [ 1 SP q and the like: no picture in them
        } else if (b >= 0x40 && b <= 0x7E) {
            if (value >= 0 || sub) push(false);
            if (private_ || intermediate) return at;
            const int n = Parameter(parameters, 0, 1);
            switch (b) {
                case 'A': canvas.MoveBy(-n, 0); break;
                case 'B': canvas.MoveBy(n, 0); break;
                case 'C': canvas.MoveBy(0, n); break;
                case 'D': canvas.MoveBy(0, -n); break;
                case 'E': canvas.MoveBy(n, -100000); break;
                case 'F': canvas.MoveBy(-n, -100000); break;
                case 'G':
                case '`': canvas.ToColumn(n - 1); break;
                case 'd': canvas.ToRow(n - 1); break;
                case 'H':
                case 'f': canvas.MoveTo(Parameter(parameters, 0, 1) - 1, Parameter(parameters, 1, 1) - 1); break;
                case 's': canvas.Save(); break;
                case 'u': canvas.Restore(); break;
                case 'J': canvas.EraseDisplay(parameters.size() == 0 ? 0 : parameters[0]); break;
                case 'K': canvas.EraseLine(parameters.size() == 0 ? 0 : parameters[0]); break;
                case 'X': canvas.EraseCharacters(n); break;
                case 'm': ApplySgr(canvas.pen(), iceColors, parameters); break;
                default: break;
            }
            return at;
        } else {
            return at - 1;  // a broken sequence ends before the byte that broke it
        }
    }
    return at;
}

// The escapes that open a terminal string: OSC ], DCS P, APC _, PM ^, SOS X.
bool OpensString(uint8_t b) { return b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X'; }

// The position after a terminal string whose body starts at `at`: after its
// BEL or ST (ESC \), or the end of the text when it has neither.
size_t SkipString(const uint8_t* text, size_t at, size_t end) {
    for (; at < end; ++at) {
        if (text[at] == 7) return at + 1;
        if (text[at] == 27 && at + 1 < end && text[at + 1] == '\\') return at + 2;
    }
    return end;
}

// Reads what follows an ESC at `at`; returns the position after it.
size_t ReadEscape(const uint8_t* text, size_t at, size_t end, bool iceColors, AnsiCanvas& canvas) {
    if (at >= end) return at;
    const uint8_t b = text[at];
    if (b == '[') return ReadControlSequence(text, at + 1, end, iceColors, canvas);
    if (OpensString(b)) return SkipString(text, at + 1, end);
    if (b == '7') return canvas.Save(), at + 1;
    if (b == '8') return canvas.Restore(), at + 1;
    if (b == 27) return at;  // ESC ESC: the first is given up, the second begins again
    if (b >= 0x20 && b <= 0x2F) {
        // Intermediate bytes, then the final byte: ESC ( 0, ESC ) B, ESC # 8.
        while (at < end && text[at] >= 0x20 && text[at] <= 0x2F) ++at;
        return at < end && text[at] >= 0x30 && text[at] <= 0x7E ? at + 1 : at;
    }
    return at + 1;  // ESC and one byte: nothing for a picture
}

// The code page 437 code of the UTF-8 character at `at` (its length in
// `length`); '?' for one the PC set lacks, counted.
uint8_t Utf8CharacterAt(const uint8_t* text, size_t at, size_t end, size_t& length, AnsiReadResult& result) {
    const Utf8Character c = DecodeUtf8(std::string_view(reinterpret_cast<const char*>(text + at), end - at));
    length = std::max<size_t>(c.Length, 1);
    const int code = c.Valid ? Cp437CodeOf(c.Value) : -1;
    if (code >= 0) return static_cast<uint8_t>(code);
    ++result.Unmapped;
    return '?';
}

}  // namespace

AnsiReadResult ReadAnsi(const uint8_t* bytes, size_t size, size_t maxPages, const AnsiPageSource& pageAt) {
    AnsiReadResult result;
    size_t end = size;
    result.Sauce = ReadSauce(bytes, size, end);
    if (const void* z = end > 0 ? std::memchr(bytes, kCtrlZ, end) : nullptr) end = static_cast<size_t>(static_cast<const uint8_t*>(z) - bytes);
    // Art stored without CR bytes (LF line ends only) has each LF end a line.
    const bool lfEndsLines = end > 0 && std::memchr(bytes, '\r', end) == nullptr;
    // A SAUCE record belongs to code page art; without one, UTF-8 text is Unicode.
    result.Utf8 = !result.Sauce.Present && IsUtf8WithMultiByte(bytes, end);
    const bool iceColors = result.Sauce.IceColors;
    AnsiCanvas canvas(result.Sauce.Width, maxPages, pageAt, result);
    for (size_t at = 0; at < end && !canvas.Stopped();) {
        const uint8_t b = bytes[at++];
        switch (b) {
            case 13:
                // Art written for terminals of any width ends full rows with CR LF too.
                if (canvas.AfterFullLine() && at < end && bytes[at] == 10) result.FullRowsEndCrLf = true;
                canvas.CarriageReturn();
                break;
            case 10: canvas.LineFeed(lfEndsLines); break;
            case 9: canvas.Tab(); break;
            case 8: canvas.Back(); break;
            case 7: break;  // the bell has no picture
            case 27: at = ReadEscape(bytes, at, end, iceColors, canvas); break;
            default:
                if (result.Utf8 && b >= 0x80) {
                    size_t length = 1;
                    canvas.Put(Utf8CharacterAt(bytes, at - 1, end, length, result));
                    at += length - 1;
                } else {
                    canvas.Put(b);
                }
                break;
        }
    }
    canvas.Finish();
    return result;
}
