// The colour dialog's working values and the colour they compose: what the
// dialog's layout, its keys and the dialog itself all stand on.
#pragma once

// The dialog's working values: they live from its opening to its close and
// are not used outside it. The four parts occupy disjoint bits of an
// attribute, so the colour is their sum.
struct ColorDialogState {
    bool Mode = false;        // false: text colour; true: clear-screen colour
    int Foreground = 0;       // 0-7, attribute bits 0-2
    int Bright = 0;           // 0 or 8, bit 3
    int Background = 0;       // 0, 16, ..., 112: bits 4-6 kept in place
    int Blink = 0;            // 0 or 128, bit 7
    int PrevForeground = 0;   // Foreground before the last foreground key; 0 at the opening
    int PrevBackground = 0;   // Background before the last background key; 0 at the opening
};

extern ColorDialogState ColorDialog;

// The colour the dialog shows in its sample and stores on ESC: the sum of the
// four parts for the text colour, the background with foreground 7 for the
// clear-screen colour.
int ComposedColor();
