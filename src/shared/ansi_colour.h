// PC colour numbers and ANSI colour numbers (0-15): the PC's colour bits are
// blue 1, green 2, red 4; ANSI's are red 1, green 2, blue 4 (bit 3 is the
// intensity in both). Red and blue change places, so the same call turns an
// ANSI number into a PC colour.
#pragma once

#include <cstdint>

constexpr int AnsiColor(int pcColor) { return (pcColor & 0x0A) | ((pcColor & 1) << 2) | ((pcColor & 4) >> 2); }

// The VGA's sixteen colours as 0xRRGGBB, by PC colour number.
inline constexpr uint32_t kVgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
