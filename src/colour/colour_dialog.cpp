#include "colour/colour_dialog.h"

#include "colour/colour_keys.h"
#include "colour/colour_layout.h"
#include "colour/colour_state.h"
#include "core/cursor.h"
#include "core/editor_state.h"
#include "core/kept_state.h"
#include "core/read_key.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

// The dialog covers the whole screen: the display goes into the current
// page's image, and the colour being edited is split into its four parts so
// that ESC at once stores the same value again.
void OpenColorDialog(bool clearScreenColor) {
    ColorDialog = ColorDialogState{};
    ColorDialog.Mode = clearScreenColor;
    SaveScreen(*Editor.CurrentPage->Buffer);
    const int value = ColorDialog.Mode ? Editor.ClearColor : Editor.TextColor;
    ColorDialog.Blink = value & 128;
    ColorDialog.Background = value & 112;
    ColorDialog.Bright = value & 8;
    ColorDialog.Foreground = value & 7;
    ColorDialog.PrevForeground = 0;
    ColorDialog.PrevBackground = 0;
    // The dialog's own blanks are grey on black whatever the clear colour.
    Editor.ClearColor = Palette::Plain;
    HideCursor();
    ClearScreen();
    DrawColorDialog();
    DrawMarkersAndSample();
}

// Runs the dialog until ESC (or a click that stands for it) and returns the colour composed; the drawing,
// the cursor and both colours are as they were when it returns.
int ComposeColor(bool clearScreenColor) {
    const KeptState kept;
    OpenColorDialog(clearScreenColor);
    for (;;) {
        const KeyCode key = ReadKey();
        if (key == Key::Esc) break;
        if (key == Key::Mouse) {
            if (ActOnColorClick(LastMouse())) break;  // "ESC To Return", or beside the dialog
        } else {
            ActOnColorKey(key);
        }
        DrawMarkersAndSample();
    }
    RestoreScreen(*Editor.CurrentPage->Buffer);
    return ComposedColor();
}

}  // namespace

// ESC (or a click on "ESC To Return" or beside the dialog) is the only way
// out and it always stores: the dialog has no cancel.
void SelectColor(bool clearScreenColor) {
    const int color = ComposeColor(clearScreenColor);
    if (clearScreenColor) Editor.ClearColor = color;
    else Editor.TextColor = color;
}
