#include "colour/colour_layout.h"

#include <iterator>

#include "colour/colour_state.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

// The characters of the PC set the dialog draws.
constexpr int kArrowUp = 24;        // the marker under a swatch
constexpr int kTriangleRight = 16;
constexpr int kTriangleLeft = 17;

// Swatch k of a row takes columns 33 + 4k to 35 + 4k; its marker stands under
// the middle cell.
constexpr int kSwatchColumn = 33;
constexpr int kMarkerColumn = 34;
constexpr int kSwatchStep = 4;

constexpr int kForegroundSwatchRow = 4;
constexpr int kForegroundMarkerRow = 5;
constexpr int kBackgroundSwatchRow = 9;
constexpr int kBackgroundMarkerRow = 10;
constexpr int kIndicatorRow = 14;
constexpr int kBlinkIndicatorColumn = 21;
constexpr int kBrightIndicatorColumn = 56;
constexpr int kSampleRow = 20;
constexpr int kBlinkLabelRow = 17;  // "Blink" under the F5 toggle
constexpr int kBlinkLabelColumn = 20;

// The toggles answer a click on their indicator, key name and words.
constexpr int kToggleTopRow = 14, kToggleBottomRow = 17;
constexpr int kBlinkLeft = 20, kBlinkRight = 25, kBrightLeft = 55, kBrightRight = 60;
constexpr int kBrightBgRight = 28;  // the end of "Bright Bg", which names the Blink toggle with iCE colours
constexpr int kReturnRow = 23, kReturnLeft = 32, kReturnRight = 44;
// The dialog's own part of the screen; a click beyond it leaves the dialog.
constexpr int kDialogLeft = 13, kDialogRight = 66, kDialogBottom = 23;

bool AppliesToMode(ColorShown shown) {
    switch (shown) {
        case ColorShown::Always: return true;
        case ColorShown::TextColor: return !ColorDialog.Mode;
        case ColorShown::ClearScreenColor: return ColorDialog.Mode;
    }
    return false;
}

void PutCharacter(int row, int column, int character, int attribute) {
    SetCursor(row, column);
    WriteCell(character, attribute);
}

// The foreground swatches are drawn on black and take the current blink and
// bright parts, so swatch 0 without Bright is black on black.
void DrawForegroundSwatches() {
    for (int k = 0; k < 8; ++k)
        PutText(kForegroundSwatchRow, kSwatchColumn + kSwatchStep * k, ColorDialog.Blink + ColorDialog.Bright + k,
                "XXX");
}

// The background swatches are spaces on their colour and never blink.
void DrawBackgroundSwatches() {
    for (int k = 0; k < 8; ++k) PutText(kBackgroundSwatchRow, kSwatchColumn + kSwatchStep * k, 16 * k, "   ");
}

void DrawIndicators() {
    if (ColorDialog.Blink == 128) PutText(kIndicatorRow, kBlinkIndicatorColumn, Palette::DialogBlinkOn, " ON");
    else PutText(kIndicatorRow, kBlinkIndicatorColumn, Palette::DialogOff, "OFF");
    if (ColorDialog.Bright == 8) PutText(kIndicatorRow, kBrightIndicatorColumn, Palette::Key, " ON");
    else PutText(kIndicatorRow, kBrightIndicatorColumn, Palette::DialogOff, "OFF");
}

}  // namespace

