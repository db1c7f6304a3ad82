#include "platform/display.h"

namespace platform {

ScreenImage DisplayMemory;
HardwareCursorState HardwareCursor;
bool BrightBackgrounds = false;

}  // namespace platform
