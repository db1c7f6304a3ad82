#include "codec/outline_style.h"

namespace {

// The shapes a part can have, and for each the code page 437 characters with
// single or double horizontal and vertical strokes, indexed [horizontal
// double][vertical double].
enum Shape { TopLeft, TopRight, BottomLeft, BottomRight, JoinLeft, JoinRight };
constexpr uint8_t kShapes[6][2][2] = {
    {{0xDA, 0xD6}, {0xD5, 0xC9}},  // ┌ ╓ ╒ ╔
    {{0xBF, 0xB7}, {0xB8, 0xBB}},  // ┐ ╖ ╕ ╗
    {{0xC0, 0xD3}, {0xD4, 0xC8}},  // └ ╙ ╘ ╚
    {{0xD9, 0xBD}, {0xBE, 0xBC}},  // ┘ ╜ ╛ ╝
    {{0xB4, 0xB6}, {0xB5, 0xB9}},  // ┤ ╢ ╡ ╣
    {{0xC3, 0xC7}, {0xC6, 0xCC}},  // ├ ╟ ╞ ╠
};

// Each corner or join, 'E' to 'N': its shape, which horizontal line (0 for
// A, 1 for B) and which vertical line (0 for C, 1 for D) it joins.
struct Corner {
    Shape Form;
    int Horizontal;
    int Vertical;
};
constexpr Corner kCorners[10] = {
    {TopLeft, 0, 0},     {TopRight, 0, 1},    {TopLeft, 1, 1},     {TopRight, 1, 0},  {BottomLeft, 0, 1},
    {BottomRight, 0, 0}, {BottomLeft, 1, 0},  {BottomRight, 1, 1}, {JoinLeft, 0, 0},  {JoinRight, 1, 1},
};

bool Doubled(int style, int line) { return (style >> line & 1) != 0; }

}  // namespace

uint8_t OutlineCharacter(int style, uint8_t part) {
    if (style < 0 || style >= kOutlineStyles) style = 0;
    if (part == 'A' || part == 'B') return Doubled(style, part - 'A') ? 0xCD : 0xC4;  // ═ ─
    if (part == 'C' || part == 'D') return Doubled(style, part - 'A') ? 0xBA : 0xB3;  // ║ │
    if (part >= 'E' && part <= 'N') {
        const Corner& corner = kCorners[part - 'E'];
        return kShapes[corner.Form][Doubled(style, corner.Horizontal)][Doubled(style, 2 + corner.Vertical)];
    }
    if ((part >= 'O' && part <= 'R') || part == '@') return ' ';
    return part;
}
