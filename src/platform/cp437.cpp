#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

struct Utf8Glyphs {
    char Bytes[256][4];
    uint8_t Length[256];
};

Utf8Glyphs MakeGlyphs() {
    Utf8Glyphs glyphs{};
    for (int code = 0; code < 256; ++code) {
        glyphs.Length[code] = static_cast<uint8_t>(EncodeUtf8(Cp437Table[code], glyphs.Bytes[code]));
    }
    return glyphs;
}

const Utf8Glyphs Glyphs = MakeGlyphs();

using Pair = std::pair<char32_t, uint8_t>;

// Unicode -> code for 128-255 and the look-alikes, sorted for a binary search.
std::array<Pair, 128 + 7> MakeReverse() {
    std::array<Pair, 128 + 7> pairs{};
    for (int code = 128; code < 256; ++code) pairs[code - 128] = {Cp437Table[code], static_cast<uint8_t>(code)};
    const Pair lookAlikes[7] = {
        {0x03B2, 225},  // Greek beta: the PC's sharp s doubles as beta
        {0x03BC, 230},  // Greek mu: the PC has the micro sign
        {0x2126, 234},  // ohm sign: the PC has Greek omega
        {0x2211, 228},  // n-ary summation: the PC has Greek sigma
        {0x2205, 237},  // empty set: the PC's phi is used for it
        {0x2208, 238},  // element of: the PC's epsilon is used for it
        {0x2022, 249},  // bullet: the PC's bullet operator
    };
    for (int i = 0; i < 7; ++i) pairs[128 + i] = lookAlikes[i];
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

const std::array<Pair, 128 + 7> Reverse = MakeReverse();

}  // namespace

std::string_view Cp437Utf8(uint8_t code) { return {Glyphs.Bytes[code], Glyphs.Length[code]}; }

int Cp437FromUnicode(char32_t character) {
    auto it = std::lower_bound(Reverse.begin(), Reverse.end(), Pair{character, 0});
    if (it == Reverse.end() || it->first != character) return -1;
    return it->second;
}

int Cp437ControlGlyphFromUnicode(char32_t character) {
    if (Cp437FromUnicode(character) >= 0) return -1;
    for (int code = 1; code < 32; ++code)
        if (Cp437Table[code] == character) return code;
    return Cp437Table[127] == character ? 127 : -1;
}

TextGlyph GlyphOfText(std::string_view text) {
    const auto byte = static_cast<unsigned char>(text[0]);
    if (byte >= 32 && byte <= 126) return {byte, 1};
    if (byte < 0x80) return {kStandInGlyph, 1};
    // A malformed stretch shows a stand-in for each of its bytes.
    const Utf8Character character = DecodeUtf8(text);
    if (!character.Valid) return {kStandInGlyph, 1};
    const int code = Cp437FromUnicode(character.Value);
    return {code >= 0 ? static_cast<uint8_t>(code) : kStandInGlyph, character.Length};
}

}  // namespace platform
