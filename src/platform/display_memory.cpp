#include "platform/display.h"

namespace platform {

ScreenImage DisplayMemory;
HardwareCursorState HardwareCursor;

}  // namespace platform
