// The screen-file reader's two inner steps over runs of plain characters:
// finding where a run ends (at a colour-code sign, a line end or a zero
// byte) and storing its characters as cells of one colour. Each comes byte
// by byte and, on processors with SSE2, 16 bytes at a time; they are inline,
// as the reader calls them for every run.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "shared/types.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// How many of the first `limit` bytes of the text (`size` bytes from `text`)
// are plain characters: neither '@', nor `lineEnd`, nor zero.
inline size_t PlainCharactersPlain(const uint8_t* text, size_t size, size_t limit, uint8_t lineEnd) {
    const size_t end = std::min(size, limit);
    size_t count = 0;
    while (count < end && text[count] != '@' && text[count] != lineEnd && text[count] != 0) ++count;
    return count;
}

// The `count` characters as the first cells of `cells`, in `colour`; the
// cells after them are left as they were.
inline void StoreCellsPlain(const uint8_t* characters, size_t count, uint8_t color, Cell* cells) {
    for (size_t i = 0; i < count; ++i) cells[i] = Cell{characters[i], color};
}

#if defined(__SSE2__)

// The same as PlainCharactersPlain, reading 16 bytes at a time while the text
// has them (past `limit` too: what lies beyond it is not counted).
inline size_t PlainCharactersWide(const uint8_t* text, size_t size, size_t limit, uint8_t lineEnd) {
    const size_t end = std::min(size, limit);
    const __m128i signs = _mm_set1_epi8('@');
    const __m128i ends = _mm_set1_epi8(static_cast<char>(lineEnd));
    size_t count = 0;
    while (count < end && count + 16 <= size) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + count));
        const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, signs), _mm_cmpeq_epi8(bytes, ends)),
                                           _mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
        if (mask != 0) return std::min(count + static_cast<size_t>(std::countr_zero(mask)), end);
        count += 16;
    }
    if (count >= end) return end;
    return count + PlainCharactersPlain(text + count, size - count, end - count, lineEnd);
}

// The same as StoreCellsPlain, 16 cells at a time where `available`
// characters can be read and `room` cells written: a short run is stored
// into 16 cells with the cells after it put back as they were.
inline void StoreCellsWide(const uint8_t* characters, size_t count, size_t available, size_t room, uint8_t color,
                           Cell* cells) {
    const __m128i colors = _mm_set1_epi8(static_cast<char>(color));
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(characters + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + i), _mm_unpacklo_epi8(bytes, colors));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + i + 8), _mm_unpackhi_epi8(bytes, colors));
    }
    if (i == count) return;
    if (i + 16 > available || i + 16 > room) return StoreCellsPlain(characters + i, count - i, color, cells + i);
    // The last cells: new where their place is inside the run, old after it.
    const __m128i places = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i inRun = _mm_cmplt_epi8(places, _mm_set1_epi8(static_cast<char>(count - i)));
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(characters + i));
    auto* low = reinterpret_cast<__m128i*>(cells + i);
    auto* high = reinterpret_cast<__m128i*>(cells + i + 8);
    const __m128i lowInRun = _mm_unpacklo_epi8(inRun, inRun);
    const __m128i highInRun = _mm_unpackhi_epi8(inRun, inRun);
    _mm_storeu_si128(low, _mm_or_si128(_mm_and_si128(lowInRun, _mm_unpacklo_epi8(bytes, colors)),
                                       _mm_andnot_si128(lowInRun, _mm_loadu_si128(low))));
    _mm_storeu_si128(high, _mm_or_si128(_mm_and_si128(highInRun, _mm_unpackhi_epi8(bytes, colors)),
                                        _mm_andnot_si128(highInRun, _mm_loadu_si128(high))));
}

#else

inline size_t PlainCharactersWide(const uint8_t* text, size_t size, size_t limit, uint8_t lineEnd) {
    return PlainCharactersPlain(text, size, limit, lineEnd);
}

inline void StoreCellsWide(const uint8_t* characters, size_t count, size_t, size_t, uint8_t color, Cell* cells) {
    StoreCellsPlain(characters, count, color, cells);
}

#endif
