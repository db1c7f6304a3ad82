#include "macros/macro_command.h"

void MacroCommand() {}  // not built yet
