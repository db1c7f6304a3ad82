#include "platform/display.h"

namespace platform {

ScreenImage DisplayMemory;
HardwareCursorState HardwareCursor;
bool BrightBackgrounds = false;
uint32_t WrittenDisplayRows = kAllDisplayRows;
void (*BeforeDisplayUpdate)() = nullptr;

}  // namespace platform
