#include "draw/fill_command.h"

#include "block/status_row_save.h"
#include "core/cursor.h"
#include "core/draw_modes.h"
#include "core/kept_state.h"
#include "core/read_key.h"
#include "draw/drawing_surface.h"
#include "draw/flood_fill.h"
#include "draw/pixel_colours.h"
#include "prompts/message_line.h"
#include "screen/palette.h"
#include "screen/video.h"

namespace {

bool IsBlank(int character) { return character == ' ' || character == 0x00 || character == 0xFF; }

// Bits 4-6, and bit 7 where it is a bright background.
int BackgroundOf(int attribute, bool brightBackgrounds) { return (attribute >> 4) & (brightBackgrounds ? 0x0F : 0x07); }

// The drawing surface as it is now, in one rectangle copy.
struct Surface {
    Cell Cells[kLastDrawingRow + 1][kScreenColumns];
};
void ReadSurface(Surface& surface) { SaveRect(0, 0, kLastDrawingRow, kScreenColumns - 1, &surface.Cells[0][0]); }

}  // namespace

bool LookTheSame(const Cell& a, const Cell& b, bool brightBackgrounds) {
    if (IsBlank(a.Character) && IsBlank(b.Character))
        return BackgroundOf(a.Attribute, brightBackgrounds) == BackgroundOf(b.Attribute, brightBackgrounds);
    return a.Character == b.Character && a.Attribute == b.Attribute;
}

// Both fills work on a copy of the drawing surface, images included, and
// write it back in one rectangle copy: a whole page fills in less time than
// the screen takes to show it.
void FillCells(int row, int column, int character, int attribute) {
    Surface surface;
    ReadSurface(surface);
    const bool bright = BrightBackgroundsShown();
    const Cell start = surface.Cells[row][column];
    const auto region = FloodRegion(kLastDrawingRow + 1, kScreenColumns, {row, column}, [&](GridPoint p) {
        return LookTheSame(surface.Cells[p.Row][p.Column], start, bright);
    });
    for (const GridPoint& point : region) {
        for (const MirrorImage& image : ImagesOf(point, kLastDrawingRow + 1, Tools.Mirror)) {
            Cell& cell = surface.Cells[image.Point.Row][image.Point.Column];
            if (character != 0) cell.Character = static_cast<uint8_t>(CharacterIn(image, character));
            cell.Attribute = static_cast<uint8_t>(attribute);
        }
    }
    HideCursor();
    RestoreRect(0, 0, kLastDrawingRow, kScreenColumns - 1, &surface.Cells[0][0]);
}

bool FillPixels(int pixelRow, int column, int colour) {
    Surface surface;
    ReadSurface(surface);
    const bool bright = BrightBackgroundsShown();
    auto colourAt = [&](GridPoint p) {
        const Cell& cell = surface.Cells[p.Row / 2][p.Column];
        const CellPixels pixels = PixelsOf(cell.Character, cell.Attribute, bright);
        return p.Row % 2 == 0 ? pixels.Upper : pixels.Lower;
    };
    const int old = colourAt({pixelRow, column});
    if (old == colour && Tools.Mirror == MirrorMode::Off) return false;
    const auto region = FloodRegion(kPixelRows, kScreenColumns, {pixelRow, column},
                                    [&](GridPoint p) { return colourAt(p) == old; });
    bool conflict = false;
    for (const GridPoint& point : region) {
        for (const MirrorImage& image : ImagesOf(point, kPixelRows, Tools.Mirror)) {
            Cell& cell = surface.Cells[image.Point.Row / 2][image.Point.Column];
            CellPixels pixels = PixelsOf(cell.Character, cell.Attribute, bright);
            const int half = image.Point.Row % 2;
            (half == 0 ? pixels.Upper : pixels.Lower) = colour;
            bool lost = false;
            cell = CellShowing(pixels.Upper, pixels.Lower, half, bright, Editor.ClearColor, lost);
            conflict = conflict || lost;
        }
    }
    HideCursor();
    RestoreRect(0, 0, kLastDrawingRow, kScreenColumns - 1, &surface.Cells[0][0]);
    return conflict;
}

namespace {

// "Fill With Character (ENTER For Color Only):" on row 24: the character,
// 0 for ENTER, -1 for ESC. A click on the drawing moves where the fill
// starts to the clicked cell (kept in row and column), and the prompt waits
// on.
int AskFillCharacter(int& row, int& column) {
    ClearMessageRow(kStatusRow);
    const char prompt[] = "Fill With Character (ENTER For Color Only): ";
    PutText(kStatusRow, 0, Palette::Question, prompt);
    SetCursor(kStatusRow, static_cast<int>(sizeof prompt) - 1);
    for (;;) {
        const KeyCode key = ReadKey();
        if (IsMouse(key, MouseAction::Press) && LastMouse().Button == 0 && LastMouse().Row <= kLastDrawingRow) {
            row = LastMouse().Row;
            column = LastMouse().Column;
            continue;
        }
        if (key == Key::Esc) return -1;
        if (key == Key::Enter) return 0;
        if (key >= Key::F1 && key <= Key::F10) return CharacterSetTable[Editor.CharacterSet][key - Key::F1];
        if (key >= 32 && key <= 255) return key;
    }
}

void FillCellsAsked() {
    const platform::WorkBuffer<Cell> row24 = KeepStatusRow();
    int character = 0;
    int row = Editor.CursorRow;
    int column = Editor.CursorColumn;
    {
        const KeptState kept;
        Editor.ClearColor = Palette::Plain;
        character = AskFillCharacter(row, column);
    }
    PutBackStatusRow(row24);
    if (character >= 0) FillCells(row, column, character, Editor.TextColor);
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    RestoreCursorShape();
}

}  // namespace

void FillCommand() {
    if (!Tools.Pixels) {
        FillCellsAsked();
        return;
    }
    if (FillPixels(CursorPixelRow(), Editor.CursorColumn, Editor.TextColor & 0x0F)) Beep();
    SetCursor(Editor.CursorRow, Editor.CursorColumn);
    RestoreCursorShape();
}
