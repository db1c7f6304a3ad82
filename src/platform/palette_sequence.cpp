// The palette sequences. Sent by the terminal backend:
//
//   ESC ] 4 ; n ; rgb:RR/GG/BB ESC \   palette entry n (0-15) set
//   ESC ] 104 ESC \                    every entry back to the default
#include "platform/palette_sequence.h"

#include <cstdio>

#include "platform/renderer.h"

namespace platform {

const char kPaletteResetSequence[] = "\x1b]104\x1b\\";

std::string VgaPaletteSequence() {
    std::string out;
    for (int entry = 0; entry < 16; ++entry) {
        // AnsiColour swaps the red and blue bits both ways: entry n shows PC colour AnsiColour(n).
        const uint32_t rgb = VgaPaletteTable[AnsiColor(entry)];
        char text[40];
        std::snprintf(text, sizeof text, "\x1b]4;%d;rgb:%02x/%02x/%02x\x1b\\", entry,
                      static_cast<unsigned>(rgb >> 16), static_cast<unsigned>((rgb >> 8) & 0xFF),
                      static_cast<unsigned>(rgb & 0xFF));
        out += text;
    }
    return out;
}

}  // namespace platform
