// Code page 437 and Unicode.
#include <gtest/gtest.h>

#include <string>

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

TEST(Cp437, OneUtf8CharacterAtTheFront) {
    struct Case {
        const char* what;
        std::string bytes;
        size_t length;
        char32_t value;
        bool valid, incomplete;
    };
    const Case cases[] = {
        {"two bytes", "\xC3\xA9x", 2, U'é', true, false},
        {"three bytes", "\xE2\x96\x91", 3, U'░', true, false},
        {"four bytes", "\xF0\x9F\x98\x80", 4, 0x1F600, true, false},
        {"a stray continuation byte", "\x80" "a", 1, 0, false, false},
        {"an impossible lead", "\xC0\xAF", 1, 0, false, false},
        {"cut by a byte that does not continue it", "\xE2\x96" "a", 2, 0, false, false},
        {"ends inside the character", "\xE2\x96", 2, 0, false, true},
        {"an overlong form", "\xE0\x80\xAF", 3, 0, false, false},
        {"a surrogate", "\xED\xA0\x80", 3, 0, false, false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 4, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::Utf8Character character = platform::DecodeUtf8(c.bytes);
        EXPECT_EQ(character.Length, c.length);
        EXPECT_EQ(character.Valid, c.valid);
        EXPECT_EQ(character.Incomplete, c.incomplete);
        if (c.valid) {
            EXPECT_EQ(character.Value, c.value);
        }
    }
}
