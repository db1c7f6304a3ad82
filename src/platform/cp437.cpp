#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

const char32_t Cp437Table[256] = {
    // 0-31: the PC shows glyphs for the control codes; 0 is a blank.
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 32-126: ASCII; 127: the house.
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 128-175: accented letters, currency, punctuation.
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 176-223: shades, box drawing, blocks.
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 224-255: Greek letters and mathematics; 255 is the no-break space.
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

namespace {

struct Utf8Glyphs {
    char Bytes[256][4];
    uint8_t Length[256];
};

Utf8Glyphs MakeGlyphs() {
    Utf8Glyphs glyphs{};
    for (int code = 0; code < 256; ++code) {
        const char32_t c = Cp437Table[code];
        char* out = glyphs.Bytes[code];
        if (c < 0x80) {
            out[0] = static_cast<char>(c);
            glyphs.Length[code] = 1;
        } else if (c < 0x800) {
            out[0] = static_cast<char>(0xC0 | (c >> 6));
            out[1] = static_cast<char>(0x80 | (c & 0x3F));
            glyphs.Length[code] = 2;
        } else {
            out[0] = static_cast<char>(0xE0 | (c >> 12));
            out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[2] = static_cast<char>(0x80 | (c & 0x3F));
            glyphs.Length[code] = 3;
        }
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

Utf8Character DecodeUtf8(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    size_t length;
    char32_t value;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07;
    } else {
        return {1, 0, false, false};  // ASCII is not a lead either: callers take it first
    }
    for (size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) return {bytes.size(), 0, false, true};
        const auto c = static_cast<unsigned char>(bytes[i]);
        if ((c & 0xC0) != 0x80) return {i, 0, false, false};  // cut short by a byte that is not part of it
        value = (value << 6) | (c & 0x3F);
    }
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return {length, 0, false, false};
    return {length, value, true, false};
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
