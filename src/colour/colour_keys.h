// The keys of the colour dialog and what each does in either mode.
#pragma once

#include "core/editor_state.h"

// One key of the dialog: its action in text-colour mode and in clear-screen
// mode; none (nullptr) means the key does nothing in that mode.
struct ColorKeyEntry {
    KeyCode Key;
    void (*TextColorAction)();
    void (*ClearScreenColorAction)();
};

extern const ColorKeyEntry ColorKeyTable[];
extern const int kColorKeyEntries;

// Acts on one key in the dialog's mode; keys outside the table do nothing.
// ESC is not in the table: it closes the dialog.
void ActOnColorKey(KeyCode key);

// Acts on a mouse report in the dialog: a left press on a swatch takes that
// colour, on a toggle flips it. True when the press leaves the dialog (on
// "ESC To Return" or outside the dialog), as ESC does.
bool ActOnColorClick(const MouseEvent& event);
