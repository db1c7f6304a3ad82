#include "codec/row_split.h"

#include <algorithm>
#include <bit>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

static_assert(kScreenColumns == 80, "the masks hold 80 columns in two words");

void SetBit(uint64_t (&bits)[2], int column) { bits[column / 64] |= 1ull << (column % 64); }
void ClearBit(uint64_t (&bits)[2], int column) { bits[column / 64] &= ~(1ull << (column % 64)); }

// The bit of column `left` set from its colour and the given colour before
// it; the bits before it cleared.
void StartAt(SplitRow& split, uint8_t colorBefore, int left) {
    KeepColumns(split.Changes, left, kScreenColumns - 1);
    KeepColumns(split.Visible, left, kScreenColumns - 1);
    if (left < 0 || left >= kScreenColumns) return;
    ClearBit(split.Changes, left);  // it was set against the cell before, outside the row's part
    if (split.Colors[left] != colorBefore) SetBit(split.Changes, left);
}

}  // namespace

void KeepColumns(uint64_t (&bits)[2], int left, int right) {
    for (int word = 0; word < 2; ++word) {
        const int first = std::max(left - 64 * word, 0);
        const int last = std::min(right - 64 * word, 63);
        if (first > last) {
            bits[word] = 0;
            continue;
        }
        const uint64_t upToLast = last == 63 ? ~0ull : (1ull << (last + 1)) - 1;
        bits[word] &= upToLast & ~((1ull << first) - 1);
    }
}

int LastColumn(const uint64_t (&bits)[2]) {
    if (bits[1] != 0) return 127 - std::countl_zero(bits[1]);
    if (bits[0] != 0) return 63 - std::countl_zero(bits[0]);
    return -1;
}

void SplitRowPlain(const Cell (&cells)[kScreenColumns], uint8_t colorBefore, int left, SplitRow& split) {
    split.Changes[0] = split.Changes[1] = 0;
    split.Visible[0] = split.Visible[1] = 0;
    for (int column = 0; column < kScreenColumns; ++column) {
        const Cell cell = cells[column];
        const uint8_t character = WritableCharacter(cell.Character);
        split.Characters[column] = character;
        split.Colors[column] = cell.Attribute;
        if (column > 0 && cell.Attribute != cells[column - 1].Attribute) SetBit(split.Changes, column);
        if (character != ' ' || (cell.Attribute & 0x70) != 0) SetBit(split.Visible, column);
    }
    std::fill(std::begin(split.Characters) + kScreenColumns, std::end(split.Characters), 0);
    std::fill(std::begin(split.Colors) + kScreenColumns, std::end(split.Colors), 0);
    StartAt(split, colorBefore, left);
}

#if defined(__SSE2__)

void SplitRowWide(const Cell (&cells)[kScreenColumns], uint8_t colorBefore, int left, SplitRow& split) {
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const __m128i spaces = _mm_set1_epi8(' ');
    const __m128i background = _mm_set1_epi8(0x70);
    const __m128i zero = _mm_setzero_si128();
    const __m128i ctrlZ = _mm_set1_epi8(kEndOfText);
    const auto* source = reinterpret_cast<const __m128i*>(cells);
    __m128i before = zero;  // the previous 16 colours; byte 15 is the colour before the next ones
    uint64_t changes[5];
    uint64_t visible[5];
    for (int block = 0; block < kScreenColumns / 16; ++block) {
        // 16 cells: the low bytes are the characters, the high bytes the colours.
        const __m128i first = _mm_loadu_si128(source + 2 * block);
        const __m128i second = _mm_loadu_si128(source + 2 * block + 1);
        const __m128i raw = _mm_packus_epi16(_mm_and_si128(first, lowBytes), _mm_and_si128(second, lowBytes));
        // NUL and Ctrl-Z become spaces (WritableCharacter).
        const __m128i unwritable = _mm_or_si128(_mm_cmpeq_epi8(raw, zero), _mm_cmpeq_epi8(raw, ctrlZ));
        const __m128i characters = _mm_or_si128(_mm_andnot_si128(unwritable, raw), _mm_and_si128(unwritable, spaces));
        const __m128i colors = _mm_packus_epi16(_mm_srli_epi16(first, 8), _mm_srli_epi16(second, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(split.Characters + 16 * block), characters);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(split.Colors + 16 * block), colors);
        // Each colour beside the one before it (byte 0 beside the last of the previous block).
        const __m128i previous = _mm_or_si128(_mm_slli_si128(colors, 1), _mm_srli_si128(before, 15));
        const int same = _mm_movemask_epi8(_mm_cmpeq_epi8(colors, previous));
        const __m128i blank = _mm_and_si128(_mm_cmpeq_epi8(characters, spaces),
                                            _mm_cmpeq_epi8(_mm_and_si128(colors, background), zero));
        changes[block] = static_cast<uint16_t>(~same);
        visible[block] = static_cast<uint16_t>(~_mm_movemask_epi8(blank));
        before = colors;
    }
    split.Changes[0] = changes[0] | changes[1] << 16 | changes[2] << 32 | changes[3] << 48;
    split.Changes[1] = changes[4];
    split.Visible[0] = visible[0] | visible[1] << 16 | visible[2] << 32 | visible[3] << 48;
    split.Visible[1] = visible[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(split.Characters + kScreenColumns), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(split.Colors + kScreenColumns), zero);
    StartAt(split, colorBefore, left);
}

#else

void SplitRowWide(const Cell (&cells)[kScreenColumns], uint8_t colorBefore, int left, SplitRow& split) {
    SplitRowPlain(cells, colorBefore, left, split);
}

#endif
