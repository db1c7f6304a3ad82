#pragma once

// ALT-B: mark a block and run the block menu on it.
void BlockCommand();
// ALT-P: paste the clipboard at the cursor.
void PasteClipboard();
// The block commands as a fresh run has them: the clipboard empty and
// released, the marked block at its start-up value.
void ResetBlockCommands();
