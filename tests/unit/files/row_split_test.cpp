// The writer's row splitting: the 16-cells-at-a-time way gives what the
// cell-by-cell way gives, for every start column and colour before it.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "codec/row_split.h"

namespace {

void ExpectSameSplit(const Cell (&cells)[kScreenColumns], uint8_t before, int left, const char* what) {
    SplitRow plain;
    SplitRow wide;
    SplitRowPlain(cells, before, left, plain);
    SplitRowWide(cells, before, left, wide);
    ASSERT_EQ(std::memcmp(plain.Characters, wide.Characters, sizeof plain.Characters), 0) << what;
    ASSERT_EQ(std::memcmp(plain.Colors, wide.Colors, sizeof plain.Colors), 0) << what;
    ASSERT_EQ(plain.Changes[0], wide.Changes[0]) << what << ", left " << left;
    ASSERT_EQ(plain.Changes[1], wide.Changes[1]) << what << ", left " << left;
    ASSERT_EQ(plain.Visible[0], wide.Visible[0]) << what << ", left " << left;
    ASSERT_EQ(plain.Visible[1], wide.Visible[1]) << what << ", left " << left;
}

}  // namespace

// What the bits mean, on a row built to show each rule.
TEST(RowSplit, BitsMarkColorChangesAndCellsThatShow) {
    Cell cells[kScreenColumns];
    for (Cell& cell : cells) cell = Cell{' ', 0x07};
    cells[3] = Cell{'a', 0x07};   // shows; no change
    cells[10] = Cell{' ', 0x17};  // a space on blue shows; a change, and one back at 11
    cells[20] = Cell{' ', 0x87};  // a blinking space on black does not show; a change, and back at 21
    cells[64] = Cell{'z', 0x4F};  // across the word boundary; changes at 64 and 65
    SplitRow split;
    SplitRowPlain(cells, 0x07, 0, split);
    EXPECT_EQ(split.Visible[0], (1ull << 3) | (1ull << 10));
    EXPECT_EQ(split.Visible[1], 1ull << 0);
    EXPECT_EQ(split.Changes[0], (1ull << 10) | (1ull << 11) | (1ull << 20) | (1ull << 21));
    EXPECT_EQ(split.Changes[1], (1ull << 0) | (1ull << 1));
    SplitRowPlain(cells, 0x1E, 0, split);  // another colour in force: column 0 changes
    EXPECT_EQ(split.Changes[0] & 1, 1u);
    SplitRowPlain(cells, 0x07, 11, split);  // from column 11: nothing before it, 11 is the same as in force
    EXPECT_EQ(split.Changes[0], (1ull << 20) | (1ull << 21));
    EXPECT_EQ(split.Visible[0], 0u);
    EXPECT_EQ(LastColumn(split.Visible), 64);
    ExpectSameSplit(cells, 0x07, 0, "built row");
}

TEST(RowSplit, WideWayMatchesThePlainOne) {
    std::mt19937 random(5);
    static const uint8_t kColors[] = {0x00, 0x07, 0x70, 0x87, 0x17, 0xFF, 0x0F};
    for (int round = 0; round < 3000; ++round) {
        Cell cells[kScreenColumns];
        uint8_t color = kColors[random() % sizeof kColors];
        for (Cell& cell : cells) {
            if (random() % 6 == 0) color = random() % 2 ? kColors[random() % sizeof kColors] : static_cast<uint8_t>(random());
            cell = Cell{static_cast<uint8_t>(random() % 3 == 0 ? ' ' : random()), color};
        }
        const int left = static_cast<int>(random() % kScreenColumns);
        const uint8_t before = random() % 2 ? cells[left].Attribute : static_cast<uint8_t>(random());
        ExpectSameSplit(cells, before, left, "random row");
        if (HasFatalFailure()) return;
    }
}

TEST(RowSplit, KeepColumnsAndLastColumn) {
    struct Case {
        int Left, Right;
        uint64_t Low, High;  // all bits set, then kept
    } const cases[] = {
        {0, 79, ~0ull, 0xFFFF}, {0, 63, ~0ull, 0}, {64, 79, 0, 0xFFFF}, {5, 5, 1ull << 5, 0},
        {63, 64, 1ull << 63, 1}, {10, 9, 0, 0}, {-3, 79, ~0ull, 0xFFFF},
    };
    for (const Case& c : cases) {
        uint64_t bits[2] = {~0ull, ~0ull};
        KeepColumns(bits, c.Left, c.Right);
        EXPECT_EQ(bits[0], c.Low) << c.Left << ".." << c.Right;
        EXPECT_EQ(bits[1], c.High) << c.Left << ".." << c.Right;
    }
    uint64_t none[2] = {0, 0};
    EXPECT_EQ(LastColumn(none), -1);
    uint64_t low[2] = {1ull << 40 | 1, 0};
    EXPECT_EQ(LastColumn(low), 40);
    uint64_t high[2] = {1, 1ull << 15};
    EXPECT_EQ(LastColumn(high), 79);
}
