// The reader's run steps: the 16-bytes-at-a-time ways give what the byte by
// byte ways give, at every length and limit, and never read past the text.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "codec/text_scan.h"

TEST(TextScan, RunStopsAtTheSignLineEndOrZero) {
    struct Case {
        std::string Text;
        size_t Limit;
        uint8_t LineEnd;
        size_t Expected;
    } const cases[] = {
        {"abc@def", 80, '\r', 3},
        {"abc\rdef", 80, '\r', 3},
        {"abc\ndef", 80, '\r', 7},  // LF is a character in a file with CR line ends
        {"abc\ndef", 80, '\n', 3},
        {std::string("ab\0cd", 5), 80, '\r', 2},
        {"abcdefghijklmnopqrstuvwxyz", 80, '\r', 26},
        {"abcdefghijklmnopqrstuvwxyz", 20, '\r', 20},  // the end of the row
        {"abcdefghijklmnopqrstuvwxyz@", 80, '\r', 26},
        {"@", 80, '\r', 0},
        {"", 80, '\r', 0},
        {"abcdefghijklmnopq", 0, '\r', 0},
    };
    for (const Case& c : cases) {
        const auto* text = reinterpret_cast<const uint8_t*>(c.Text.data());
        EXPECT_EQ(PlainCharactersPlain(text, c.Text.size(), c.Limit, c.LineEnd), c.Expected) << c.Text;
        EXPECT_EQ(PlainCharactersWide(text, c.Text.size(), c.Limit, c.LineEnd), c.Expected) << c.Text;
    }
}

// Texts in buffers of exactly their size (the address sanitizer sees a read
// past them), with a stop at every position or none.
TEST(TextScan, WideWaysMatchThePlainOnes) {
    std::mt19937 random(11);
    const uint8_t stops[] = {'@', '\r', '\n', 0};
    for (size_t size = 0; size <= 100; ++size) {
        for (int round = 0; round < 40; ++round) {
            std::unique_ptr<uint8_t[]> text(new uint8_t[size == 0 ? 1 : size]);
            for (size_t i = 0; i < size; ++i) text[i] = static_cast<uint8_t>(' ' + random() % 95);
            if (size > 0 && round % 4 != 0) text[random() % size] = stops[random() % sizeof stops];
            const size_t limit = random() % 2 ? size : random() % 90;
            const uint8_t lineEnd = random() % 2 ? '\r' : '\n';
            ASSERT_EQ(PlainCharactersWide(text.get(), size, limit, lineEnd),
                      PlainCharactersPlain(text.get(), size, limit, lineEnd))
                << "size " << size << ", limit " << limit;

            const uint8_t color = static_cast<uint8_t>(random());
            std::vector<Cell> plain(130, Cell{'.', 0x42});
            std::vector<Cell> wide(130, Cell{'.', 0x42});
            for (size_t i = 0; i < plain.size(); ++i) plain[i].Character = wide[i].Character = static_cast<uint8_t>(i);
            // A run of any length from the text, stored where there is room
            // for it and perhaps for more.
            const size_t count = size == 0 ? 0 : random() % (size + 1);
            const size_t room = count + random() % 20;
            StoreCellsPlain(text.get(), count, color, plain.data());
            StoreCellsWide(text.get(), count, size, room, color, wide.data());
            ASSERT_EQ(std::memcmp(plain.data(), wide.data(), plain.size() * sizeof(Cell)), 0)
                << "size " << size << ", count " << count << ", room " << room;
            ASSERT_EQ(wide[count].Attribute, 0x42) << "the cell after the run is left alone";
        }
    }
}
