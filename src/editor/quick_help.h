#pragma once

// ALT-H: the quick help screen of the key table's listed rows until any
// key, then the drawing, the cursor and the status line exactly as they were.
void QuickHelp();
