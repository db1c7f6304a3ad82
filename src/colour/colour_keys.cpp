#include "colour/colour_keys.h"

#include <iterator>

#include "colour/colour_dialog.h"
#include "colour/colour_layout.h"

namespace {

// Foreground and background step through their eight colours in a ring.
void PreviousForeground() {
    ColorDialog.PrevForeground = ColorDialog.Foreground;
    ColorDialog.Foreground = ColorDialog.Foreground == 0 ? 7 : ColorDialog.Foreground - 1;
}

void NextForeground() {
    ColorDialog.PrevForeground = ColorDialog.Foreground;
    ColorDialog.Foreground = ColorDialog.Foreground == 7 ? 0 : ColorDialog.Foreground + 1;
}

void PreviousBackground() {
    ColorDialog.PrevBackground = ColorDialog.Background;
    ColorDialog.Background = ColorDialog.Background == 0 ? 112 : ColorDialog.Background - 16;
}

void NextBackground() {
    ColorDialog.PrevBackground = ColorDialog.Background;
    ColorDialog.Background = ColorDialog.Background == 112 ? 0 : ColorDialog.Background + 16;
}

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
