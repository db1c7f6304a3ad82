// ALT-G: what attribute bit 7 shows on the whole drawing, blink or a bright
// background (iCE colours), for any drawing; the file loaded last sets it
// first (ANSI art as its SAUCE record says, screen files blink).
#pragma once

// Switches the meaning of bit 7 and says which it now is on row 23 until a
// key; the drawing shows the new meaning at once.
void ToggleBrightBackgrounds();
