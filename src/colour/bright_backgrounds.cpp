#include "colour/bright_backgrounds.h"

#include "prompts/message_line.h"
#include "screen/palette.h"
#include "screen/video.h"

void ToggleBrightBackgrounds() {
    const bool on = !BrightBackgroundsShown();
    SetBrightBackgrounds(on);
    ShowMessage(Palette::Text, on ? "Bit 7 Shows Bright Backgrounds (iCE Colors)" : "Bit 7 Shows Blinking Text", true, false);
}
