#include "codec/screen_file_writer.h"

#include <algorithm>

bool IsBlank(const Cell& cell) { return cell.Character == ' ' && (cell.Attribute & 0x70) == 0; }

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

bool IsWholeDrawing(const ScreenRectangle& r) { return r.Top == 0 && r.Left == 0 && r.Bottom == 23 && r.Right == 79; }

ScreenRectangle ClipToImage(const ScreenRectangle& r) {
    ScreenRectangle clipped;
    clipped.Top = std::max(r.Top, 0);
    clipped.Bottom = std::min(r.Bottom, kScreenRows - 1);
    clipped.Left = std::max(r.Left, 0);
    clipped.Right = std::min(r.Right, kScreenColumns - 1);
    return clipped;
}

size_t EncodeScreenRow(const ScreenImage& image, int row, int left, int right, uint8_t& colorInForce,
                       uint8_t (&line)[kScreenLineSize], ColorCodeStyle style) {
    size_t length = 0;
    size_t kept = 0;
    uint8_t color = colorInForce;
    uint8_t colorAfterKept = colorInForce;  // the colour at the start of the row until a cell is kept
    for (int column = left; column <= right; ++column) {
        const Cell& cell = image.Cells[row][column];
        if (cell.Attribute != color) {
            color = cell.Attribute;
            const bool pcboard = style == ColorCodeStyle::PCBoard;
            line[length++] = '@';
            if (pcboard) line[length++] = 'X';
            line[length++] = static_cast<uint8_t>(kHexDigits[color >> 4]);
            line[length++] = static_cast<uint8_t>(kHexDigits[color & 0x0F]);
            if (!pcboard) line[length++] = '@';
        }
        line[length++] = cell.Character;
        if (!IsBlank(cell)) {
            // The kept part reaches this cell and the code just before it.
            kept = length;
            colorAfterKept = color;
        }
    }
    // Codes among the cut blanks go with them: the next line carries what it needs.
    colorInForce = colorAfterKept;
    line[kept++] = '\r';
    line[kept++] = '\n';
    return kept;
}

std::string EncodeScreenFile(const ScreenImage* const* pages, size_t pageCount, const ScreenRectangle& rectangle,
                             ColorCodeStyle style) {
    const ScreenRectangle area = ClipToImage(rectangle);
    std::string bytes;
    uint8_t colorInForce = 0x00;
    uint8_t line[kScreenLineSize];
    for (size_t page = 0; page < pageCount; ++page) {
        for (int row = area.Top; row <= area.Bottom; ++row) {
            const size_t length = EncodeScreenRow(*pages[page], row, area.Left, area.Right, colorInForce, line, style);
            bytes.append(reinterpret_cast<const char*>(line), length);
        }
    }
    return bytes;
}
