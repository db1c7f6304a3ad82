#include "codec/drawing.h"

ScreenImage BlankImage(uint8_t attribute) {
    ScreenImage image;
    for (auto& row : image.Cells)
        for (Cell& cell : row) cell = Cell{' ', attribute};
    return image;
}
