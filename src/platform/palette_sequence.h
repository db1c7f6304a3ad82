// The terminal's palette set to the VGA colours, for the opt-in mode that
// draws the exact PC colours with 16-colour codes (`--colors palette`).
#pragma once

#include <string>

namespace platform {

// OSC 4 for each of the 16 ANSI palette entries, set to the VGA colour of the
// PC colour that the renderer draws with that entry.
std::string VgaPaletteSequence();

// OSC 104: every palette entry back to the terminal's default (a palette the
// user set at run time is not known, so not restored).
extern const char kPaletteResetSequence[];

}  // namespace platform
