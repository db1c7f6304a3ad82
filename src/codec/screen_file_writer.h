// The screen file writer, free of the display and the page list: cells in,
// bytes out. A line per row, the row's cells byte for byte, a colour code
// "@%02X@" wherever the colour changes, trailing blanks cut, CR LF at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "shared/types.h"
#include "codec/colour_code.h"

// The area a save writes, rows and columns inclusive.
struct ScreenRectangle {
    int Top = 0;
    int Left = 0;
    int Bottom = 23;
    int Right = 79;
};

// 80 cells of at most one code (4 bytes) and one character each, plus CR LF.
constexpr size_t kScreenLineSize = 80 * 5 + 2;

// A blank is a space with a black background; its foreground and blink do
// not show, so trailing blanks are left out of a line.
inline bool IsBlank(const Cell& cell) { return cell.Character == ' ' && (cell.Attribute & 0x70) == 0; }

// The colour a cell is written in. The codes 00 and FF mean "keep the colour"
// and "bring it back" to a reader, so cells in those two colours cannot be
// written as they are: 00 (black on black) goes out as 80, blinking black on
// black, which shows the same; FF as 7F, bright white on light grey without
// the blink, the nearest that can be written.
inline uint8_t WritableColor(uint8_t color) {
    return color == 0x00 ? uint8_t{0x80} : color == 0xFF ? uint8_t{0x7F} : color;
}

// Whether any cell of the image is in 00 or FF (and so written in another
// colour).
bool HoldsCodeColors(const ScreenImage& image);

// The image with every cell's colour made writable (WritableColor), four
// cells at a time.
void CopyWritable(const ScreenImage& image, ScreenImage& writable);

// Rows 0-23, columns 0-79 mean the whole drawing: every page is written.
bool IsWholeDrawing(const ScreenRectangle& rectangle);

// The rectangle kept inside the 25 x 80 image (rows and columns out of range
// are dropped); Top > Bottom gives no rows, Left > Right empty lines.
ScreenRectangle ClipToImage(const ScreenRectangle& rectangle);

// Builds the line for one row of an image, columns left to right (already
// clipped), and returns its length, CR LF included. colourInForce is the
// colour the reader will have when it reaches this line; it is updated for
// the next line.
size_t EncodeScreenRow(const ScreenImage& image, int row, int left, int right, uint8_t& colorInForce,
                       uint8_t (&line)[kScreenLineSize], ColorCodeStyle style = ColorCodeStyle::WildCat);

// What a line written straight into a larger buffer needs there: the line
// and 16 bytes more, which the writer may fill with bytes of no meaning past
// the length it returns (it copies runs of characters 16 at a time).
constexpr size_t kScreenLineRoom = kScreenLineSize + 16;

// The same as EncodeScreenRow, into `out`, which has kScreenLineRoom bytes.
size_t EncodeScreenRowInto(const ScreenImage& image, int row, int left, int right, uint8_t& colorInForce,
                           uint8_t* out, ColorCodeStyle style = ColorCodeStyle::WildCat);

// A whole file: the rectangle's rows of each image in turn, the colour in
// force starting at 00 and carried from row to row and page to page.
std::string EncodeScreenFile(const ScreenImage* const* pages, size_t pageCount, const ScreenRectangle& rectangle,
                             ColorCodeStyle style = ColorCodeStyle::WildCat);
