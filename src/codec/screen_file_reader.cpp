#include "codec/screen_file_reader.h"

#include <cstring>

namespace {

uint8_t ByteAt(const ScreenTextReader& reader, size_t position) {
    return position < reader.Size ? reader.Text[position] : 0;
}

int HexValue(uint8_t digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    return -1;
}

// A colour code at the reading position, all four bytes inside the text: @,
// two hexadecimal digits, @ (or, in PCBoard's form, @, X, two digits).
// Returns its value, or -1.
int ColorCodeAt(const ScreenTextReader& reader) {
    const size_t at = reader.Position;
    if (ByteAt(reader, at) != '@' || reader.Size < 4 || at > reader.Size - 4) return -1;
    const bool pcboard = reader.Style == ColorCodeStyle::PCBoard;
    const size_t digits = pcboard ? at + 2 : at + 1;
    if (ByteAt(reader, pcboard ? at + 1 : at + 3) != (pcboard ? 'X' : '@')) return -1;
    const int high = HexValue(ByteAt(reader, digits));
    const int low = HexValue(ByteAt(reader, digits + 1));
    if (high < 0 || low < 0) return -1;
    return high * 16 + low;
}

}  // namespace

void StartScreenText(ScreenTextReader& reader, const uint8_t* text, size_t size, ColorCodeStyle style) {
    reader = ScreenTextReader{};
    reader.Style = style;
    reader.Text = text;
    reader.Size = text == nullptr ? 0 : size;
    // Files that lost their CR bytes on the way (LF line ends only) would read
    // as one wrapped stream; in a file without any CR each LF ends a line.
    if (reader.Size > 0 && std::memchr(text, '\r', reader.Size) == nullptr) reader.LineEnd = '\n';
}

bool ReadScreenPage(ScreenTextReader& reader, ScreenImage& image) {
    if (reader.Ended) return false;
    int row = 0;
    int column = 0;
    for (;;) {
        const uint8_t b = ByteAt(reader, reader.Position);
        if (b == 0) {
            reader.Ended = true;
            return false;
        }
        // A code comes first, so one straight after the 80th character still applies.
        const int code = ColorCodeAt(reader);
        if (code >= 0) {
            if (code == 0x00) reader.SavedColor = reader.CurrentColor;
            else if (code == 0xFF) reader.CurrentColor = reader.SavedColor;
            else reader.CurrentColor = static_cast<uint8_t>(code);
            reader.Position += 4;
            continue;
        }
        if (column == kScreenColumns || b == reader.LineEnd) {
            column = 0;
            // CR takes the byte after it along, whatever it is; a line that
            // wraps at 80 keeps its byte for the next row.
            if (b == '\r') reader.Position += 2;
            else if (b == reader.LineEnd) reader.Position += 1;
            if (ByteAt(reader, reader.Position) == 0) {
                reader.Ended = true;
                return false;
            }
            if (row == kLastDrawingRow) return true;  // the rest goes on a further page
            row += 1;
            continue;
        }
        image.Cells[row][column].Character = b;
        image.Cells[row][column].Attribute = reader.CurrentColor;
        reader.Position += 1;
        column += 1;
    }
}

std::vector<ScreenImage> DecodeScreenText(const uint8_t* text, size_t size, uint8_t clearColor, size_t maxPages,
                                          ColorCodeStyle style) {
    ScreenImage blank;
    for (auto& row : blank.Cells)
        for (auto& cell : row) cell = Cell{' ', clearColor};
    std::vector<ScreenImage> pages;
    ScreenTextReader reader;
    StartScreenText(reader, text, size, style);
    bool more = true;
    while (more && (pages.empty() || pages.size() < maxPages)) {
        pages.push_back(blank);
        more = ReadScreenPage(reader, pages.back());
    }
    return pages;
}
