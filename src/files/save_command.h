#pragma once

#include "codec/screen_file_writer.h"  // ScreenRectangle

// ALT-S (the whole drawing: 0, 0, 23, 79) and Save Block: asks for a name on
// the message rows, proposing the last loaded one, and saves the rectangle as
// a screen file. Rows 23-24, the cursor, TextColor and ClearColor are as
// before afterwards.
void SaveCommand(int top, int left, int bottom, int right);

// Asks before overwriting a file that exists, then writes the area (the
// whole drawing: every page) under the name. A failed open or write is shown until a key; a file that is
// replaced stays as it was unless the new one is complete.
void SaveToFile(const char* name, const ScreenRectangle& area);
