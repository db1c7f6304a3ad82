#include "codec/screen_file_reader.h"

#include <algorithm>
#include <cstring>

#include "codec/row_split.h"
#include "codec/text_scan.h"

namespace {

// The value of each byte as a hexadecimal digit (0-9, A-F, a-f), or -1.
struct HexDigitTable {
    int8_t Value[256];
    constexpr HexDigitTable() : Value{} {
        for (int byte = 0; byte < 256; ++byte) {
            Value[byte] = -1;
            if (byte >= '0' && byte <= '9') Value[byte] = static_cast<int8_t>(byte - '0');
            if (byte >= 'A' && byte <= 'F') Value[byte] = static_cast<int8_t>(byte - 'A' + 10);
            if (byte >= 'a' && byte <= 'f') Value[byte] = static_cast<int8_t>(byte - 'a' + 10);
        }
    }
};
constexpr HexDigitTable kHexDigits;

int HexValue(uint8_t digit) { return kHexDigits.Value[digit]; }

// A colour code at `at`, all four bytes inside the text: @, two hexadecimal
// digits, @ (or, in PCBoard's form, @, X, two digits). Returns its value, or -1.
int ColorCodeAt(const uint8_t* text, size_t size, size_t at, ColorCodeStyle style) {
    if (size < 4 || at > size - 4 || text[at] != '@') return -1;
    const bool pcboard = style == ColorCodeStyle::PCBoard;
    if (text[pcboard ? at + 1 : at + 3] != (pcboard ? 'X' : '@')) return -1;
    const size_t digits = pcboard ? at + 2 : at + 1;
    const int high = HexValue(text[digits]);
    const int low = HexValue(text[digits + 1]);
    if (high < 0 || low < 0) return -1;
    return high * 16 + low;
}

// Whether nothing but colour codes stands from `at` to the end of the text
// (or to a zero byte): no character, no line end, nothing to show.
bool OnlyCodesFrom(const uint8_t* text, size_t size, size_t at, ColorCodeStyle style) {
    while (ColorCodeAt(text, size, at, style) >= 0) at += 4;
    return at >= size || text[at] == 0;
}

// How many times the byte occurs: counted in blocks of 255 with a byte
// counter, which the compiler turns into wide compares and adds.
size_t CountByte(const uint8_t* text, size_t size, uint8_t byte) {
    size_t total = 0;
    for (size_t start = 0; start < size; start += 255) {
        const size_t end = std::min(size, start + 255);
        uint8_t count = 0;
        for (size_t i = start; i < end; ++i) count = static_cast<uint8_t>(count + (text[i] == byte));
        total += count;
    }
    return total;
}

}  // namespace

void StartScreenText(ScreenTextReader& reader, const uint8_t* text, size_t size, ColorCodeStyle style) {
    reader = ScreenTextReader{};
    reader.Style = style;
    reader.Text = text;
    reader.Size = text == nullptr ? 0 : size;
    if (reader.Size > 0) reader.Sauce = ReadSauce(text, reader.Size, reader.Size);
    if (const void* z = reader.Size > 0 ? std::memchr(text, kEndOfText, reader.Size) : nullptr)
        reader.Size = static_cast<size_t>(static_cast<const uint8_t*>(z) - text);
    // Files that lost their CR bytes on the way (LF line ends only) would read
    // as one wrapped stream; in a file without any CR each LF ends a line.
    if (reader.Size > 0 && std::memchr(text, '\r', reader.Size) == nullptr) reader.LineEnd = '\n';
}

bool ReadScreenPage(ScreenTextReader& reader, ScreenImage& image) {
    if (reader.Ended) return false;
    // The reading state in locals while the page is read: the stores into
    // the image could otherwise be taken to change it.
    const uint8_t* const text = reader.Text;
    const size_t size = reader.Size;
    const uint8_t lineEnd = reader.LineEnd;
    const ColorCodeStyle style = reader.Style;
    size_t position = reader.Position;
    uint8_t color = reader.CurrentColor;
    uint8_t saved = reader.SavedColor;
    auto byteAt = [&](size_t at) -> uint8_t { return at < size ? text[at] : 0; };
    int row = 0;
    int column = 0;
    bool more = false;  // text remains after row 23's line end
    for (;;) {
        // A run of plain characters (no '@', line end or zero byte) goes in
        // whole, up to the end of the row.
        if (column < kScreenColumns && position < size) {
            const size_t room = static_cast<size_t>(kScreenColumns - column);
            const size_t run = PlainCharactersWide(text + position, size - position, room, lineEnd);
            if (run > 0) {
                StoreCellsWide(text + position, run, size - position, room, color, &image.Cells[row][column]);
                position += run;
                column += static_cast<int>(run);
            }
        }
        // A colour code, the most common end of a run, is taken at once; a
        // code comes before a line end, so one straight after the 80th
        // character still applies.
        if (const int code = ColorCodeAt(text, size, position, style); code >= 0) {
            if (code == 0x00) saved = color;
            else if (code == 0xFF) color = saved;
            else color = static_cast<uint8_t>(code);
            position += 4;
            continue;
        }
        const uint8_t b = byteAt(position);
        if (b == 0) {
            reader.Ended = true;
            break;
        }
        if (column == kScreenColumns || b == lineEnd) {
            column = 0;
            // CR takes the byte after it along, whatever it is; a line that
            // wraps at 80 keeps its byte for the next row.
            if (b == '\r') position += 2;
            else if (b == lineEnd) position += 1;
            if (byteAt(position) == 0 || OnlyCodesFrom(text, size, position, style)) {
                reader.Ended = true;
                break;
            }
            if (row == kLastDrawingRow) {  // the rest goes on a further page
                more = true;
                break;
            }
            row += 1;
            continue;
        }
        image.Cells[row][column] = Cell{b, color};
        position += 1;
        column += 1;
    }
    reader.Position = position;
    reader.CurrentColor = color;
    reader.SavedColor = saved;
    return more;
}

std::vector<ScreenImage> DecodeScreenText(const uint8_t* text, size_t size, uint8_t clearColor, size_t maxPages,
                                          ColorCodeStyle style, SauceRecord* sauce) {
    ScreenImage blank;
    for (auto& row : blank.Cells)
        for (auto& cell : row) cell = Cell{' ', clearColor};
    std::vector<ScreenImage> pages;
    ScreenTextReader reader;
    StartScreenText(reader, text, size, style);
    // A page for every 24 line ends, as far as the limit allows: the pages
    // are not moved as they come.
    const size_t lineEnds = CountByte(text, reader.Size, reader.LineEnd);
    pages.reserve(std::max<size_t>(1, std::min(maxPages, lineEnds / (kLastDrawingRow + 1) + 1)));
    bool more = true;
    while (more && (pages.empty() || pages.size() < maxPages)) {
        pages.push_back(blank);
        more = ReadScreenPage(reader, pages.back());
    }
    if (sauce != nullptr) *sauce = reader.Sauce;
    return pages;
}
