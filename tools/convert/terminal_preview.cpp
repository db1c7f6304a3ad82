#include "terminal_preview.h"

#include <cstdio>

#include "codec/screen_file_writer.h"
#include "platform/cp437.h"
#include "platform/renderer.h"
#include "shared/ansi_colour.h"

namespace {

void AppendColor(Bytes& out, uint8_t attribute, bool trueColor, bool iceColors) {
    char code[64];
    const int fg = attribute & 0x0F, bg = (attribute >> 4) & (iceColors ? 15 : 7);
    const char* blink = (attribute & 0x80) && !iceColors ? ";5" : "";
    if (trueColor) {
        const uint32_t f = platform::VgaPaletteTable[fg], b = platform::VgaPaletteTable[bg];
        std::snprintf(code, sizeof code, "\x1b[0;38;2;%u;%u;%u;48;2;%u;%u;%u%sm", f >> 16, (f >> 8) & 0xFF,
                      f & 0xFF, b >> 16, (b >> 8) & 0xFF, b & 0xFF, blink);
    } else {
        std::snprintf(code, sizeof code, "\x1b[0;%d;%d%sm", (fg & 8 ? 90 : 30) + AnsiColor(fg & 7),
                      (bg & 8 ? 100 : 40) + AnsiColor(bg & 7), blink);
    }
    out += code;
}

}  // namespace

Bytes WriteTerminalPreview(const Pages& pages, bool trueColor, bool iceColors) {
    Bytes out;
    for (const ScreenImage& page : pages) {
        for (int row = 0; row < kPageRows; ++row) {
            int last = kScreenColumns - 1;
            while (last >= 0 && IsBlank(page.Cells[row][last]) && !(iceColors && page.Cells[row][last].Attribute & 0x80))
                --last;
            int inForce = -1;
            for (int column = 0; column <= last; ++column) {
                const Cell cell = page.Cells[row][column];
                if (cell.Attribute != inForce) AppendColor(out, cell.Attribute, trueColor, iceColors), inForce = cell.Attribute;
                out += platform::Cp437Utf8(cell.Character);
            }
            out += "\x1b[0m\n";
        }
    }
    return out;
}
