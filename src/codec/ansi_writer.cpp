// Written: ESC [ 0 m at the start and the end, ESC [ 0 ; 1 ; 5 ; 3f ; 4b m
// colour changes (for UTF-8 art ESC [ 0 ; 9f ; 4b m or 10b m for the bright
// colours), the cells' characters, CR LF line ends.
#include <bit>
#include <cstring>
#include <vector>

#include "codec/ansi_format.h"
#include "codec/row_split.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "shared/ansi_colour.h"
#include "shared/cp437_text.h"

namespace {

constexpr uint8_t kResetAttribute = 0x07;  // the colour after ESC [ 0 m
constexpr size_t kMostSgr = 16;            // the longest colour change, "\x1b[0;1;5;37;47m", and room
constexpr size_t kMostCharacter = 4;       // the longest character, a glyph in UTF-8

// A table of short byte strings, one per code: built once, copied whole.
struct CodeTable {
    char Bytes[256][kMostSgr];
    uint8_t Length[256];
};

void Put(CodeTable& table, int code, const char* text) {
    const size_t length = std::strlen(text);
    std::memcpy(table.Bytes[code], text, length);
    table.Length[code] = static_cast<uint8_t>(length);
}

// The colour change to each attribute. For a DOS viewer: bold (1) for a
// bright foreground and blink (5) for bit 7. For a modern terminal (UTF-8
// art): the bright colour codes 90-97, and with iCE colours 100-107 for a
// bright background; otherwise bit 7 blinks.
CodeTable MakeSgrTable(bool modern, bool iceColors) {
    CodeTable table{};
    for (int a = 0; a < 256; ++a) {
        const int fg = AnsiColor(a & 7), bg = AnsiColor((a >> 4) & 7);
        const bool bright = (a & 8) != 0, bit7 = (a & 0x80) != 0;
        std::string code = "\x1b[0";
        if (!modern) {
            if (bright) code += ";1";
            if (bit7) code += ";5";
            code += ";3" + std::to_string(fg) + ";4" + std::to_string(bg);
        } else {
            if (bit7 && !iceColors) code += ";5";
            code += (bright ? ";9" : ";3") + std::to_string(fg);
            code += (bit7 && iceColors ? ";10" : ";4") + std::to_string(bg);
        }
        code += 'm';
        Put(table, a, code.c_str());
    }
    return table;
}

// Each code's character. Bytes that an ANSI reader takes as control
// functions cannot stand for themselves in code page art; they are written
// as spaces. In UTF-8 every code is its glyph (code 0, a blank, a space).
CodeTable MakeCharacterTable(bool utf8) {
    CodeTable table{};
    for (int c = 0; c < 256; ++c) {
        if (utf8) {
            table.Length[c] = static_cast<uint8_t>(EncodeUtf8(kCp437Unicode[c], table.Bytes[c]));
            continue;
        }
        const bool control = c == 0 || c == 7 || c == 8 || c == 9 || c == 10 || c == 13 || c == 26 || c == 27;
        table.Bytes[c][0] = static_cast<char>(control ? ' ' : c);
        table.Length[c] = 1;
    }
    return table;
}

const CodeTable kSgrDos = MakeSgrTable(false, false);
const CodeTable kSgrModern = MakeSgrTable(true, false);
const CodeTable kSgrModernIce = MakeSgrTable(true, true);
const CodeTable kCharactersDos = MakeCharacterTable(false);
const CodeTable kCharactersUtf8 = MakeCharacterTable(true);

// A cell that shows nothing: a space on black. With iCE colours bit 7 is part
// of the background, so a space in 80 shows dark grey.
bool IsBlank(Cell cell, uint8_t backgroundBits) { return cell.Character == ' ' && (cell.Attribute & backgroundBits) == 0; }

// The last column of the row's part that is not blank, or left - 1.
int LastShown(const ScreenImage& page, int row, const ScreenRectangle& area, uint8_t backgroundBits) {
    int last = area.Right;
    while (last >= area.Left && IsBlank(page.Cells[row][last], backgroundBits)) --last;
    return last;
}

// The bytes of a split row's characters (columns left to last) that an ANSI
// reader takes as control functions become spaces, 16 at a time where the
// processor can (NUL and Ctrl-Z are spaces already: WritableCharacter).
void BlankControls(SplitRow& split) {
#if defined(__SSE2__)
    const __m128i spaces = _mm_set1_epi8(' ');
    for (size_t at = 0; at < kScreenColumns; at += 16) {
        auto* place = reinterpret_cast<__m128i*>(split.Characters + at);
        const __m128i bytes = _mm_loadu_si128(place);
        // 7-10 (BEL, BS, TAB, LF), 13 (CR), 27 (ESC).
        const __m128i low = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(6)), _mm_cmplt_epi8(bytes, _mm_set1_epi8(11)));
        const __m128i control = _mm_or_si128(low, _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(13)),
                                                                 _mm_cmpeq_epi8(bytes, _mm_set1_epi8(27))));
        _mm_storeu_si128(place, _mm_or_si128(_mm_andnot_si128(control, bytes), _mm_and_si128(control, spaces)));
    }
