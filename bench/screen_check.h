// A terminal-emulator screen (libvterm) fed with the bytes a side sent, to
// check that it shows what the display memory holds: the same glyph and the
// same 16-colour foreground, background and blink in every cell. It makes
// sure that both sides of a byte count reached the same screens.
#pragma once

#include <cstddef>
#include <string>

#include "core/editor_state.h"
#include "platform/display.h"

namespace bench {

class ScreenCheck {
public:
    ScreenCheck();
    ~ScreenCheck();
    ScreenCheck(const ScreenCheck&) = delete;
    ScreenCheck& operator=(const ScreenCheck&) = delete;

    void Feed(const std::string& bytes);
    // Cells that differ from the display memory, and 1 more when the cursor
    // is visible and stands elsewhere.
    int Differences(const ScreenImage& memory, const platform::HardwareCursorState& cursor);

private:
    void* terminal_ = nullptr;  // VTerm*
};

}  // namespace bench
