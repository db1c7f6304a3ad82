#include "drawings.h"

#include <cstdint>

namespace bench {
namespace {


// A character of the drawing: anything from the space on but the
// colour-code sign.
uint8_t DrawingCharacter(Random& random) {
    const uint8_t character = static_cast<uint8_t>(32 + random.Next() % 223);
    return character == '@' ? '#' : character;
}

}  // namespace

std::vector<ScreenImage> MakePresentDrawing(size_t count) {
    std::vector<ScreenImage> pages(count);
    Random random{2024};
    for (ScreenImage& page : pages) {
        for (int row = 0; row < kScreenRows; ++row) {
            const int used = 40 + static_cast<int>(random.Next() % 41);
            int column = 0;
            while (column < kScreenColumns) {
                const int length = 2 + static_cast<int>(random.Next() % 12);
                const uint8_t color = static_cast<uint8_t>(random.Next() % 256);
                for (int i = 0; i < length && column < kScreenColumns; ++i, ++column) {
                    const uint8_t character = DrawingCharacter(random);
                    page.Cells[row][column] = column < used ? Cell{character, color} : Cell{' ', 7};
                }
            }
        }
    }
    return pages;
}

std::vector<ScreenImage> MakeLongRunsDrawing(size_t count) {
    std::vector<ScreenImage> pages(count);
    Random random{1991};
    for (ScreenImage& page : pages) {
        for (int row = 0; row < kScreenRows; ++row) {
            const int runs = 2 + static_cast<int>(random.Next() % 4);
            int column = 0;
            for (int run = 0; run < runs; ++run) {
                const int end = run + 1 == runs ? kScreenColumns : column + (kScreenColumns - column) / (runs - run);
                const uint8_t color = static_cast<uint8_t>(0x10 + random.Next() % 0x70);  // never a black background
                for (; column < end; ++column) page.Cells[row][column] = Cell{DrawingCharacter(random), color};
            }
        }
    }
    return pages;
}

}  // namespace bench
