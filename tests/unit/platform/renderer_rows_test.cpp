// The renderer walks only the changed stretch of each row. Its bytes must be
// exactly those of a walk over every cell: a long scripted session is checked
// against the digest of what the cell-by-cell walk sent for it, and the
// stretch finder against a plain loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/renderer.h"

using platform::CellSpan;
using platform::ChangedCells;
using platform::ColorMode;
using platform::HardwareCursorState;
using platform::RenderDisplay;
using platform::TerminalScreen;

namespace {

using Row = Cell[kScreenColumns];

CellSpan PlainChangedCells(const Row& now, const Row& before) {
    CellSpan span{0, -1};
    bool found = false;
    for (int column = 0; column < kScreenColumns; ++column) {
        if (now[column].Character == before[column].Character && now[column].Attribute == before[column].Attribute)
            continue;
        if (!found) span.First = column;
        span.Last = column;
        found = true;
    }
    return span;
}

void ExpectSpan(const Row& now, const Row& before, const std::string& what) {
    const CellSpan expected = PlainChangedCells(now, before);
    const CellSpan got = ChangedCells(now, before);
    if (expected.First > expected.Last) {
        EXPECT_GT(got.First, got.Last) << what;
        return;
    }
    EXPECT_EQ(got.First, expected.First) << what;
    EXPECT_EQ(got.Last, expected.Last) << what;
}

// FNV-1a over the bytes, with their count: a digest of a whole session.
struct Digest {
    uint64_t Hash = 1469598103934665603ull;
    size_t Bytes = 0;
    void Add(const std::string& text) {
        for (unsigned char byte : text) Hash = (Hash ^ byte) * 1099511628211ull;
        Bytes += text.size();
    }
};

// A session of updates such as the editor makes: typing runs (character
// only, or character and colour), a position field, cursor moves and shape
// changes, whole rows cleared, single cells at both ends of rows, scattered
// changes across the screen, page changes, a forgotten screen, and updates
// that change nothing.
Digest RenderSession(ColorMode mode) {
    std::mt19937 random(2026);
    ScreenImage memory;
    for (auto& row : memory.Cells)
        for (Cell& cell : row) cell = Cell{static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
    HardwareCursorState cursor{0, 0, 6, 7};
    TerminalScreen shown;
    Digest digest;
    std::string out;
    auto render = [&] {
        out.clear();
        RenderDisplay(shown, memory, cursor, mode, out);
        digest.Add(out);
    };
    render();
    for (int round = 0; round < 3000; ++round) {
        const int row = static_cast<int>(random() % kScreenRows);
        const int column = static_cast<int>(random() % kScreenColumns);
        switch (round % 11) {
            case 0:
            case 1:
            case 2:  // typing: the character, sometimes the colour
                memory.Cells[row][column].Character = static_cast<uint8_t>('a' + random() % 26);
                if (random() % 4 == 0) memory.Cells[row][column].Attribute = static_cast<uint8_t>(random());
                memory.Cells[24][1 + random() % 6].Character = static_cast<uint8_t>('0' + random() % 10);
                break;
            case 3:  // a row cleared
                for (Cell& cell : memory.Cells[row]) cell = Cell{' ', static_cast<uint8_t>(random() % 3 == 0 ? 0x1F : 7)};
                break;
            case 4:  // the first and the last cell of a row
                memory.Cells[row][0] = Cell{'<', 0x0E};
                memory.Cells[row][kScreenColumns - 1] = Cell{'>', 0x4F};
                break;
            case 5:  // scattered changes
                for (int i = 0; i < 30; ++i)
                    memory.Cells[random() % kScreenRows][random() % kScreenColumns] =
                        Cell{static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
                break;
            case 6:  // a page change: every cell new
                if (round % 77 == 6)
                    for (auto& cells : memory.Cells)
                        for (Cell& cell : cells)
                            cell = Cell{static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
                break;
            case 7:  // a run of one colour written over a stretch
                for (int c = column; c < kScreenColumns && c < column + 12; ++c) memory.Cells[row][c] = Cell{0xB1, 0x1E};
                break;
            case 8:  // nothing changed
                break;
            case 9:  // the cursor shape
                cursor.StartLine = (random() % 3 == 0) ? 32 : (random() % 2 ? 0 : 6);
                break;
            case 10:
                if (round % 500 == 10) platform::ForgetScreen(shown);
                break;
        }
        cursor.Row = row;
        cursor.Column = column;
        render();
    }
    return digest;
}

}  // namespace

TEST(RendererRows, ChangedStretchMatchesAPlainWalk) {
    Row before;
    for (int column = 0; column < kScreenColumns; ++column)
        before[column] = Cell{static_cast<uint8_t>('A' + column % 26), static_cast<uint8_t>(column)};
    struct Case {
        const char* Name;
        std::vector<int> Columns;  // cells changed
        bool ColorOnly;           // the attribute changes, the character stays
    };
    const Case cases[] = {
        {"the same", {}, false},
        {"first cell", {0}, false},
        {"last cell", {79}, false},
        {"first and last", {0, 79}, false},
        {"one block's inner cells", {41, 42}, false},
        {"block edges", {3, 4}, false},
        {"colour only, middle", {37}, true},
        {"every cell", {}, false},
    };
    for (const Case& c : cases) {
        Row now;
        std::copy(std::begin(before), std::end(before), now);
        std::vector<int> columns = c.Columns;
        if (std::string(c.Name) == "every cell")
            for (int column = 0; column < kScreenColumns; ++column) columns.push_back(column);
        for (int column : columns) {
            if (c.ColorOnly) now[column].Attribute ^= 0x80;
            else now[column].Character ^= 0x20;
        }
        ExpectSpan(now, before, c.Name);
    }
    for (int column = 0; column < kScreenColumns; ++column) {  // each single cell, character or colour
        for (int color = 0; color < 2; ++color) {
            Row now;
            std::copy(std::begin(before), std::end(before), now);
            if (color) now[column].Attribute ^= 1;
            else now[column].Character ^= 1;
            ExpectSpan(now, before, "single cell " + std::to_string(column));
        }
    }
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        Row now;
        std::copy(std::begin(before), std::end(before), now);
        const int changes = static_cast<int>(random() % 5);
        for (int i = 0; i < changes; ++i) now[random() % kScreenColumns].Character ^= static_cast<uint8_t>(1 + random() % 255);
        ExpectSpan(now, before, "random round " + std::to_string(round));
    }
}

// The digests were taken from the renderer that compared every cell of every
// row; any byte that differs from what it sent changes them.
TEST(RendererRows, SessionBytesAreThoseOfTheCellByCellWalk) {
    struct Expected {
        ColorMode Mode;
        uint64_t Hash;
        size_t Bytes;
    };
    const Expected expected[] = {
        {ColorMode::Ansi16, 0x839abcdce71d5da1ull, 1178224},
        {ColorMode::TrueColor, 0x0716aefce726916eull, 3285505},
    };
    for (const Expected& e : expected) {
        const Digest digest = RenderSession(e.Mode);
        EXPECT_EQ(digest.Bytes, e.Bytes) << "colour mode " << static_cast<int>(e.Mode);
        EXPECT_EQ(digest.Hash, e.Hash) << "colour mode " << static_cast<int>(e.Mode);
    }
}
