// The one UTF-8 decoder: what it reads from the start of some bytes.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

using platform::ReadUtf8;
using Outcome = platform::Utf8Character::Outcome;

TEST(Utf8, ReadsOneCharacterFromTheStart) {
    struct Case {
        std::string Bytes;
        Outcome Result;
        size_t Length;
        char32_t Value;
    } cases[] = {
        {"A rest", Outcome::Whole, 1, U'A'},
        {"\xC3\xA9x", Outcome::Whole, 2, U'é'},
        {"\xE2\x94\x8C", Outcome::Whole, 3, U'┌'},
        {"\xF0\x9F\x98\x80", Outcome::Whole, 4, 0x1F600},
        {"\xF4\x8F\xBF\xBF", Outcome::Whole, 4, 0x10FFFF},
        {"\x80 stray continuation", Outcome::Malformed, 1, 0},
        {"\xC0\xAF overlong lead", Outcome::Malformed, 1, 0},
        {"\xF5\x80\x80\x80 beyond any plane", Outcome::Malformed, 1, 0},
        {"\xE0\x80\x80 overlong", Outcome::Malformed, 3, 0},
        {"\xF0\x80\x80\x80 overlong", Outcome::Malformed, 4, 0},
        {"\xED\xA0\x80 surrogate", Outcome::Malformed, 3, 0},
        {"\xF4\x90\x80\x80 beyond U+10FFFF", Outcome::Malformed, 4, 0},
        {"\xE2\x41 cut short", Outcome::Malformed, 1, 0},
        {"\xF0\x9F\x41", Outcome::Malformed, 2, 0},
        {"\xE2\x94", Outcome::Incomplete, 2, 0},
        {"\xF0", Outcome::Incomplete, 1, 0},
        {"", Outcome::Incomplete, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bytes);
        const platform::Utf8Character read = ReadUtf8(c.Bytes);
        EXPECT_EQ(read.Result, c.Result);
        EXPECT_EQ(read.Length, c.Length);
        if (c.Result == Outcome::Whole) {
            EXPECT_EQ(read.Value, c.Value);
        }
    }
}
