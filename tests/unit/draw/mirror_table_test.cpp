#include <gtest/gtest.h>

#include "draw/mirror_table.h"
#include "screen/frame.h"

// Each pair written out by hand, both directions.
TEST(MirrorTable, PairsLeftRightAndUpDown) {
    struct Case {
        int Character, LeftRight, UpDown;
    } cases[] = {
        {0x11, 0x10, 0x11},   // ◄ ►
        {0xDD, 0xDE, 0xDD},   // ▌ ▐
        {'(', ')', '('},      {'<', '>', '<'}, {'[', ']', '['}, {'{', '}', '{'},
        {'/', '\\', '\\'},    // a slash seen in either mirror leans the other way
        {0xDF, 0xDF, 0xDC},   // ▀ ▄ up-down only
        {0x1E, 0x1E, 0x1F},   // ▲ ▼ up-down only
        {0xDA, 0xBF, 0xC0},   // ┌ ┐ └
        {0xC9, 0xBB, 0xC8},   // ╔ ╗ ╚
        {0xD5, 0xB8, 0xD4},   // ╒ ╕ ╘
        {0xD6, 0xB7, 0xD3},   // ╓ ╖ ╙
        {0xC3, 0xB4, 0xC3},   // ├ ┤
        {0xC2, 0xC2, 0xC1},   // ┬ ┴
        {0xC4, 0xC4, 0xC4},   // ─ is its own image
        {'A', 'A', 'A'},      {0xDB, 0xDB, 0xDB}, {' ', ' ', ' '},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MirrorLeftRight(c.Character), c.LeftRight) << std::hex << c.Character;
        EXPECT_EQ(MirrorUpDown(c.Character), c.UpDown) << std::hex << c.Character;
        EXPECT_EQ(MirrorLeftRight(c.LeftRight), c.Character) << std::hex << c.Character;
        EXPECT_EQ(MirrorUpDown(c.UpDown), c.Character) << std::hex << c.Character;
    }
}

// The corners and tees of every line style: left-right swaps left and right
// pieces, up-down top and bottom ones; the straight pieces stay.
TEST(MirrorTable, EveryBoxStyleCornerAndTee) {
    // Entries: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right,
    // 4 horizontal, 5 vertical, 6 left tee, 7 right tee, 8 bottom tee, 9 top tee.
    const int leftRight[10] = {1, 0, 3, 2, 4, 5, 7, 6, 8, 9};
    const int upDown[10] = {2, 3, 0, 1, 4, 5, 6, 7, 9, 8};
    for (int style = 0; style < 4; ++style) {
        for (int entry = 0; entry < 10; ++entry) {
            const int character = BoxStyleTable[style][entry];
            EXPECT_EQ(MirrorLeftRight(character), BoxStyleTable[style][leftRight[entry]]) << style << "/" << entry;
            EXPECT_EQ(MirrorUpDown(character), BoxStyleTable[style][upDown[entry]]) << style << "/" << entry;
        }
    }
}

// Every character is the image of its image, and the table holds each
// character once.
TEST(MirrorTable, EachImageIsItsOwnInverse) {
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(MirrorLeftRight(MirrorLeftRight(c)), c) << c;
        EXPECT_EQ(MirrorUpDown(MirrorUpDown(c)), c) << c;
    }
    for (int i = 0; i < MirrorTableSize; ++i)
        for (int j = i + 1; j < MirrorTableSize; ++j) EXPECT_NE(MirrorTable[i].Character, MirrorTable[j].Character);
}

TEST(MirrorTable, AltMCyclesOffLeftRightUpDownBoth) {
    MirrorMode mode = MirrorMode::Off;
    const MirrorMode expected[] = {MirrorMode::LeftRight, MirrorMode::UpDown, MirrorMode::Both, MirrorMode::Off};
    for (MirrorMode next : expected) {
        mode = NextMirrorMode(mode);
        EXPECT_EQ(mode, next);
    }
    EXPECT_TRUE(MirrorsColumns(MirrorMode::Both) && MirrorsRows(MirrorMode::Both));
    EXPECT_FALSE(MirrorsRows(MirrorMode::LeftRight) || MirrorsColumns(MirrorMode::UpDown));
}
