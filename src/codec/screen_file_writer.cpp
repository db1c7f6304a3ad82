#include "codec/screen_file_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "codec/row_split.h"

bool IsWholeDrawing(const ScreenRectangle& r) { return r.Top == 0 && r.Left == 0 && r.Bottom == 23 && r.Right == 79; }

namespace {

// 80 in each byte of v that is zero, and nothing in the others (no carry
// crosses from one byte into the next).
constexpr uint64_t ZeroBytes(uint64_t v) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((v & kLow7) + kLow7) | v | kLow7);
}

constexpr uint64_t kAttributeTops = 0x8000800080008000ull;  // bit 7 of each attribute byte of four cells

// The image eight bytes (four cells) at a time: for each word, bit 7 of each
// attribute that is 00 (black) and of each that is FF (white).
template <typename Action>
void ForEachWord(const ScreenImage& image, Action action) {
    static_assert(sizeof image % sizeof(uint64_t) == 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&image);
    for (size_t at = 0; at < sizeof image; at += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, bytes + at, sizeof word);
        action(at, word, ZeroBytes(word) & kAttributeTops, ZeroBytes(~word) & kAttributeTops);
    }
}

}  // namespace

bool HoldsCodeColors(const ScreenImage& image) {
    uint64_t found = 0;
    ForEachWord(image, [&](size_t, uint64_t, uint64_t black, uint64_t white) { found |= black | white; });
    return found != 0;
}

void CopyWritable(const ScreenImage& image, ScreenImage& writable) {
    auto* to = reinterpret_cast<unsigned char*>(&writable);
    ForEachWord(image, [&](size_t at, uint64_t word, uint64_t black, uint64_t white) {
        word = (word | black) & ~white;  // 00 gets bit 7 (80), FF loses it (7F)
        std::memcpy(to + at, &word, sizeof word);
    });
}

ScreenRectangle ClipToImage(const ScreenRectangle& r) {
    ScreenRectangle clipped;
    clipped.Top = std::max(r.Top, 0);
    clipped.Bottom = std::min(r.Bottom, kScreenRows - 1);
    clipped.Left = std::max(r.Left, 0);
    clipped.Right = std::min(r.Right, kScreenColumns - 1);
    return clipped;
}

namespace {

// The four bytes of each attribute's colour code, "@hh@" or "@Xhh", built
// once: the writer stores a whole code in one go.
struct ColorCodeTable {
    uint8_t Bytes[256][4];
    constexpr explicit ColorCodeTable(ColorCodeStyle style) : Bytes{} {
        const char* hex = "0123456789ABCDEF";
        for (int color = 0; color < 256; ++color) {
            const uint8_t high = static_cast<uint8_t>(hex[color >> 4]);
            const uint8_t low = static_cast<uint8_t>(hex[color & 0x0F]);
            if (style == ColorCodeStyle::PCBoard) {
                Bytes[color][0] = '@', Bytes[color][1] = 'X', Bytes[color][2] = high, Bytes[color][3] = low;
            } else {
                Bytes[color][0] = '@', Bytes[color][1] = high, Bytes[color][2] = low, Bytes[color][3] = '@';
            }
        }
    }
};
constexpr ColorCodeTable kWildCatCodes{ColorCodeStyle::WildCat};
constexpr ColorCodeTable kPCBoardCodes{ColorCodeStyle::PCBoard};

}  // namespace

namespace {

// Copies the characters of columns from..to-1, 16 at a time: the last copy
// may run past `to`, over bytes that the next code or run replaces.
size_t PutCharacters(uint8_t* out, const SplitRow& row, int from, int to) {
    for (int column = from; column < to; column += static_cast<int>(kRowSlack))
        std::memcpy(out + (column - from), row.Characters + column, kRowSlack);
    return static_cast<size_t>(to - from);
}

// The row's line without its CR LF, into `out` (kScreenLineSize + kRowSlack
// bytes): the cells from `left` to the last one that is not blank, a colour
// code before each change of colour. Blank cells at the end, and the codes
// among them, are left out; the colour in force becomes that of the last cell
// written.
size_t EncodeRowCells(const ScreenImage& image, int row, int left, int right, uint8_t& colorInForce, uint8_t* out,
                      ColorCodeStyle style) {
    const ColorCodeTable& codes = style == ColorCodeStyle::PCBoard ? kPCBoardCodes : kWildCatCodes;
    SplitRow split;
    SplitRowWide(image.Cells[row], colorInForce, left, split);
    KeepColumns(split.Visible, left, right);
    const int last = LastColumn(split.Visible);
    if (last < 0) return 0;
    KeepColumns(split.Changes, left, last);
    // Run after run: the characters up to the next change, then its code.
    size_t length = 0;
    int start = left;
    for (int word = 0; word < 2; ++word) {
        for (uint64_t changes = split.Changes[word]; changes != 0; changes &= changes - 1) {
            const int column = 64 * word + std::countr_zero(changes);
            length += PutCharacters(out + length, split, start, column);
            std::memcpy(out + length, codes.Bytes[split.Colors[column]], 4);
            length += 4;
            start = column;
        }
    }
    length += PutCharacters(out + length, split, start, last + 1);
    colorInForce = split.Colors[last];
    return length;
}

}  // namespace

size_t EncodeScreenRowInto(const ScreenImage& image, int row, int left, int right, uint8_t& colorInForce,
                           uint8_t* out, ColorCodeStyle style) {
    static_assert(kScreenLineRoom >= kScreenLineSize + kRowSlack);
    size_t length = EncodeRowCells(image, row, left, right, colorInForce, out, style);
    out[length++] = '\r';
    out[length++] = '\n';
    return length;
}

size_t EncodeScreenRow(const ScreenImage& image, int row, int left, int right, uint8_t& colorInForce,
                       uint8_t (&line)[kScreenLineSize], ColorCodeStyle style) {
    uint8_t out[kScreenLineRoom];
    const size_t length = EncodeScreenRowInto(image, row, left, right, colorInForce, out, style);
    std::memcpy(line, out, length);
    return length;
}

std::string EncodeScreenFile(const ScreenImage* const* pages, size_t pageCount, const ScreenRectangle& rectangle,
                             ColorCodeStyle style) {
    const ScreenRectangle area = ClipToImage(rectangle);
    std::string bytes;
    // Room for every row of every page with its characters and line end, the
    // common size of a drawing's file; colour codes may grow it further.
    if (area.Top <= area.Bottom && area.Left <= area.Right)
        bytes.reserve(pageCount * static_cast<size_t>(area.Bottom - area.Top + 1) *
                      static_cast<size_t>(area.Right - area.Left + 3));
    uint8_t colorInForce = 0x00;
    uint8_t line[kScreenLineRoom];
    for (size_t page = 0; page < pageCount; ++page) {
        for (int row = area.Top; row <= area.Bottom; ++row) {
            const size_t length = EncodeScreenRowInto(*pages[page], row, area.Left, area.Right, colorInForce, line, style);
            bytes.append(reinterpret_cast<const char*>(line), length);
        }
    }
    return bytes;
}
