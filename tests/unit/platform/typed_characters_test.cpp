// The key decoder and what people type beyond ASCII: ESC ESC and a letter
// for terminals without ALT, ALT as bit 7 (--meta 8bit), an 8-bit locale's
// bytes, the glyphs of the control codes, and the bell for characters the PC
// set lacks, once a paste.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/locale_charset.h"
#include "platform/narrow_glyphs.h"

using platform::KeyDecoder;
using platform::kEscapeEscapeMs;
using platform::kEscapeTimeoutMs;

namespace {

// Bytes as a typist sends them: each read at its time, then the keys it gives
// at once and when the escape timeout has passed.
struct Typed {
    int64_t At;
    std::string Bytes;
};

std::vector<KeyCode> Type(KeyDecoder& decoder, const std::vector<Typed>& typed) {
    std::vector<KeyCode> keys;
    for (const Typed& read : typed) {
        decoder.Feed(read.Bytes, read.At);
        while (KeyCode key = decoder.Next(read.At)) keys.push_back(key);
        while (KeyCode key = decoder.Next(read.At + kEscapeTimeoutMs)) keys.push_back(key);
    }
    return keys;
}

std::vector<KeyCode> Type(const std::vector<Typed>& typed) {
    KeyDecoder decoder;
    return Type(decoder, typed);
}

constexpr KeyCode Esc = Key::Esc;
const std::string kEsc = "\x1b";

struct EscapeCase {
    const char* Name;
    std::vector<Typed> Reads;
    std::vector<KeyCode> Keys;
};

const EscapeCase EscapeCases[] = {
    {"ESC ESC x, each a human's while apart", {{0, kEsc}, {250, kEsc}, {700, "x"}}, {Esc, Esc, Key::AltX}},
    {"ESC ESC and an upper-case letter", {{0, kEsc}, {250, kEsc}, {700, "H"}}, {Esc, Esc, Key::AltH}},
    {"ESC ESC 1 is ALT-1, ALT-F1", {{0, kEsc}, {250, kEsc}, {700, "1"}}, {Esc, Esc, Key::AltF1}},
    {"the two ESCs in one read", {{0, "\x1b\x1b"}, {400, "s"}}, {Esc, Esc, Key::AltS}},
    {"three ESCs", {{0, kEsc}, {200, kEsc}, {400, kEsc}, {600, "x"}}, {Esc, Esc, Esc, Key::AltX}},
    {"one ESC, then a letter late: Escape and the letter", {{0, kEsc}, {500, "x"}}, {Esc, 'x'}},
    {"the letter too late after the ESCs", {{0, kEsc}, {200, kEsc}, {200 + kEscapeEscapeMs + 1, "x"}}, {Esc, Esc, 'x'}},
    {"the second ESC too late after the first",
     {{0, kEsc}, {kEscapeEscapeMs + 1, kEsc}, {kEscapeEscapeMs + 300, "x"}}, {Esc, Esc, 'x'}},
    {"a key between the ESCs", {{0, kEsc}, {200, "a"}, {400, kEsc}, {600, "x"}}, {Esc, 'a', Esc, 'x'}},
    {"no ALT form: the key as it is", {{0, kEsc}, {200, kEsc}, {400, "!"}, {600, "x"}}, {Esc, Esc, '!', 'x'}},
    {"a cursor key ends it", {{0, kEsc}, {200, kEsc}, {400, "\x1b[A"}, {600, "x"}}, {Esc, Esc, Key::Up, 'x'}},
    {"a letter only once", {{0, kEsc}, {200, kEsc}, {400, "xy"}}, {Esc, Esc, Key::AltX, 'y'}},
    {"ESC ESC x at once is still Escape and ALT-X", {{0, "\x1b\x1bx"}}, {Esc, Key::AltX}},
    {"rxvt's ALT and a cursor key stays", {{0, "\x1b\x1b[A"}, {300, "x"}}, {408, 'x'}},
};

}  // namespace

TEST(EscapeEscape, TwoLoneEscapesMakeTheNextLetterAnAltKey) {
    for (const EscapeCase& c : EscapeCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Type(c.Reads), c.Keys);
    }
}