const ColorLayoutEntry ColorLayoutTable[] = {
    {0, 35, Palette::Title, 0, "Tessela", ColorShown::Always},
    {1, 29, Palette::Title, 0, "TEXT Color Selection", ColorShown::TextColor},
    {1, 26, Palette::Title, 0, "CLEAR Screen Color Selection", ColorShown::ClearScreenColor},
    {4, 15, Palette::Text, 0, "Fore Ground Color", ColorShown::TextColor},
    {6, 35, Palette::Key, kTriangleLeft, nullptr, ColorShown::TextColor},
    {6, 36, Palette::DialogFunctionKey, 0, "F1", ColorShown::TextColor},
    {6, 40, Palette::DialogFunctionKey, 0, "F2", ColorShown::TextColor},
    {6, 42, Palette::Key, kTriangleRight, nullptr, ColorShown::TextColor},
    {9, 15, Palette::Text, 0, "Back Ground Color", ColorShown::Always},
    {11, 35, Palette::Key, kTriangleLeft, nullptr, ColorShown::Always},
    {11, 36, Palette::DialogFunctionKey, 0, "F3", ColorShown::Always},
    {11, 40, Palette::DialogFunctionKey, 0, "F4", ColorShown::Always},
    {11, 42, Palette::Key, kTriangleRight, nullptr, ColorShown::Always},
    {15, 22, Palette::DialogFunctionKey, 0, "F5", ColorShown::TextColor},
    {15, 57, Palette::DialogFunctionKey, 0, "F6", ColorShown::TextColor},
    {16, 20, Palette::Text, 0, "Toggle", ColorShown::TextColor},
    {16, 55, Palette::Text, 0, "Toggle", ColorShown::TextColor},
    {kBlinkLabelRow, kBlinkLabelColumn, Palette::Text, 0, "Blink", ColorShown::TextColor},
    {17, 55, Palette::Text, 0, "Bright", ColorShown::TextColor},
    {23, 32, Palette::Key, 0, "ESC", ColorShown::Always},
    {23, 36, Palette::Text, 0, "To Return", ColorShown::Always},
};
const int kColorLayoutEntries = static_cast<int>(std::size(ColorLayoutTable));

void DrawColorDialog() {
    for (const ColorLayoutEntry& entry : ColorLayoutTable) {
        if (!AppliesToMode(entry.Shown)) continue;
        if (entry.Character != 0) PutCharacter(entry.Row, entry.Column, entry.Character, entry.Attribute);
        else PutText(entry.Row, entry.Column, entry.Attribute, entry.Text);
    }
    // The parts that depend on the colour being composed; no two pieces
    // overlap, so the order does not matter.
    if (!ColorDialog.Mode) {
        DrawForegroundSwatches();
        DrawIndicators();
        // With iCE colours bit 7 is a bright background: its toggle says so.
        if (BrightBackgroundsShown()) PutText(kBlinkLabelRow, kBlinkLabelColumn, Palette::Text, "Bright Bg");
    }
    DrawBackgroundSwatches();
}

// Erasing before drawing: a marker whose value did not change is drawn again,
// and at the first drawing the erasing space falls on a blank cell.
void DrawMarkersAndSample() {
    if (!ColorDialog.Mode) {
        PutCharacter(kForegroundMarkerRow, kMarkerColumn + kSwatchStep * ColorDialog.PrevForeground, ' ', Palette::DialogOff);
        PutCharacter(kForegroundMarkerRow, kMarkerColumn + kSwatchStep * ColorDialog.Foreground, kArrowUp,
                     Palette::Key);
    }
    PutCharacter(kBackgroundMarkerRow, kMarkerColumn + kSwatchStep * (ColorDialog.PrevBackground / 16), ' ', Palette::DialogOff);
    PutCharacter(kBackgroundMarkerRow, kMarkerColumn + kSwatchStep * (ColorDialog.Background / 16), kArrowUp,
                 Palette::Key);
    if (ColorDialog.Mode) PutText(kSampleRow, 27, ComposedColor(), "Current CLEAR Screen Color");
    else PutText(kSampleRow, 30, ComposedColor(), "Current TEXT Color");
}

ColorHit ColorDialogHit(int row, int column) {
    if (row > kDialogBottom || column < kDialogLeft || column > kDialogRight) return {ColorSpot::Outside, 0};
    const int swatch = (column - kSwatchColumn) / kSwatchStep;
    const bool onSwatch = column >= kSwatchColumn && (column - kSwatchColumn) % kSwatchStep < 3 && swatch < 8;
    const bool textMode = !ColorDialog.Mode;
    if (onSwatch && row == kForegroundSwatchRow && textMode) return {ColorSpot::ForegroundSwatch, swatch};
    if (onSwatch && row == kBackgroundSwatchRow) return {ColorSpot::BackgroundSwatch, swatch};
    if (row >= kToggleTopRow && row <= kToggleBottomRow && textMode) {
        const int blinkRight = BrightBackgroundsShown() ? kBrightBgRight : kBlinkRight;
        if (column >= kBlinkLeft && column <= blinkRight) return {ColorSpot::Blink, 0};
        if (column >= kBrightLeft && column <= kBrightRight) return {ColorSpot::Bright, 0};
    }
    if (row == kReturnRow && column >= kReturnLeft && column <= kReturnRight) return {ColorSpot::Return, 0};
    return {ColorSpot::Nothing, 0};
}
