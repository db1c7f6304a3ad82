#include "draw/drawing_surface.h"

#include "draw/mirror_table.h"
#include "draw/pixel_colours.h"
#include "screen/video.h"

MirrorImages ImagesOf(GridPoint point, int rows, MirrorMode mode) {
    MirrorImages images;
    images.Items[images.Count++] = {point, false, false};
    const GridPoint across{point.Row, kScreenColumns - 1 - point.Column};
    const GridPoint below{rows - 1 - point.Row, point.Column};
    if (MirrorsColumns(mode)) images.Items[images.Count++] = {across, true, false};
    if (MirrorsRows(mode)) images.Items[images.Count++] = {below, false, true};
    if (MirrorsColumns(mode) && MirrorsRows(mode)) images.Items[images.Count++] = {{below.Row, across.Column}, true, true};
    // The grid's sides are even, so no point is its own image: under one
    // mirror two distinct points, under both four.
    return images;
}

int CharacterIn(const MirrorImage& image, int character) {
    if (image.AcrossColumns) character = MirrorLeftRight(character);
    if (image.AcrossRows) character = MirrorUpDown(character);
    return character;
}

Cell DisplayCell(int row, int column) {
    SetCursor(row, column);
    int character = 0;
    int attribute = 0;
    ReadCell(character, attribute);
    return Cell{static_cast<uint8_t>(character), static_cast<uint8_t>(attribute)};
}

void PutCell(int row, int column, int character, int attribute) {
    SetCursor(row, column);
    WriteCell(character, attribute);
}

void DrawCell(int row, int column, int character, int attribute) {
    for (const MirrorImage& image : ImagesOf({row, column}, kLastDrawingRow + 1, Tools.Mirror))
        PutCell(image.Point.Row, image.Point.Column, CharacterIn(image, character), attribute);
}

void MirrorCellToImages(int row, int column) {
    const Cell cell = DisplayCell(row, column);
    const MirrorImages images = ImagesOf({row, column}, kLastDrawingRow + 1, Tools.Mirror);
    for (size_t i = 1; i < images.size(); ++i)
        PutCell(images[i].Point.Row, images[i].Point.Column, CharacterIn(images[i], cell.Character), cell.Attribute);
}

int PixelColour(int pixelRow, int column) {
    const Cell cell = DisplayCell(pixelRow / 2, column);
    const CellPixels pixels = PixelsOf(cell.Character, cell.Attribute, BrightBackgroundsShown());
    return pixelRow % 2 == 0 ? pixels.Upper : pixels.Lower;
}

int ClearPixelColour() { return PixelsOf(' ', Editor.ClearColor, BrightBackgroundsShown()).Upper; }

bool PutPixel(int pixelRow, int column, int colour) {
    const bool bright = BrightBackgroundsShown();
    const int row = pixelRow / 2;
    const int half = pixelRow % 2;
    const Cell cell = DisplayCell(row, column);
    CellPixels pixels = PixelsOf(cell.Character, cell.Attribute, bright);
    (half == 0 ? pixels.Upper : pixels.Lower) = colour;
    bool conflict = false;
    const Cell shown = CellShowing(pixels.Upper, pixels.Lower, half, bright, Editor.ClearColor, conflict);
    if (shown.Character != cell.Character || shown.Attribute != cell.Attribute)
        PutCell(row, column, shown.Character, shown.Attribute);
    return conflict;
}

bool DrawPixel(int pixelRow, int column, int colour) {
    bool conflict = false;
    for (const MirrorImage& image : ImagesOf({pixelRow, column}, kPixelRows, Tools.Mirror))
        conflict = PutPixel(image.Point.Row, image.Point.Column, colour) || conflict;
    return conflict;
}
