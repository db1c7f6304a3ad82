// The colour dialog: the full-screen dialog in which the user composes a
// colour from a foreground 0-7, an intensity bit, a background 0-7 and a
// blink bit. ESC is the only way out and always stores the result.
#pragma once

// false composes the text colour (ALT-A, and the colour pick of Paint), true
// the clear-screen colour (ALT-D), of which only the background can change.
void SelectColor(bool clearScreenColor);
