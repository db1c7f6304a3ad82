// A drawing as UTF-8 text with colour escapes, for a terminal or `less -R`.
#pragma once

#include "codec/drawing.h"

// One line per row (24 a page), trailing blanks cut, each line ending in
// ESC [ 0 m and LF. trueColour picks the exact VGA colours (ESC [ 38;2;r;g;b m
// and 48;2), otherwise the 16 ANSI colours (30-37, 90-97, 40-47); blink is
// ESC [ 5 m either way. With iceColours bit 7 is a bright background instead
// (100-107, or its VGA colour) and nothing blinks.
Bytes WriteTerminalPreview(const Pages& pages, bool trueColor, bool iceColors = false);
