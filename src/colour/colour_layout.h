// What the colour dialog shows: its fixed texts and characters, the swatch
// rows, the Blink and Bright indicators, the markers and the sample.
#pragma once

// Where an entry of the layout appears.
enum class ColorShown { Always, TextColor, ClearScreenColor };

// One fixed piece of the dialog: a text, or a single character when
// Character is not 0.
struct ColorLayoutEntry {
    int Row;
    int Column;
    int Attribute;
    int Character;     // a single character (written with SetCursor and WriteCell), or 0
    const char* Text;  // a text (written with PutText) when Character is 0
    ColorShown Shown;
};

extern const ColorLayoutEntry ColorLayoutTable[];
extern const int kColorLayoutEntries;

// Draws every entry of the dialog that applies to the mode over what the
// screen shows, without clearing it: the fixed pieces, both swatch rows and
// the indicators. The markers and the sample are left to DrawMarkersAndSample.
void DrawColorDialog();

// Erases each marker at its previous place and draws it at the current one,
// then writes the sample in the composed colour.
void DrawMarkersAndSample();

// What lies under a cell of the dialog, for a click: a swatch (with its
// number 0-7), a toggle, "ESC To Return", the dialog's empty space, or the
// screen outside the dialog's columns and rows.
enum class ColorSpot { Nothing, ForegroundSwatch, BackgroundSwatch, Blink, Bright, Return, Outside };
struct ColorHit {
    ColorSpot Spot;
    int Swatch;  // for a swatch: 0-7
};
// Only what the mode shows counts: in clear-screen mode the foreground
// swatches and the toggles are empty space.
ColorHit ColorDialogHit(int row, int column);
