#pragma once

// ALT-B: mark a block and run the block menu on it.
void BlockCommand();
// ALT-P: paste the clipboard at the cursor.
void PasteClipboard();
