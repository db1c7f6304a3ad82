#include "screen/frame.h"

#include "screen/video.h"

const uint8_t BoxStyleTable[5][10] = {
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4, 0xC1, 0xC2},  // ┌┐└┘─│├┤┴┬
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCC, 0xB9, 0xCA, 0xCB},  // ╔╗╚╝═║╠╣╩╦
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3, 0xC6, 0xB5, 0xCF, 0xD1},  // ╒╕╘╛═│╞╡╧╤
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA, 0xC7, 0xB6, 0xD0, 0xD2},  // ╓╖╙╜─║╟╢╨╥
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
};

void DrawFrame(int top, int left, int bottom, int right, int style, int attribute, bool keepInterior) {
    // Styles beyond the table draw the blank style, as Box Draw does for the
    // character sets that have no line style.
    const uint8_t* piece = BoxStyleTable[style >= 0 && style <= 4 ? style : 4];
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            SetCursor(y, x);
            int character;
            // The left and right edges are tested first, so a one-row frame
            // ends in its corners and a one-column frame in entries 0 and 2.
            if (x == left) character = y == top ? piece[0] : y == bottom ? piece[2] : piece[5];
            else if (x == right) character = y == top ? piece[1] : y == bottom ? piece[3] : piece[5];
            else if (y == top || y == bottom) character = piece[4];
            else if (keepInterior) continue;
            else character = ' ';
            WriteCell(character, attribute);
        }
    }
}

void ComposeScreenFrame(ScreenImage& image, int style, uint8_t attribute) {
    const uint8_t* piece = BoxStyleTable[style];
    const int right = kScreenColumns - 1;
    for (int row = 0; row <= kLastDrawingRow; ++row)
        for (int column = 0; column <= right; ++column) {
            const bool top = row == 0, bottom = row == kLastDrawingRow;
            uint8_t character = ' ';
            if (column == 0) character = top ? piece[0] : bottom ? piece[2] : piece[5];
            else if (column == right) character = top ? piece[1] : bottom ? piece[3] : piece[5];
            else if (top || bottom) character = piece[4];
            image.Cells[row][column] = Cell{character, attribute};
        }
}
