// Written: ESC [ 0 m at the start and the end, ESC [ 0 ; 1 ; 5 ; 3f ; 4b m
// colour changes, the cells' characters, CR LF line ends.
#include <cstdio>

#include "codec/ansi_format.h"
#include "shared/ansi_colour.h"

namespace {

constexpr uint8_t kResetAttribute = 0x07;  // the colour after ESC [ 0 m

void AppendSgr(std::string& out, uint8_t attribute) {
    char code[32];
    std::snprintf(code, sizeof code, "\x1b[0%s%s;3%d;4%dm", (attribute & 8) ? ";1" : "",
                  (attribute & 0x80) ? ";5" : "", AnsiColor(attribute & 7), AnsiColor((attribute >> 4) & 7));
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

// A cell that shows nothing: a space on black. With iCE colours bit 7 is part
// of the background, so a space in 80 shows dark grey.
bool IsBlank(Cell cell, bool iceColors) {
    return cell.Character == ' ' && (cell.Attribute & (iceColors ? 0xF0 : 0x70)) == 0;
}

// The last column of the row's part that is not blank, or left - 1.
int LastShown(const ScreenImage& page, int row, const ScreenRectangle& area, bool iceColors) {
    int last = area.Right;
    while (last >= area.Left && IsBlank(page.Cells[row][last], iceColors)) --last;
    return last;
}

// The art as it is built: the colour in force, and whether the last row
// filled all 80 columns (its line end is the wrap).
struct AnsiOutput {
    std::string Bytes = "\x1b[0m";
    int InForce = kResetAttribute;
    bool Wrapped = false;
    int Lines = 0;
};

void WriteRow(AnsiOutput& out, const ScreenImage& page, int row, const ScreenRectangle& area, bool iceColors) {
    const int last = LastShown(page, row, area, iceColors);
    if (last < area.Left && out.Wrapped) {
        // An empty row after a full one: one blank cell starts it, so that the
        // CR LF below ends this row wherever the viewer holds its wrap.
        if ((out.InForce & (iceColors ? 0xF0 : 0x70)) != 0) AppendSgr(out.Bytes, kResetAttribute), out.InForce = kResetAttribute;
        out.Bytes += ' ';
    }
    for (int column = area.Left; column <= last; ++column) {
        const Cell cell = page.Cells[row][column];
        if (cell.Attribute != out.InForce) AppendSgr(out.Bytes, cell.Attribute), out.InForce = cell.Attribute;
        out.Bytes += static_cast<char>(Printable(cell.Character));
    }
    ++out.Lines;
    out.Wrapped = last - area.Left + 1 == kScreenColumns;
    if (!out.Wrapped) out.Bytes += "\r\n";
}

}  // namespace

std::string WriteAnsi(const ScreenImage* const* pages, size_t pageCount, const ScreenRectangle& rectangle,
                      const SauceRecord* sauce, bool iceColors) {
    const ScreenRectangle area = ClipToImage(rectangle);
    const int bottom = std::min(area.Bottom, kAnsiPageRows - 1);
    AnsiOutput out;
    for (size_t p = 0; p < pageCount; ++p) {
        int lastRow = bottom;
        if (p + 1 == pageCount) {
            // The last page ends after its last row that shows something,
            // its first row kept so that the page is there when read back.
            while (lastRow > area.Top && LastShown(*pages[p], lastRow, area, iceColors) < area.Left) --lastRow;
        }
        for (int row = area.Top; row <= lastRow; ++row) WriteRow(out, *pages[p], row, area, iceColors);
    }
    out.Bytes += "\x1b[0m";
    if (sauce != nullptr && sauce->Present) out.Bytes += SauceTrailer(*sauce, out.Bytes.size(), out.Lines, iceColors);
    return out.Bytes;
}
