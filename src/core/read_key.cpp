#include "core/read_key.h"

#include "platform/display.h"
#include "platform/keyboard.h"

KeyCode ReadKey() {
    platform::UpdateDisplay();
    return platform::WaitForKey();
}
