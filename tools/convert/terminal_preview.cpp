#include "terminal_preview.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/renderer.h"

namespace {

int AnsiColour(int pc) { return (pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2); }

void AppendColour(Bytes& out, uint8_t attribute, bool trueColour, bool iceColours) {
    char code[64];
    const int fg = attribute & 0x0F, bg = (attribute >> 4) & (iceColours ? 15 : 7);
    const char* blink = (attribute & 0x80) && !iceColours ? ";5" : "";
    if (trueColour) {
        const uint32_t f = platform::VgaPaletteTable[fg], b = platform::VgaPaletteTable[bg];
        std::snprintf(code, sizeof code, "\x1b[0;38;2;%u;%u;%u;48;2;%u;%u;%u%sm", f >> 16, (f >> 8) & 0xFF,
                      f & 0xFF, b >> 16, (b >> 8) & 0xFF, b & 0xFF, blink);
    } else {
        std::snprintf(code, sizeof code, "\x1b[0;%d;%d%sm", (fg & 8 ? 90 : 30) + AnsiColour(fg & 7),
                      (bg & 8 ? 100 : 40) + AnsiColour(bg & 7), blink);
    }
    out += code;
}

}  // namespace

Bytes WriteTerminalPreview(const Pages& pages, bool trueColour, bool iceColours) {
    Bytes out;
    for (const ScreenImage& page : pages) {
        for (int row = 0; row < kPageRows; ++row) {
            int last = kScreenColumns - 1;
            while (last >= 0 && IsBlankCell(page.Cells[row][last]) && !(iceColours && page.Cells[row][last].Attribute & 0x80))
                --last;
            int inForce = -1;
            for (int column = 0; column <= last; ++column) {
                const Cell cell = page.Cells[row][column];
                if (cell.Attribute != inForce) AppendColour(out, cell.Attribute, trueColour, iceColours), inForce = cell.Attribute;
                out += platform::Cp437Utf8(cell.Character);
            }
            out += "\x1b[0m\n";
        }
    }
    return out;
}