#else
    for (size_t at = 0; at < kScreenColumns; ++at)
        split.Characters[at] = static_cast<uint8_t>(kCharactersDos.Bytes[split.Characters[at]][0]);
#endif
}

// One row to write: its page and row, and its last column shown.
struct PlannedRow {
    const ScreenImage* Page;
    int Row;
    int Last;
};

// The last column shown of a split row (its Visible bits count a space on
// black as blank; with iCE colours a space in 80 shows, so the row is looked
// at again).
int LastShownOf(SplitRow& split, const ScreenImage& page, int row, const ScreenRectangle& area, uint8_t backgroundBits) {
    if (backgroundBits != 0x70) return LastShown(page, row, area, backgroundBits);
    KeepColumns(split.Visible, area.Left, area.Right);
    return LastColumn(split.Visible);
}

// The art as it is built, into a buffer sized once for the whole of it.
class AnsiOutput {
public:
    AnsiOutput(const AnsiTarget& target, bool iceColors)
        : sgr_(target.Utf8 ? (iceColors ? kSgrModernIce : kSgrModern) : kSgrDos),
          characters_(target.Utf8 ? kCharactersUtf8 : kCharactersDos),
          utf8_(target.Utf8),
          crlfAlways_(target.LineEnds == AnsiLineEnds::CrLf),
          backgroundBits_(iceColors ? 0xF0 : 0x70) {}

    // The most bytes the rows can take, the start and end codes included.
    static size_t MostBytes(const std::vector<PlannedRow>& rows, const ScreenRectangle& area, bool utf8,
                            size_t changes) {
        size_t cells = 0;
        for (const PlannedRow& row : rows) cells += static_cast<size_t>(std::max(row.Last - area.Left + 1, 0));
        return 8 + 2 * kMostSgr + cells * (utf8 ? kMostCharacter : 1) + changes * kMostSgr +
               rows.size() * (3 + kMostSgr + kRowSlack);
    }

    void Start(size_t most) {
        bytes_.resize(most);
        out_ = bytes_.data();
        Append("\x1b[0m", 4);
    }

    void WriteRow(const PlannedRow& planned, const ScreenRectangle& area) {
        if (planned.Last < area.Left && wrapped_) {
            // An empty row after a full one: one blank cell starts it, so that
            // the CR LF below ends this row wherever the viewer holds its wrap.
            if ((inForce_ & backgroundBits_) != 0) ChangeTo(kResetAttribute);
            *out_++ = ' ';
        }
        if (utf8_) WriteCells(planned, area);
        else WriteRuns(planned, area);
        ++lines_;
        wrapped_ = !crlfAlways_ && planned.Last - area.Left + 1 == kScreenColumns;
        if (!wrapped_) Append("\r\n", 2);
    }

    std::string Finish() {
        Append("\x1b[0m", 4);
        bytes_.resize(static_cast<size_t>(out_ - bytes_.data()));
        return std::move(bytes_);
    }

