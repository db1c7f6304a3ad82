#include "platform/command_screen.h"
#include "platform/cp437.h"
#include "platform/renderer.h"

namespace platform {

uint8_t CodeForCharacter(char32_t character) {
    if (character >= 32 && character < 127) return static_cast<uint8_t>(character);
    if (character == 0 || character == ' ') return ' ';
    if (const int code = Cp437FromUnicode(character); code >= 0) return static_cast<uint8_t>(code);
    // The PC's glyphs for 1-31 and 127 (smileys, arrows, the house) look like
    // characters of their own; a command may write them too.
    for (int code = 1; code < 32; ++code)
        if (Cp437Table[code] == character) return static_cast<uint8_t>(code);
    if (Cp437Table[127] == character) return 127;
    return '?';
}

int NearestPcColor(int red, int green, int blue) {
    // The PC's colours as the VGA shows them.
    static const int kPalette[16][3] = {
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
    };
    int best = 0;
    long bestDistance = -1;
    for (int color = 0; color < 16; ++color) {
        const long dr = red - kPalette[color][0], dg = green - kPalette[color][1], db = blue - kPalette[color][2];
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = color;
            bestDistance = distance;
        }
    }
    return best;
}

int PcColorFromIndex(int index) {
    if (index < 16) return AnsiColor(index < 0 ? 7 : index);
    if (index < 232) {
        // The 6 x 6 x 6 cube: levels 0, 95, 135, 175, 215, 255.
        const int cube = index - 16;
        const auto level = [](int step) { return step == 0 ? 0 : 55 + step * 40; };
        return NearestPcColor(level(cube / 36), level(cube / 6 % 6), level(cube % 6));
    }
    if (index < 256) {
        const int grey = 8 + (index - 232) * 10;  // the 24 greys
        return NearestPcColor(grey, grey, grey);
    }
    return 7;
}

bool IsDoubleWidth(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace platform
