#pragma once

// ALT-W: the WildCat macro list; Enter places the chosen macro at the cursor.
// Afterwards the display shows the current page (with the macro in it), and
// the cursor, its shape and ClearColor are as before.
void MacroCommand();
// The list's key loop; a chosen macro goes to row y, column x of the current
// page's image.
void MacroPicker(int y, int x);
