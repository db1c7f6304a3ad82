#include <gtest/gtest.h>

#include "draw/pixel_colours.h"

// What a cell shows as its two pixels.
TEST(PixelColours, ReadFromTheHalfBlocks) {
    struct Case {
        int Character, Attribute;
        bool Bright;
        int Upper, Lower;
    } cases[] = {
        {0xDF, 0x14, false, 4, 1},   // ▀ foreground above
        {0xDC, 0x14, false, 1, 4},   // ▄ foreground below
        {0xDB, 0x1E, false, 14, 14},  // █ foreground in both
        {' ', 0x47, false, 4, 4},     // a blank: its background
        {'A', 0x47, false, 4, 4},     // text counts as its background
        {0xDF, 0x9C, false, 12, 1},   // bit 7 is blink: background 1
        {0xDF, 0x9C, true, 12, 9},    // with iCE colours: bright blue
    };
    for (const Case& c : cases) {
        const CellPixels pixels = PixelsOf(c.Character, c.Attribute, c.Bright);
        EXPECT_EQ(pixels.Upper, c.Upper) << std::hex << c.Character << " " << c.Attribute;
        EXPECT_EQ(pixels.Lower, c.Lower) << std::hex << c.Character << " " << c.Attribute;
    }
}

// The cell for two pixels; a bright pair without iCE colours keeps the new
// pixel and dims the other.
TEST(PixelColours, CellForTwoPixelsAndTheConflicts) {
    struct Case {
        int Upper, Lower, Winner;
        bool Bright;
        int Clear;
        int Character, Attribute;
        bool Conflict;
    } cases[] = {
        {4, 1, 0, false, 0x07, 0xDF, 0x14, false},
        {12, 1, 0, false, 0x07, 0xDF, 0x1C, false},
        {1, 12, 0, false, 0x07, 0xDC, 0x1C, false},   // the bright one goes in front
        {12, 14, 0, false, 0x07, 0xDF, 0x6C, true},   // light red wins, yellow goes brown
        {12, 14, 1, false, 0x07, 0xDC, 0x4E, true},   // yellow wins, light red goes red
        {8, 15, 1, false, 0x07, 0xDC, 0x0F, true},    // dark grey goes black
        {12, 14, 0, true, 0x07, 0xDF, 0xEC, false},   // iCE: a bright background
        {9, 9, 0, false, 0x07, 0xDB, 0x09, false},    // one colour: a full block
        {14, 14, 1, false, 0x07, 0xDB, 0x0E, false},  // bright in both needs no background
        {0, 0, 0, false, 0x07, ' ', 0x07, false},     // the clear colour: a blank in it
        {1, 1, 0, false, 0x17, ' ', 0x17, false},
        {0, 0, 0, false, 0x17, 0xDB, 0x10, false},    // black on a blue clear colour
    };
    for (const Case& c : cases) {
        bool conflict = !c.Conflict;
        const Cell cell = CellShowing(c.Upper, c.Lower, c.Winner, c.Bright, c.Clear, conflict);
        EXPECT_EQ(cell.Character, c.Character) << c.Upper << "/" << c.Lower;
        EXPECT_EQ(cell.Attribute, c.Attribute) << c.Upper << "/" << c.Lower;
        EXPECT_EQ(conflict, c.Conflict) << c.Upper << "/" << c.Lower;
        // What the cell shows is what was asked, but for the dimmed loser.
        const CellPixels shown = PixelsOf(cell.Character, cell.Attribute, c.Bright);
        if (!c.Conflict) {
            EXPECT_EQ(shown.Upper, c.Upper);
            EXPECT_EQ(shown.Lower, c.Lower);
        } else {
            EXPECT_EQ(c.Winner == 0 ? shown.Upper : shown.Lower, c.Winner == 0 ? c.Upper : c.Lower);
            EXPECT_EQ(c.Winner == 0 ? shown.Lower : shown.Upper, (c.Winner == 0 ? c.Lower : c.Upper) - 8);
        }
    }
}
