#include "platform/narrow_glyphs.h"

#include <utility>

#include "platform/cp437.h"

namespace platform {
namespace {

// The nearest ASCII character of every code, for a set that lacks it.
constexpr std::string_view kAsciiStandIns =
    " oo****.#o#oodd*>"      // 0-16: blank, faces, suits, bullet, circles, notes, sun, pointer
    "<|!PS-|^v><L-^v"        // 17-31: pointers, arrows, pilcrow, section, bar
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"       // 128-143: accented letters
    "EaAooouuyOUcLYPf"       // 144-159
    "aiounNao?--%%!<>"       // 160-175
    ".:#|++++++|+++++"       // 176-191: shades, lines
    "++++-++++++++=++"       // 192-207
    "+++++++++++####"        // 208-222: lines, blocks
    "#"                      // 223
    "aBGpSsutFTOd8fen"       // 224-239: Greek letters, mathematics
    "=+><()/~o..vn2# ";      // 240-255
static_assert(kAsciiStandIns.size() == 256);

// The VT100 line-drawing letter of each code 176-223 (shades, lines and
// blocks): double lines show as single ones, every shade as the checker board,
// every block as the solid block.
constexpr std::string_view kLineDrawingLetters = "aaaxuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl00000";
static_assert(kLineDrawingLetters.size() == 48);

// Characters beyond ASCII that stand in for a code the set may lack, before
// the ASCII ones: the bullets as the middle dot.
constexpr std::pair<uint8_t, char32_t> kNearCharacters[] = {{7, U'\u00B7'}, {249, U'\u00B7'}};

bool IsC1(unsigned char byte) { return byte >= 0x80 && byte <= 0x9F; }

bool HasC1(std::string_view bytes) {
    for (char c : bytes)
        if (IsC1(static_cast<unsigned char>(c))) return true;
    return false;
}

// The byte of the set that is this character, or -1 (never a C1 byte).
int ByteOf(const ByteCharset& charset, char32_t character) {
    if (character < 0x80) return static_cast<int>(character);
    for (int i = 0x20; i < 128; ++i)
        if (charset.Upper[i] == character) return 0x80 + i;
    return -1;
}

}  // namespace

ByteCharset Latin1Charset() {
    ByteCharset charset;
    for (int i = 0x20; i < 128; ++i) charset.Upper[i] = static_cast<char32_t>(0x80 + i);
    return charset;
}

NarrowGlyphs MakeNarrowGlyphs(const ByteCharset& charset, std::string_view acsc, std::string_view smacs,
                              std::string_view rmacs) {
    NarrowGlyphs glyphs;
    // The terminal's byte for each VT100 letter, 0 when it has none.
    char lineDrawing[128] = {};
    const bool haveLineDrawing = !smacs.empty() && !rmacs.empty() && !HasC1(smacs) && !HasC1(rmacs);
    if (haveLineDrawing) {
        for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
            const auto letter = static_cast<unsigned char>(acsc[i]);
            const auto byte = static_cast<unsigned char>(acsc[i + 1]);
            if (letter < 128 && byte >= 0x20 && byte != 0x7F && !IsC1(byte)) lineDrawing[letter] = acsc[i + 1];
        }
        glyphs.LineDrawingOn = smacs;
        glyphs.LineDrawingOff = rmacs;
    }
    for (int code = 0; code < 256; ++code) {
        const char32_t character = code == 0 ? U' ' : Cp437Table[code];
        const bool printableAscii = character >= 0x20 && character < 0x7F;
        const int own = printableAscii || character >= 0xA0 ? ByteOf(charset, character) : -1;
        if (own >= 0) {
            glyphs.Byte[code] = static_cast<char>(own);
            glyphs.Exact[code] = true;
            continue;
        }
        if (code >= 176 && code <= 223) {
            const char letter = lineDrawing[static_cast<unsigned char>(kLineDrawingLetters[code - 176])];
            if (letter != 0) {
                glyphs.Byte[code] = letter;
                glyphs.LineDrawing[code] = true;
                continue;
            }
        }
        glyphs.Byte[code] = kAsciiStandIns[code];
        for (const auto& [near, character] : kNearCharacters)
            if (near == code && ByteOf(charset, character) >= 0) glyphs.Byte[code] = static_cast<char>(ByteOf(charset, character));
    }
    return glyphs;
}

int Cp437FromByte(const ByteCharset& charset, uint8_t byte) {
    if (byte < 0x80) return byte;
    const char32_t character = charset.Upper[byte - 0x80];
    if (character == 0) return -1;
    return Cp437FromUnicode(character);
}

}  // namespace platform
