#include "colour/colour_state.h"

ColorDialogState ColorDialog;

int ComposedColor() {
    if (ColorDialog.Mode) return ColorDialog.Background + 7;
    return ColorDialog.Blink + ColorDialog.Bright + ColorDialog.Background + ColorDialog.Foreground;
}
