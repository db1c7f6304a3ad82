#include "pages/clear_screen.h"

void ClearScreenCommand() {}  // not built yet
