#include "core/read_key.h"

#include "platform/keyboard.h"

KeyCode ReadKey() { return platform::WaitForKey(); }
