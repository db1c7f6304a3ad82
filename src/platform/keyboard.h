// What stands in for the PC keyboard: one blocking read of one key.
#pragma once

#include "shared/types.h"

namespace platform {

// Waits (without using the processor) until a key is there and returns its
// KeyCode, 1-255 or 256 + scan code; never 0. Before it waits it brings the
// screen up to date (UpdateDisplay), and only then: while a complete key is
// decoded or input is waiting, nothing is drawn. Implemented by the backend.
KeyCode WaitForKey();

// The key typed and waiting to be read, without taking it or waiting for
// one (what input is there is read and decoded first); 0 when there is none.
// Implemented by the backend.
KeyCode PeekKey();

// The report of the last Key::Mouse that WaitForKey gave, in screen cells.
// Implemented by the backend.
const MouseEvent& LastMouseEvent();

}  // namespace platform
