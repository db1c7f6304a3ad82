#pragma once

// ALT-H: the quick help screen until any key, then the drawing, the cursor
// and the status line exactly as they were.
void QuickHelp();
