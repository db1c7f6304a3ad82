#include "draw/pixel_colours.h"

namespace {

int Foreground(int attribute) { return attribute & 0x0F; }
int Background(int attribute, bool brightBackgrounds) {
    return ((attribute >> 4) & 0x07) | (brightBackgrounds && (attribute & 0x80) ? 0x08 : 0);
}
// A background colour as attribute bits; only 0-7 without iCE colours.
int BackgroundBits(int colour) { return ((colour & 0x07) << 4) | (colour & 0x08 ? 0x80 : 0); }
bool Holdable(int colour, bool brightBackgrounds) { return colour < 8 || brightBackgrounds; }

Cell MakeCell(int character, int attribute) {
    return Cell{static_cast<uint8_t>(character), static_cast<uint8_t>(attribute)};
}

}  // namespace

CellPixels PixelsOf(int character, int attribute, bool brightBackgrounds) {
    const int foreground = Foreground(attribute);
    const int background = Background(attribute, brightBackgrounds);
    switch (character) {
        case kUpperHalf: return {foreground, background};
        case kLowerHalf: return {background, foreground};
        case kFullBlock: return {foreground, foreground};
        default: return {background, background};
    }
}

Cell CellShowing(int upper, int lower, int winner, bool brightBackgrounds, int clearColor, bool& conflict) {
    conflict = false;
    const int clearBackground = Background(clearColor, brightBackgrounds);
    if (upper == lower) {
        if (upper == clearBackground) return MakeCell(' ', clearColor);
        return MakeCell(kFullBlock, upper | BackgroundBits(clearBackground));
    }
    if (Holdable(lower, brightBackgrounds)) return MakeCell(kUpperHalf, upper | BackgroundBits(lower));
    if (Holdable(upper, brightBackgrounds)) return MakeCell(kLowerHalf, lower | BackgroundBits(upper));
    // Two bright colours and no bright backgrounds: the loser goes dim.
    conflict = true;
    if (winner == 0) return MakeCell(kUpperHalf, upper | BackgroundBits(lower & 0x07));
    return MakeCell(kLowerHalf, lower | BackgroundBits(upper & 0x07));
}