TEST(EscapeEscape, ForgottenWhenThePendingBytesAre) {
    KeyDecoder decoder;
    EXPECT_EQ(Type(decoder, {{0, kEsc}, {200, kEsc}}), (std::vector<KeyCode>{Esc, Esc}));
    decoder.Clear();  // a child process had the terminal meanwhile
    EXPECT_EQ(Type(decoder, {{400, "x"}}), std::vector<KeyCode>{'x'});
}

namespace {

struct CharacterCase {
    std::string Bytes;
    std::vector<KeyCode> Keys;
};

// With --meta 8bit, outside entry fields.
const CharacterCase MetaCases[] = {
    {"\xc3\xa8", {Key::AltH}},         // è: ALT-h from a stock xterm behind tmux
    {"\xc3\xb8", {Key::AltX}},         // ø: ALT-x
    {"\xc3\x88", {Key::AltH}},         // È: ALT-H
    {"\xc3\xad", {Key::AltM}},         // í: ALT-m
    {"\xc2\xb1", {Key::AltF1}},        // ±: ALT-1
    {"\xc2\xb0", {Key::AltF10}},       // °: ALT-0
    {"\xc2\xad", {platform::PcKey::AltMinus}},
    {"\xc2\xa0", {}},                  // ALT-space: no PC key
    {"\xc3\xbf", {}},                  // ALT and Del: none either
    {"\xe2\x96\x91", {176}},           // beyond U+00FF: a character as ever
    {"a\xc3\xa8" "b", {'a', Key::AltH, 'b'}},
    {"\x1b" "x", {Key::AltX}},         // ALT that sends ESC still works
};

}  // namespace

TEST(EightBitMeta, CharactersWithBitSevenAreAltKeysOutsideEntryFields) {
    for (const CharacterCase& c : MetaCases) {
        SCOPED_TRACE(testing::PrintToString(c.Bytes));
        KeyDecoder decoder;
        decoder.MetaEightBit = true;
        EXPECT_EQ(Type(decoder, {{0, c.Bytes}}), c.Keys);
    }
    // In an entry field they are the characters; without --meta too.
    for (const bool meta : {true, false}) {
        KeyDecoder decoder;
        decoder.MetaEightBit = meta;
        decoder.TextEntry = meta;
        EXPECT_EQ(Type(decoder, {{0, "\xc3\xa8\xc3\xb6\xc2\xb1"}}), (std::vector<KeyCode>{138, 148, 241}));
    }
    // In a Latin-1 terminal ALT-h comes as the one byte E8.
    const platform::ByteCharset latin1 = platform::Latin1Charset();
    KeyDecoder decoder;
    decoder.Charset = &latin1;
    decoder.MetaEightBit = true;
    EXPECT_EQ(Type(decoder, {{0, "\xe8\xf8"}}), (std::vector<KeyCode>{Key::AltH, Key::AltX}));
}

