#include "colour/colour_keys.h"

#include <iterator>

#include "colour/colour_layout.h"
#include "colour/colour_state.h"

namespace {

// Foreground and background step through their eight colours in a ring:
// 0, unit, ..., 7 x unit, where unit is 1 for the foreground and 16 for the
// background kept in place. The value before the step is kept, so that its
// marker can be erased.
void StepColor(int& part, int& previous, int unit, bool forward) {
    const int last = 7 * unit;
    previous = part;
    if (forward) part = part == last ? 0 : part + unit;
    else part = part == 0 ? last : part - unit;
}

void PreviousForeground() { StepColor(ColorDialog.Foreground, ColorDialog.PrevForeground, 1, false); }
void NextForeground() { StepColor(ColorDialog.Foreground, ColorDialog.PrevForeground, 1, true); }
void PreviousBackground() { StepColor(ColorDialog.Background, ColorDialog.PrevBackground, 16, false); }
void NextBackground() { StepColor(ColorDialog.Background, ColorDialog.PrevBackground, 16, true); }

// A toggle draws the whole dialog again over the screen, without clearing it,
// so that the foreground swatches and the indicator take the new value.
void ToggleBlink() {
    ColorDialog.Blink = 128 - ColorDialog.Blink;
    DrawColorDialog();
}

void ToggleBright() {
    ColorDialog.Bright = 8 - ColorDialog.Bright;
    DrawColorDialog();
}

}  // namespace

// The clear-screen colour keeps foreground 7 without blink or intensity, so
// only the background keys act on it.
const ColorKeyEntry ColorKeyTable[] = {
    {Key::F1, PreviousForeground, nullptr},
    {Key::Left, PreviousForeground, nullptr},
    {Key::F2, NextForeground, nullptr},
    {Key::Right, NextForeground, nullptr},
    {Key::F3, PreviousBackground, PreviousBackground},
    {Key::Up, PreviousBackground, PreviousBackground},
    {Key::F4, NextBackground, NextBackground},
    {Key::Down, NextBackground, NextBackground},
    {Key::F5, ToggleBlink, nullptr},
    {Key::F6, ToggleBright, nullptr},
};
const int kColorKeyEntries = static_cast<int>(std::size(ColorKeyTable));

void ActOnColorKey(KeyCode key) {
    for (const ColorKeyEntry& entry : ColorKeyTable) {
        if (entry.Key != key) continue;
        void (*action)() = ColorDialog.Mode ? entry.ClearScreenColorAction : entry.TextColorAction;
        if (action != nullptr) action();
        return;
    }
}

bool ActOnColorClick(const MouseEvent& event) {
    if (event.Action != MouseAction::Press || event.Button != 0) return false;
    const ColorHit hit = ColorDialogHit(event.Row, event.Column);
    switch (hit.Spot) {
        case ColorSpot::ForegroundSwatch:
            ColorDialog.PrevForeground = ColorDialog.Foreground;
            ColorDialog.Foreground = hit.Swatch;
            return false;
        case ColorSpot::BackgroundSwatch:
            ColorDialog.PrevBackground = ColorDialog.Background;
            ColorDialog.Background = 16 * hit.Swatch;
            return false;
        case ColorSpot::Blink: ToggleBlink(); return false;
        case ColorSpot::Bright: ToggleBright(); return false;
        case ColorSpot::Return:
        case ColorSpot::Outside: return true;
        case ColorSpot::Nothing: return false;
    }
    return false;
}
