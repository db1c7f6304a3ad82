#include "block/block_command.h"

void BlockCommand() {}    // not built yet
void PasteClipboard() {}  // not built yet
