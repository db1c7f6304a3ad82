#include "colour/colour_dialog.h"

void SelectColor(bool) {}  // not built yet