    int Lines() const { return lines_; }

private:
    // Code page art: the row taken apart, then run after run of one colour,
    // its characters copied 16 at a time.
    void WriteRuns(const PlannedRow& planned, const ScreenRectangle& area) {
        if (planned.Last < area.Left) return;
        SplitRow split;
        SplitRowWide(planned.Page->Cells[planned.Row], static_cast<uint8_t>(inForce_), area.Left, split);
        BlankControls(split);
        KeepColumns(split.Changes, area.Left, planned.Last);
        int start = area.Left;
        for (int word = 0; word < 2; ++word) {
            for (uint64_t changes = split.Changes[word]; changes != 0; changes &= changes - 1) {
                const int column = 64 * word + std::countr_zero(changes);
                PutCharacters(split, start, column);
                ChangeTo(split.Colors[column]);
                start = column;
            }
        }
        PutCharacters(split, start, planned.Last + 1);
    }
    // UTF-8 art: cell by cell, each character its glyph's bytes.
    void WriteCells(const PlannedRow& planned, const ScreenRectangle& area) {
        const Cell* cells = planned.Page->Cells[planned.Row];
        for (int column = area.Left; column <= planned.Last; ++column) {
            const Cell cell = cells[column];
            if (cell.Attribute != inForce_) ChangeTo(cell.Attribute);
            std::memcpy(out_, characters_.Bytes[cell.Character], kMostCharacter);
            out_ += characters_.Length[cell.Character];
        }
    }
    // Columns from..to-1; the last copy may run past them, over bytes the
    // next code or run replaces (the buffer has a row's slack for it).
    void PutCharacters(const SplitRow& split, int from, int to) {
        for (int column = from; column < to; column += static_cast<int>(kRowSlack))
            std::memcpy(out_ + (column - from), split.Characters + column, kRowSlack);
        out_ += to - from;
    }
    void Append(const char* text, size_t length) {
        std::memcpy(out_, text, length);
        out_ += length;
    }
    void ChangeTo(uint8_t attribute) {
        std::memcpy(out_, sgr_.Bytes[attribute], kMostSgr);
        out_ += sgr_.Length[attribute];
        inForce_ = attribute;
    }

    const CodeTable& sgr_;
    const CodeTable& characters_;
    bool utf8_;
    bool crlfAlways_;
    uint8_t backgroundBits_;
    std::string bytes_;
    char* out_ = nullptr;
    int inForce_ = kResetAttribute;
    bool wrapped_ = false;  // the last row filled all 80 columns and its line end is the wrap
    int lines_ = 0;
};

}  // namespace

std::string WriteAnsi(const ScreenImage* const* pages, size_t pageCount, const ScreenRectangle& rectangle,
                      const SauceRecord* sauce, bool iceColors, const AnsiTarget& target) {
    const ScreenRectangle area = ClipToImage(rectangle);
    const int bottom = std::min(area.Bottom, kAnsiPageRows - 1);
    const uint8_t backgroundBits = iceColors ? 0xF0 : 0x70;
    // The rows first, with their lengths and colour changes, so that the
    // buffer is sized once: at most one change per cell whose colour differs
    // from the one before it, and one at the start of each row.
    std::vector<PlannedRow> rows;
    if (area.Top <= bottom) rows.reserve(pageCount * static_cast<size_t>(bottom - area.Top + 1));
    size_t changes = 0;
    for (size_t p = 0; p < pageCount; ++p) {
        const size_t first = rows.size();
        for (int row = area.Top; row <= bottom; ++row) {
            SplitRow split;
            SplitRowWide(pages[p]->Cells[row], 0, area.Left, split);
            const int last = LastShownOf(split, *pages[p], row, area, backgroundBits);
            rows.push_back({pages[p], row, last});
            if (last < area.Left) continue;
            KeepColumns(split.Changes, area.Left, last);
            changes += 1 + static_cast<size_t>(std::popcount(split.Changes[0]) + std::popcount(split.Changes[1]));
        }
        if (p + 1 == pageCount) {
            // The last page ends after its last row that shows something,
            // its first row kept so that the page is there when read back.
            while (rows.size() > first + 1 && rows.back().Last < area.Left) rows.pop_back();
        }
    }
    AnsiOutput out(target, iceColors);
    out.Start(AnsiOutput::MostBytes(rows, area, target.Utf8, changes));
    for (const PlannedRow& row : rows) out.WriteRow(row, area);
    std::string bytes = out.Finish();
    // A SAUCE record is code page art's; UTF-8 art goes without one.
    if (sauce != nullptr && sauce->Present && !target.Utf8)
        bytes += SauceTrailer(*sauce, bytes.size(), out.Lines(), iceColors, SauceFileKind::Ansi);
    return bytes;
}
