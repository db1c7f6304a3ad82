// Code page 437 and Unicode.
#include <gtest/gtest.h>

#include "platform/cp437.h"

using platform::Cp437FromUnicode;
using platform::Cp437Table;
using platform::Cp437Utf8;

TEST(Cp437, GlyphsOfControlCodesAndTheHighHalf) {
    struct Case {
        int Code;
        const char* Utf8;
    };
    const Case cases[] = {{0, " "},    {1, "☺"},   {2, "☻"},   {3, "♥"},   {7, "•"},   {8, "◘"},   {9, "○"},
                          {10, "◙"},   {13, "♪"},  {27, "←"},  {30, "▲"},  {31, "▼"},  {32, " "},  {65, "A"},
                          {126, "~"},  {127, "⌂"}, {128, "Ç"}, {158, "₧"}, {176, "░"}, {179, "│"}, {196, "─"},
                          {201, "╔"},  {218, "┌"}, {219, "█"}, {224, "α"}, {225, "ß"}, {254, "■"}, {255, "\u00a0"}};
    for (const Case& c : cases) EXPECT_EQ(Cp437Utf8(static_cast<uint8_t>(c.Code)), c.Utf8) << c.Code;
}

TEST(Cp437, TheHighHalfMapsBackAndNothingElseDoes) {
    for (int code = 128; code < 256; ++code) EXPECT_EQ(Cp437FromUnicode(Cp437Table[code]), code);
    for (int code = 1; code < 128; ++code) EXPECT_EQ(Cp437FromUnicode(Cp437Table[code]), code == 7 ? 249 : -1);
    EXPECT_EQ(Cp437FromUnicode(U'€'), -1);
    EXPECT_EQ(Cp437FromUnicode(U'β'), 225);
}
