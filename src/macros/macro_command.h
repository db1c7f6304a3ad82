#pragma once

// ALT-W: the WildCat macro list; Enter places the chosen macro at the cursor.
void MacroCommand();
