#include "draw/mirror_table.h"

MirrorMode NextMirrorMode(MirrorMode mode) {
    switch (mode) {
        case MirrorMode::Off: return MirrorMode::LeftRight;
        case MirrorMode::LeftRight: return MirrorMode::UpDown;
        case MirrorMode::UpDown: return MirrorMode::Both;
        case MirrorMode::Both: break;
    }
    return MirrorMode::Off;
}

bool MirrorsColumns(MirrorMode mode) { return mode == MirrorMode::LeftRight || mode == MirrorMode::Both; }
bool MirrorsRows(MirrorMode mode) { return mode == MirrorMode::UpDown || mode == MirrorMode::Both; }

// Character, its left-right image, its up-down image (code page 437). The
// corners and tees are those of the four line styles: single, double, double
// horizontal with single vertical, single horizontal with double vertical.
const MirrorEntry MirrorTable[] = {
    // Arrows and halves.
    {0x10, 0x11, 0x10}, {0x11, 0x10, 0x11},  // ► ◄
    {0x1E, 0x1E, 0x1F}, {0x1F, 0x1F, 0x1E},  // ▲ ▼
    {0xDD, 0xDE, 0xDD}, {0xDE, 0xDD, 0xDE},  // ▌ ▐
    {0xDF, 0xDF, 0xDC}, {0xDC, 0xDC, 0xDF},  // ▀ ▄
    // Brackets and slashes.
    {'(', ')', '('}, {')', '(', ')'},
    {'<', '>', '<'}, {'>', '<', '>'},
    {'[', ']', '['}, {']', '[', ']'},
    {'{', '}', '{'}, {'}', '{', '}'},
    {'/', '\\', '\\'}, {'\\', '/', '/'},
    // Single: ┌ ┐ └ ┘ ├ ┤ ┴ ┬
    {0xDA, 0xBF, 0xC0}, {0xBF, 0xDA, 0xD9}, {0xC0, 0xD9, 0xDA}, {0xD9, 0xC0, 0xBF},
    {0xC3, 0xB4, 0xC3}, {0xB4, 0xC3, 0xB4}, {0xC1, 0xC1, 0xC2}, {0xC2, 0xC2, 0xC1},
    // Double: ╔ ╗ ╚ ╝ ╠ ╣ ╩ ╦
    {0xC9, 0xBB, 0xC8}, {0xBB, 0xC9, 0xBC}, {0xC8, 0xBC, 0xC9}, {0xBC, 0xC8, 0xBB},
    {0xCC, 0xB9, 0xCC}, {0xB9, 0xCC, 0xB9}, {0xCA, 0xCA, 0xCB}, {0xCB, 0xCB, 0xCA},
    // Double horizontal, single vertical: ╒ ╕ ╘ ╛ ╞ ╡ ╧ ╤
    {0xD5, 0xB8, 0xD4}, {0xB8, 0xD5, 0xBE}, {0xD4, 0xBE, 0xD5}, {0xBE, 0xD4, 0xB8},
    {0xC6, 0xB5, 0xC6}, {0xB5, 0xC6, 0xB5}, {0xCF, 0xCF, 0xD1}, {0xD1, 0xD1, 0xCF},
    // Single horizontal, double vertical: ╓ ╖ ╙ ╜ ╟ ╢ ╨ ╥
    {0xD6, 0xB7, 0xD3}, {0xB7, 0xD6, 0xBD}, {0xD3, 0xBD, 0xD6}, {0xBD, 0xD3, 0xB7},
    {0xC7, 0xB6, 0xC7}, {0xB6, 0xC7, 0xB6}, {0xD0, 0xD0, 0xD2}, {0xD2, 0xD2, 0xD0},
};
const int MirrorTableSize = static_cast<int>(sizeof MirrorTable / sizeof MirrorTable[0]);

namespace {

const MirrorEntry* EntryOf(int character) {
    for (const MirrorEntry& entry : MirrorTable)
        if (entry.Character == character) return &entry;
    return nullptr;
}

}  // namespace

int MirrorLeftRight(int character) {
    const MirrorEntry* entry = EntryOf(character);
    return entry != nullptr ? entry->LeftRight : character;
}

int MirrorUpDown(int character) {
    const MirrorEntry* entry = EntryOf(character);
    return entry != nullptr ? entry->UpDown : character;
}