TEST(EightBitMeta, ALoneLetterWithBitSevenIsNoticed) {
    struct {
        const char* Name;
        std::vector<Typed> Reads;
        bool Meta;
        bool Noticed;
    } const cases[] = {
        {"è typed alone", {{0, "\xc3\xa8"}}, false, true},
        {"é typed alone (it is ALT-i)", {{0, "\xc3\xa9"}}, false, true},
        {"è in a paste", {{0, "ab\xc3\xa8 cd"}}, false, false},
        {"ö is no letter's ALT form? it is: ALT-v", {{0, "\xc3\xb6"}}, false, true},
        {"± is ALT-1, no letter", {{0, "\xc2\xb1"}}, false, false},
        {"with --meta 8bit it is ALT already", {{0, "\xc3\xa8"}}, true, false},
        {"a box-drawing character", {{0, "\xe2\x94\x8c"}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        KeyDecoder decoder;
        decoder.MetaEightBit = c.Meta;
        Type(decoder, c.Reads);
        EXPECT_EQ(decoder.EightBitLetterAlone, c.Noticed);
    }
}

namespace {

// Bytes of a Latin-1 terminal.
const CharacterCase Latin1Cases[] = {
    {"\xe9", {130}},                  // é
    {"caf\xe9!", {'c', 'a', 'f', 130, '!'}},
    {"\xb0\xb1\xbd", {248, 241, 171}},  // ° ± ½
    {"\xa0", {255}},                  // the no-break space
    {"\xa4", {}},                     // ¤: the PC set lacks it
    {"\x80\x9f", {}},                 // C1 controls: no characters
    {"\xc3\xa9", {}},                 // UTF-8 bytes are two Latin-1 characters here, Ã and ©: the PC set has neither
    {"\x1b\xe9q", {'q'}},             // ALT and é: no PC key
    {"\x1b[A\xe9", {Key::Up, 130}},
};

}  // namespace

TEST(EightBitLocale, TypedBytesAreCharactersOfTheLocalesSet) {
    const platform::ByteCharset latin1 = platform::Latin1Charset();
    for (const CharacterCase& c : Latin1Cases) {
        SCOPED_TRACE(testing::PrintToString(c.Bytes));
        KeyDecoder decoder;
        decoder.Charset = &latin1;
        EXPECT_EQ(Type(decoder, {{0, c.Bytes}}), c.Keys);
    }
}

TEST(EightBitLocale, OnlySetsOfEightBitsCount) {
    for (const char* codeset : {"ISO-8859-1", "ISO-8859-15", "KOI8-R", "CP1252"})
        EXPECT_TRUE(platform::IsEightBitCodeset(codeset)) << codeset;
    for (const char* codeset : {"UTF-8", "ANSI_X3.4-1968", ""}) EXPECT_FALSE(platform::IsEightBitCodeset(codeset)) << codeset;
}

TEST(TypedCharacters, EveryCharacterThePcSetHasArrivesAsItsCode) {
    const CharacterCase cases[] = {
        {"\xe2\x98\xba", {Key::TypedGlyph + 1}},    // ☺, the glyph of code 1 (Ctrl-A is 1)
        {"\xe2\x99\xaa", {Key::TypedGlyph + 13}},   // ♪, code 13 (Enter is 13)
        {"\xe2\x96\xbc", {Key::TypedGlyph + 31}},   // ▼
        {"\xe2\x8c\x82", {Key::TypedGlyph + 127}},  // ⌂
        {"\xe2\x80\xa2", {249}},                    // the bullet: the PC's 249, not code 7
        {"\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97", {201, 205, 187}},  // ╔═╗
        {"\xc3\xa9\xc3\xa0\xc3\xb1", {130, 133, 164}},              // é à ñ
    };
    for (const CharacterCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Bytes));
        KeyDecoder decoder;
        EXPECT_EQ(Type(decoder, {{0, c.Bytes}}), c.Keys);
        for (KeyCode key : c.Keys) EXPECT_GE(TypedCharacter(key), 1) << key;
    }
    EXPECT_EQ(TypedCharacter(Key::TypedGlyph + 1), 1);
    EXPECT_EQ(TypedCharacter(Key::TypedGlyph + 127), 127);
    for (KeyCode key : {1, 13, 26, 27, 127, Key::TypedGlyph, Key::TypedGlyph + 32, Key::AltX, Key::Mouse})
        EXPECT_EQ(TypedCharacter(key), -1) << key;
}

TEST(TypedCharacters, ThePcSetsLackRingsTheBellOnceAPaste) {
    struct {
        const char* Name;
        std::vector<Typed> Reads;
        std::vector<KeyCode> Keys;
        int Bells;  // TakeBell asked after each read
    } const cases[] = {
        {"one euro sign typed", {{0, "\xe2\x82\xac"}}, {}, 1},
        {"a paste with three the PC set lacks", {{0, "a\xe2\x82\xac" "b\xe2\x98\x83\xf0\x9f\x98\x80" "c"}}, {'a', 'b', 'c'}, 1},
        {"a paste that comes in two reads",
         {{0, "\xe2\x82\xac" "a"}, {3, "\xe2\x82\xac" "b"}}, {'a', 'b'}, 1},
        {"two pastes, a pause between", {{0, "\xe2\x82\xac"}, {500, "\xe2\x82\xac"}}, {}, 2},
        {"characters the PC set has", {{0, "\xc3\xa9\xe2\x96\x91"}}, {130, 176}, 0},
        {"a byte that is not UTF-8", {{0, "\xff" "a"}}, {'a'}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        KeyDecoder decoder;
        std::vector<KeyCode> keys;
        int bells = 0;
        for (const Typed& read : c.Reads) {
            for (KeyCode key : Type(decoder, {read})) keys.push_back(key);
            if (decoder.TakeBell()) ++bells;
        }
        EXPECT_EQ(keys, c.Keys);
        EXPECT_EQ(bells, c.Bells);
        EXPECT_FALSE(decoder.TakeBell());
    }
}
