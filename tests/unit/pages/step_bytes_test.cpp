// The history's byte encodings: numbers and runs of cells come back as they
// went in, a difference applied turns one page into the other and back, and
// a page of one colour or one changed cell takes a few bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "pages/step_bytes.h"

namespace {

using Cells = std::vector<Cell>;

bool SameCells(const Cells& a, const Cells& b) { return std::memcmp(a.data(), b.data(), a.size() * sizeof(Cell)) == 0; }

Cells Blank(Cell cell = Cell{' ', 7}) { return Cells(kDrawingCells, cell); }

Cells Random(unsigned seed) {
    std::mt19937 random(seed);
    Cells cells(kDrawingCells);
    for (Cell& cell : cells) cell = Cell{static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
    return cells;
}

// Pages that try every kind of run and the edges between them.
std::vector<Cells> Pages() {
    std::vector<Cells> pages{Blank(), Blank(Cell{0, 0}), Random(1)};
    Cells mixed = Blank();
    for (size_t i = 0; i < kDrawingCells; ++i) {
        if (i % 7 == 0) mixed[i] = Cell{static_cast<uint8_t>(i), 0x1F};  // lone cells among repeats
        if (i >= 500 && i < 503) mixed[i] = Cell{0, 0};                  // a short zero run
        if (i >= 1000 && i < 1002) mixed[i] = Cell{'x', 0x4E};          // two alike: no repeat run
    }
    pages.push_back(mixed);
    Cells edges = Random(2);
    edges[0] = edges[1] = edges[2] = Cell{'=', 3};  // a repeat at the very start
    edges[kDrawingCells - 1] = Cell{0, 0};           // a zero cell at the very end
    pages.push_back(edges);
    return pages;
}

TEST(StepBytes, NumbersComeBackForwardsAndBackwards) {
    const size_t values[] = {0, 1, 127, 128, 16383, 16384, 1u << 31, ~size_t{0}};
    StepWriter writer;
    for (size_t value : values) writer.Number(value);
    StepReader reader(writer.Data(), writer.Size());
    for (size_t value : values) EXPECT_EQ(reader.Number(), value);
    for (size_t value : values) {
        uint8_t bytes[16];
        const size_t length = WriteNumberBackwards(bytes + sizeof bytes, value);
        EXPECT_EQ(length, NumberLength(value));
        size_t read = 0;
        EXPECT_EQ(ReadNumberBackwards(bytes + sizeof bytes, read), value);
        EXPECT_EQ(read, length);
    }
}

TEST(StepBytes, CellsAndDifferencesComeBackExactly) {
    const std::vector<Cells> pages = Pages();
    for (size_t a = 0; a < pages.size(); ++a) {
        StepWriter writer;
        writer.Cells(pages[a].data(), kDrawingCells);
        writer.Number(12345);  // what follows is read where it should be
        StepReader reader(writer.Data(), writer.Size());
        Cells back = Blank(Cell{'?', 0x55});
        reader.Cells(back.data(), kDrawingCells);
        EXPECT_TRUE(SameCells(back, pages[a])) << "page " << a;
        EXPECT_EQ(reader.Number(), 12345u);
        for (size_t b = 0; b < pages.size(); ++b) {
            StepWriter difference;
            difference.Difference(pages[a].data(), pages[b].data(), kDrawingCells);
            difference.Number(678);
            Cells turned = pages[a];
            StepReader forwards(difference.Data(), difference.Size());
            forwards.ApplyDifference(turned.data(), kDrawingCells);
            EXPECT_TRUE(SameCells(turned, pages[b])) << a << " to " << b;
            EXPECT_EQ(forwards.Number(), 678u);
            StepReader backwards(difference.Data(), difference.Size());
            backwards.ApplyDifference(turned.data(), kDrawingCells);
            EXPECT_TRUE(SameCells(turned, pages[a])) << b << " back to " << a;
            StepReader skipped(difference.Data(), difference.Size());
            skipped.SkipCells(kDrawingCells);
            EXPECT_EQ(skipped.Number(), 678u);
        }
    }
}

TEST(StepBytes, PlainPagesAndSmallChangesTakeFewBytes) {
    StepWriter blank;
    blank.Cells(Blank().data(), kDrawingCells);
    EXPECT_LE(blank.Size(), 5u);
    Cells typed = Random(3);
    Cells before = typed;
    typed[1234] = Cell{'A', 0x0F};
    StepWriter one;
    one.Difference(before.data(), typed.data(), kDrawingCells);
    EXPECT_LE(one.Size(), 8u);
    StepWriter random;
    random.Cells(Random(4).data(), kDrawingCells);
    EXPECT_LE(random.Size(), kDrawingCells * sizeof(Cell) + 16);  // cells that do not repeat cost about themselves
}

}  // namespace
