#pragma once

// ALT-S (the whole drawing: 0, 0, 23, 79) and Save Block: asks for a name and
// saves the rectangle as a screen file.
void SaveCommand(int top, int left, int bottom, int right);
