// The renderer. Every byte it sends to the terminal:
//
//   ESC [ 0 m ESC [ 2 J         full repaint: colours reset, screen cleared
//   ESC [ H, ESC [ r H,         cursor to a row and column (1-based; the
//   ESC [ r ; c H               short forms for column 1 and the home cell)
//   ESC [ c G                   cursor to a column of the same row
//   CR, BS                      cursor to column 1, one column left
//   ESC [ p ; ... m             colours, only the parts that changed:
//                                 16 colours: 30-37 / 90-97 foreground,
//                                 40-47 background; 24-bit: 38;2;r;g;b and
//                                 48;2;r;g;b; 256 colours: 38;5;n and
//                                 48;5;n; 5 / 25 blink on / off
//                                 (attribute bit 7); 0 when nothing is known.
//                                 With bright backgrounds (iCE colours)
//                                 bit 7 is part of the background instead:
//                                 100-107 or its VGA colour, and no blink.
//                                 On the Linux console (BoldIsBright): 1 /
//                                 22 bright / dim foreground with 30-37,
//                                 40-47 backgrounds and 5 / 25 for bit 7
//   UTF-8 glyphs                the cells' code page 437 characters
//   bytes 20-7E, A0-FF          in an 8-bit terminal instead: each cell's
//                               character in the terminal's set (never
//                               80-9F, its C1 controls), or the stand-in
//                               from its line-drawing set, switched on and
//                               off with terminfo's smacs and rmacs (in
//                               xterm ESC ( 0 and ESC ( B)
//   ESC [ n SP q                cursor style: 1 blinking block, 3 blinking
//                               underline (DECSCUSR)
//   ESC [ ? 25 l, ESC [ ? 25 h  cursor hidden (start line bit 5), shown
#include "platform/renderer.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/cp437.h"

