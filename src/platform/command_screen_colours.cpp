#include "platform/command_screen.h"
#include "platform/cp437.h"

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

int NearestPcColour(int red, int green, int blue) {
    // The PC's colours as the VGA shows them.
    static const int kPalette[16][3] = {
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
    };
    int best = 0;
    long bestDistance = -1;
    for (int colour = 0; colour < 16; ++colour) {
        const long dr = red - kPalette[colour][0], dg = green - kPalette[colour][1], db = blue - kPalette[colour][2];
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = colour;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace platform
