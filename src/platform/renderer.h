// Brings a terminal's screen up to date with the display memory: a pure
// function from what the terminal shows now (kept as a shadow copy) and what
// it should show, to the bytes that make the difference.
#pragma once

#include <string>

#include "platform/display.h"
#include "platform/narrow_glyphs.h"
#include "shared/ansi_colour.h"
#include "shared/types.h"

namespace platform {

enum class ColorMode {
    Ansi16,      // the 16 ANSI colours (they follow the user's theme)
    TrueColor,  // the VGA palette exactly, as 24-bit colour
    Cube256,    // the entries of the 256-colour palette nearest to the VGA colours
};

// The VGA palette: 0xRRGGBB of the 16 PC colours.
inline constexpr const uint32_t (&VgaPaletteTable)[16] = kVgaPalette;

// The entry of the 256-colour palette, among its fixed ones (16-255: the
// colour cube and the grey ramp, not the theme's 16), nearest to each VGA
// colour: brown is 130, not the theme's yellow.
extern const uint8_t Cube256Table[16];

// How the terminal takes what the renderer sends, beyond the colours.
struct TerminalTraits {
    // The Linux console: SGR 90-97 set its intensity, which 30-37 do not
    // clear, and 100-107 are its normal backgrounds. A bright foreground goes
    // as 1 and 30-37, a dim one after it with 22; bit 7 is blink (5 / 25),
    // which the console shows as blink or as a bright background.
    bool BoldIsBright = false;
    // An 8-bit terminal: each cell as one byte of its character set, never
    // a C1 byte; nullptr for UTF-8.
    const NarrowGlyphs* Glyphs = nullptr;
};

// What the terminal shows, as far as the renderer has made it so.
struct TerminalScreen {
    Cell Cells[kScreenRows][kScreenColumns] = {};
    bool Known = false;       // false: unknown contents; the next update repaints everything
    int CursorRow = -1;       // where the terminal's cursor stands; -1 unknown
    int CursorColumn = -1;
    int Attribute = -1;       // the colours in force, as a PC attribute; -1 unknown
    int CursorStyle = -1;     // the cursor style last set (DECSCUSR); -1 none
    int CursorVisible = -1;   // 1 shown, 0 hidden, -1 unknown
    bool BrightBackgrounds = false;  // bit 7 was drawn as a bright background (iCE colours), not blink
    bool LineDrawing = false;        // an 8-bit terminal's line-drawing set is switched on
};

// Forgets what the terminal shows (after a resize, or coming back from a
// child process), so that the next update repaints everything.
void ForgetScreen(TerminalScreen& shown);

// The columns of a row from its first to its last cell that differ between
// `now` and `before`; First > Last when the rows are the same.
struct CellSpan {
    int First;
    int Last;
};
CellSpan ChangedCells(const Cell (&now)[kScreenColumns], const Cell (&before)[kScreenColumns]);

// Appends to `out` the bytes that bring the terminal from `shown` to `memory`
// with the hardware cursor `cursor`, and records the result in `shown`.
// brightBackgrounds shows attribute bit 7 as a bright background (iCE
// colours) instead of blink; a change of it repaints everything.
void RenderDisplay(TerminalScreen& shown, const ScreenImage& memory, const HardwareCursorState& cursor,
                   ColorMode mode, std::string& out, bool brightBackgrounds = false,
                   const TerminalTraits& traits = {});

}  // namespace platform