namespace platform {

namespace {

// The squared distance of two 0xRRGGBB colours.
constexpr int Distance(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

// The colour of a 256-colour palette entry 16-255 (xterm's levels).
constexpr uint32_t EntryColor(int entry) {
    if (entry >= 232) {
        const uint32_t grey = static_cast<uint32_t>(8 + 10 * (entry - 232));
        return grey << 16 | grey << 8 | grey;
    }
    constexpr uint32_t kLevels[6] = {0, 95, 135, 175, 215, 255};
    const int cube = entry - 16;
    return kLevels[cube / 36] << 16 | kLevels[cube / 6 % 6] << 8 | kLevels[cube % 6];
}

}  // namespace

const uint8_t Cube256Table[16] = {
    16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231,
};

namespace {

// The entry 16-255 nearest to a colour (the lower one of two as near).
constexpr int NearestEntry(uint32_t rgb) {
    int best = 16;
    for (int entry = 17; entry < 256; ++entry)
        if (Distance(EntryColor(entry), rgb) < Distance(EntryColor(best), rgb)) best = entry;
    return best;
}

// The table holds what the search gives (brown 0xAA5500 is 130, 0xAF5F00).
static_assert(NearestEntry(0xAA5500) == 130 && NearestEntry(0x000000) == 16 && NearestEntry(0xFFFFFF) == 231 &&
              NearestEntry(0x555555) == 240 && NearestEntry(0xFF5555) == 203 && NearestEntry(0x5555FF) == 63);

}  // namespace

namespace {

void AppendNumber(std::string& out, int value) {
    char digits[12];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr);
}

void AppendRgb(std::string& out, const char* lead, int pcColor) {
    const uint32_t rgb = VgaPaletteTable[pcColor];
    out += lead;
    AppendNumber(out, static_cast<int>(rgb >> 16));
    out += ';';
    AppendNumber(out, static_cast<int>((rgb >> 8) & 0xFF));
    out += ';';
    AppendNumber(out, static_cast<int>(rgb & 0xFF));
}

void AppendCubeEntry(std::string& out, const char* lead, int pcColor) {
    out += lead;
    AppendNumber(out, Cube256Table[pcColor]);
}

void AppendForeground(std::string& out, int color, ColorMode mode) {
    if (mode == ColorMode::TrueColor) return AppendRgb(out, "38;2;", color);
    if (mode == ColorMode::Cube256) return AppendCubeEntry(out, "38;5;", color);
    const int ansi = AnsiColor(color);
    AppendNumber(out, ansi < 8 ? 30 + ansi : 90 + ansi - 8);
}

void AppendBackground(std::string& out, int color, ColorMode mode) {
    if (mode == ColorMode::TrueColor) return AppendRgb(out, "48;2;", color);
    if (mode == ColorMode::Cube256) return AppendCubeEntry(out, "48;5;", color);
    const int ansi = AnsiColor(color);
    AppendNumber(out, ansi < 8 ? 40 + ansi : 100 + ansi - 8);
}

// The Linux console's foreground: intensity (1 or 22) when it changes, and
// 30-37 when the colour does. After 0 the intensity is off.
void AppendConsoleForeground(std::string& out, int from, int to, const auto& separate) {
    const bool bright = (to & 0x08) != 0;
    if (from < 0 ? bright : bright != ((from & 0x08) != 0)) {
        separate();
        out += bright ? "1" : "22";
    }
    if (from < 0 || (from & 0x07) != (to & 0x07)) {
        separate();
        AppendNumber(out, 30 + AnsiColor(to & 0x07));
    }
}

// One SGR with the parts of `to` that differ from `from` (-1: all of them).
// With bright backgrounds bit 7 belongs to the background and nothing blinks.
void SetColors(std::string& out, int from, int to, ColorMode mode, bool brightBackgrounds, bool boldIsBright) {
    if (from == to) return;
    out += "\x1b[";
    const size_t start = out.size();
    auto separate = [&] {
        if (out.size() > start) out += ';';
    };
    if (from < 0) out += '0';
    const bool console = boldIsBright && mode == ColorMode::Ansi16;
    if (console) brightBackgrounds = false;  // the console has no bright backgrounds of its own
    if (console) {
        AppendConsoleForeground(out, from, to, separate);
    } else if (from < 0 || (from & 0x0F) != (to & 0x0F)) {
        separate();
        AppendForeground(out, to & 0x0F, mode);
    }
    const int backgroundBits = brightBackgrounds ? 0xF0 : 0x70;
    if (from < 0 || (from & backgroundBits) != (to & backgroundBits)) {
        separate();
        AppendBackground(out, (to & backgroundBits) >> 4, mode);
    }
    if (brightBackgrounds) {
        // nothing blinks
    } else if (from < 0 ? (to & 0x80) != 0 : (from & 0x80) != (to & 0x80)) {
        separate();
        out += (to & 0x80) ? "5" : "25";
    }
    out += 'm';
}

// Bytes of "ESC [ c G" for a column (0-based).
size_t ColumnMoveCost(int column) { return column + 1 < 10 ? 4 : 5; }

void MoveCursor(std::string& out, TerminalScreen& shown, int row, int column) {
    if (shown.CursorRow == row && shown.CursorColumn == column) return;
    if (shown.CursorRow == row && shown.CursorColumn >= 0) {
        if (column == 0) {
            out += '\r';
        } else if (column == shown.CursorColumn - 1) {
            out += '\b';
        } else {
            out += "\x1b[";
            AppendNumber(out, column + 1);
            out += 'G';
        }
    } else if (row == 0 && column == 0) {
        out += "\x1b[H";
    } else {
        out += "\x1b[";
        AppendNumber(out, row + 1);
        if (column != 0) {
            out += ';';
            AppendNumber(out, column + 1);
        }
        out += 'H';
    }
    shown.CursorRow = row;
    shown.CursorColumn = column;
}

// How the cells go out: the colour mode and the terminal's traits.
struct RenderStyle {
    ColorMode Mode;
    const TerminalTraits& Traits;
};

// The bytes of a cell's character: UTF-8, or in an 8-bit terminal its byte,
// with the line-drawing set switched on or off first where that changes.
void PutGlyph(std::string& out, TerminalScreen& shown, uint8_t code, const RenderStyle& style) {
    const NarrowGlyphs* glyphs = style.Traits.Glyphs;
    if (glyphs == nullptr) {
        out += Cp437Utf8(code);
        return;
    }
    if (glyphs->LineDrawing[code] != shown.LineDrawing) {
        out += glyphs->LineDrawing[code] ? glyphs->LineDrawingOn : glyphs->LineDrawingOff;
        shown.LineDrawing = glyphs->LineDrawing[code];
    }
    out += glyphs->Byte[code];
}

// The bytes a cell's character takes when the line-drawing set stays as it
// is; 0 when it would have to be switched.
size_t GlyphCost(const TerminalScreen& shown, uint8_t code, const RenderStyle& style) {
    const NarrowGlyphs* glyphs = style.Traits.Glyphs;
    if (glyphs == nullptr) return Cp437Utf8(code).size();
    return glyphs->LineDrawing[code] == shown.LineDrawing ? 1 : 0;
}

// Writes one cell where the terminal's cursor stands; the cursor advances,
// except that after the last column its place is left unknown (terminals
// differ in how they hold a pending line wrap).
void PutCell(std::string& out, TerminalScreen& shown, int row, int column, Cell cell, const RenderStyle& style) {
    SetColors(out, shown.Attribute, cell.Attribute, style.Mode, shown.BrightBackgrounds, style.Traits.BoldIsBright);
    shown.Attribute = cell.Attribute;
    PutGlyph(out, shown, cell.Character, style);
    shown.Cells[row][column] = cell;
    if (column + 1 < kScreenColumns) {
        shown.CursorColumn = column + 1;
    } else {
        shown.CursorRow = shown.CursorColumn = -1;
    }
}

bool SameCell(Cell a, Cell b) { return a.Character == b.Character && a.Attribute == b.Attribute; }

// Moving over unchanged cells from the terminal's cursor to `column` by
// writing them again, when that is no longer than a cursor move: they must
// be in the colours now in force (and, in an 8-bit terminal, in the
// character set now in force).
bool RewriteGap(std::string& out, TerminalScreen& shown, int row, int column, const RenderStyle& style) {
    if (shown.CursorRow != row || shown.CursorColumn < 0 || shown.CursorColumn >= column) return false;
    size_t cost = 0;
    for (int c = shown.CursorColumn; c < column; ++c) {
        if (shown.Cells[row][c].Attribute != shown.Attribute) return false;
        const size_t glyphCost = GlyphCost(shown, shown.Cells[row][c].Character, style);
        if (glyphCost == 0) return false;
        cost += glyphCost;
        if (cost > ColumnMoveCost(column)) return false;
    }
    for (int c = shown.CursorColumn; c < column; ++c) PutCell(out, shown, row, c, shown.Cells[row][c], style);
    return true;
}

// The DECSCUSR style of a cursor shape: a block when it starts in the upper
// half of the cell, an underline otherwise; both blink, as the PC's does.
int CursorStyle(int startLine) { return (startLine & 0x1F) < 4 ? 1 : 3; }

constexpr int kCellsPerWord = 4;                            // a 64-bit word holds four cells
constexpr int kRowWords = kScreenColumns / kCellsPerWord;  // 20 words a row
static_assert(sizeof(Cell) == 2 && kScreenColumns % kCellsPerWord == 0);

// The XOR of the two rows' i-th 64-bit word: zero where its four cells are
// the same.
uint64_t WordDifference(const Cell* now, const Cell* before, int i) {
    uint64_t a;
    uint64_t b;
    std::memcpy(&a, now + i * kCellsPerWord, sizeof a);
    std::memcpy(&b, before + i * kCellsPerWord, sizeof b);
    return a ^ b;
}

// Built twice on x86-64 with the GNU C library, for AVX2 and for the
// baseline, the choice made when the program starts (by the processor it
// finds): the row comparison is most of an update's work.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__GLIBC__)
#define TESSELA_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define TESSELA_WIDE_VECTORS
#endif

// A bit per row (bit r for row r) whose cells differ anywhere: every word of
// every row compared, without a branch inside a row.
TESSELA_WIDE_VECTORS uint32_t DifferingRows(const Cell (&now)[kScreenRows][kScreenColumns],
                                            const Cell (&before)[kScreenRows][kScreenColumns]) {
    uint32_t rows = 0;
    for (int row = 0; row < kScreenRows; ++row) {
        uint64_t any = 0;
        for (int i = 0; i < kRowWords; ++i) any |= WordDifference(now[row], before[row], i);
        rows |= static_cast<uint32_t>(any != 0) << row;
    }
    return rows;
}

// The cell in a word's difference that comes first (lowest) or last: cells
// lie in memory order, the low bytes first on a little-endian machine.
int FirstCellOf(uint64_t difference) {
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(difference) / 16;
    else return std::countl_zero(difference) / 16;
}
int LastCellOf(uint64_t difference) {
    if constexpr (std::endian::native == std::endian::little) return kCellsPerWord - 1 - std::countl_zero(difference) / 16;
    else return kCellsPerWord - 1 - std::countr_zero(difference) / 16;
}

}  // namespace

void ForgetScreen(TerminalScreen& shown) { shown = TerminalScreen{}; }

CellSpan ChangedCells(const Cell (&now)[kScreenColumns], const Cell (&before)[kScreenColumns]) {
    // A bit per word that differs, gathered without a branch; the first and
    // the last of them hold the ends of the stretch.
    uint32_t words = 0;
    for (int i = 0; i < kRowWords; ++i) words |= static_cast<uint32_t>(WordDifference(now, before, i) != 0) << i;
    if (words == 0) return CellSpan{0, -1};
    const int first = std::countr_zero(words);
    const int last = 31 - std::countl_zero(words);
    return CellSpan{first * kCellsPerWord + FirstCellOf(WordDifference(now, before, first)),
                    last * kCellsPerWord + LastCellOf(WordDifference(now, before, last))};
}

void RenderDisplay(TerminalScreen& shown, const ScreenImage& memory, const HardwareCursorState& cursor,
                   ColorMode mode, std::string& out, bool brightBackgrounds, const TerminalTraits& traits) {
    const RenderStyle cells{mode, traits};
    // Another meaning of bit 7 changes how every cell that has it looks.
    const bool repaint = !shown.Known || shown.BrightBackgrounds != brightBackgrounds;
    if (repaint) {
        shown.BrightBackgrounds = brightBackgrounds;
        out += "\x1b[0m\x1b[2J";
        if (traits.Glyphs != nullptr) out += traits.Glyphs->LineDrawingOff;  // in whatever set it was
        shown.LineDrawing = false;
        shown.Attribute = -1;
        shown.CursorRow = shown.CursorColumn = -1;
        shown.Known = true;
    }
    // Rows that have not changed are passed over; in a changed row only the
    // stretch from its first to its last changed cell is walked: the cells
    // around it are the same, and the walk skips those anyway.
    const uint32_t changedRows = repaint ? ~0u : DifferingRows(memory.Cells, shown.Cells);
    for (int row = 0; row < kScreenRows; ++row) {
        if ((changedRows >> row & 1) == 0) continue;
        const CellSpan span =
            repaint ? CellSpan{0, kScreenColumns - 1} : ChangedCells(memory.Cells[row], shown.Cells[row]);
        for (int column = span.First; column <= span.Last; ++column) {
            const Cell cell = memory.Cells[row][column];
            if (!repaint && SameCell(cell, shown.Cells[row][column])) continue;
            if (!RewriteGap(out, shown, row, column, cells)) MoveCursor(out, shown, row, column);
            PutCell(out, shown, row, column, cell, cells);
        }
    }
    const bool onGrid = cursor.Row >= 0 && cursor.Row < kScreenRows && cursor.Column >= 0 &&
                        cursor.Column < kScreenColumns;
    const bool visible = (cursor.StartLine & 0x20) == 0 && onGrid;
    if (!visible) {
        if (shown.CursorVisible != 0) out += "\x1b[?25l";
        shown.CursorVisible = 0;
        return;
    }
    const int style = CursorStyle(cursor.StartLine);
    if (shown.CursorStyle != style) {
        out += "\x1b[";
        AppendNumber(out, style);
        out += " q";
        shown.CursorStyle = style;
    }
    MoveCursor(out, shown, cursor.Row, cursor.Column);
    if (shown.CursorVisible != 1) out += "\x1b[?25h";
    shown.CursorVisible = 1;
}

}  // namespace platform
