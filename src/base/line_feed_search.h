// The next line feed in a run of bytes, for readers of many short lines: a
// call of the library's search costs as much as the search itself there.
// Sixteen bytes at a time where the target has SSE2, a byte at a time
// elsewhere and at the end.
#pragma once

#include <bit>
#include <cstddef>

#include "base/simd.h"

// Where the first line feed of bytes[at, size) stands, or `size`.
inline std::size_t next_line_feed(const char* bytes, std::size_t at, std::size_t size)
{
#ifdef NC2CL_SSE2
    const __m128i feed = _mm_set1_epi8('\n');
    for (; at + 16 <= size; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, feed)));
        if (found != 0) return at + static_cast<std::size_t>(std::countr_zero(found));
    }
#endif
    while (at < size && bytes[at] != '\n') ++at;
    return at;
}
