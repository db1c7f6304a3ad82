#pragma once

#include "core/editor_state.h"

// The one place keys are read: every menu, picker, dialog and prompt calls it.
// Returns the next key's KeyCode (1-255 for a character, 256 + scan code
// otherwise; never 0). The screen is brought up to date whenever the read
// has to wait, and only then: keys already typed (a paste, a held key) are
// taken without drawing in between.
KeyCode ReadKey();

// The mouse report of the last Key::Mouse that ReadKey returned. Only reports
// on the 80x25 canvas come through: a press or a wheel turn outside it is
// dropped, and a drag or release outside it is held at the canvas's edge, so
// that a drag that left the canvas still ends.
const MouseEvent& LastMouse();

// For work that takes a while: brings the screen up to date and gives the
// key typed and waiting, without taking it (ReadKey does) or waiting for
// one; 0 when none is. A mouse report is no key here.
KeyCode PeekTypedKey();

// A wait for any key, as a message's "press any key": a mouse press counts as
// a key; the wheel, drags and releases do not.
KeyCode ReadAnyKey();

// Whether the last key ReadKey returned was a mouse report of this action.
bool IsMouse(KeyCode key, MouseAction action);
