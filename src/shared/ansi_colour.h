// PC colour numbers and ANSI colour numbers (0-15): the PC's colour bits are
// blue 1, green 2, red 4; ANSI's are red 1, green 2, blue 4 (bit 3 is the
// intensity in both). Red and blue change places, so the same call turns an
// ANSI number into a PC colour.
#pragma once

constexpr int AnsiColor(int pcColor) { return (pcColor & 0x0A) | ((pcColor & 1) << 2) | ((pcColor & 4) >> 2); }
