#include "help/quick_help.h"

void QuickHelp() {}  // not built yet
