#include "core/read_key.h"

#include "platform/display.h"
#include "platform/keyboard.h"

namespace {

MouseEvent lastMouse;  // the report that went with the last Key::Mouse

// Takes a report onto the canvas; false when it is to be dropped.
bool PlaceOnCanvas(MouseEvent& event) {
    const bool outside = event.Row >= kScreenRows || event.Column >= kScreenColumns;
    if (!outside) return true;
    if (event.Action != MouseAction::Drag && event.Action != MouseAction::Release) return false;
    if (event.Row >= kScreenRows) event.Row = kScreenRows - 1;
    if (event.Column >= kScreenColumns) event.Column = kScreenColumns - 1;
    return true;
}

}  // namespace

KeyCode ReadKey() {
    for (;;) {
        const KeyCode key = platform::WaitForKey();
        if (key != Key::Mouse) return key;
        MouseEvent event = platform::LastMouseEvent();
        if (PlaceOnCanvas(event)) {
            lastMouse = event;
            return key;
        }
    }
}

const MouseEvent& LastMouse() { return lastMouse; }

KeyCode PeekTypedKey() {
    platform::UpdateDisplay();
    const KeyCode key = platform::PeekKey();
    return key == Key::Mouse ? 0 : key;
}

bool IsMouse(KeyCode key, MouseAction action) { return key == Key::Mouse && lastMouse.Action == action; }

KeyCode ReadAnyKey() {
    for (;;) {
        const KeyCode key = ReadKey();
        if (key != Key::Mouse || lastMouse.Action == MouseAction::Press) return key;
    }
}
