// The reading of the commonest number of a cutter-location file, a
// coordinate spelt exactly as the writer spells it: an optional minus, 1 to
// 13 digits, a point and 2 decimals. Its digits, 15 at most, are one integer
// of hundredths, exact in a double.
//
// Where the target has SSE2 and 16 bytes can be read, the number's digits
// are found in one comparison of those bytes and added up eight at a time;
// elsewhere a byte at a time. Both give the same answer on any bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/simd.h"

constexpr int hundredths_integer_digits_limit = 13;

// The number at `at`, read at most to `end`, a byte at a time: where it
// ends, its hundredths and its sign; null when the bytes there are no such
// number (what follows it is the caller's to judge).
inline const char* read_hundredths_bytewise(const char* at, const char* end, std::uint64_t& hundredths, bool& negative)
{
    const auto is_digit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
    negative = at != end && *at == '-';
    if (negative) ++at;
    const char* const integer_begin = at;
    std::uint64_t digits = 0;
    while (at != end && is_digit(*at)) digits = digits * 10 + static_cast<unsigned>(*at++ - '0');
    const std::ptrdiff_t integer_digits = at - integer_begin;
    if (integer_digits == 0 || integer_digits > hundredths_integer_digits_limit || end - at < 3 || at[0] != '.' ||
        !is_digit(at[1]) || !is_digit(at[2])) {
        return nullptr;
    }
    hundredths = digits * 100 + static_cast<unsigned>(at[1] - '0') * 10 + static_cast<unsigned>(at[2] - '0');
    return at + 3;
}

#ifdef NC2CL_SSE2
// The value of the `count` (1 to 8) digits at `at`, 8 bytes readable there:
// the digits moved to the top of a little-endian word, then added up in
// pairs, fours and the eight, each step one multiplication.
inline std::uint64_t leading_digits_value(const char* at, int count)
{
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    word -= 0x3030303030303030u; // no borrow: the counted bytes are digits
    word <<= 8 * (8 - count);
    word = word * 10 + (word >> 8);
    const std::uint64_t pairs = 0x000000FF000000FFu;
    return (((word & pairs) * (100 + (1000000ull << 32))) + (((word >> 16) & pairs) * (1 + (10000ull << 32)))) >> 32;
}
#endif

// The number at `at`, as read_hundredths_bytewise reads it.
inline const char* read_hundredths(const char* at, const char* end, std::uint64_t& hundredths, bool& negative)
{
#ifdef NC2CL_SSE2
    const bool minus = at != end && *at == '-';
    const char* const digits = at + (minus ? 1 : 0);
    // The longest number, its point and decimals lie within 16 bytes.
    static_assert(hundredths_integer_digits_limit + 3 <= 16);
    if (end - digits >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(digits));
        // Bytes of 0x80 and above compare below '0': no digit.
        const __m128i digit =
            _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
        const unsigned digit_bits = static_cast<unsigned>(_mm_movemask_epi8(digit));
        const int count = std::countr_one(digit_bits);
        if (count == 0 || count > hundredths_integer_digits_limit || digits[count] != '.' ||
            ((digit_bits >> (count + 1)) & 3u) != 3u) {
            return nullptr;
        }
        const std::uint64_t integer = count <= 8 ? leading_digits_value(digits, count)
                                                 : leading_digits_value(digits, count - 8) * 100000000u +
                                                       leading_digits_value(digits + count - 8, 8);
        negative = minus;
        hundredths = integer * 100 + static_cast<unsigned>(digits[count + 1] - '0') * 10 +
                     static_cast<unsigned>(digits[count + 2] - '0');
        return digits + count + 3;
    }
#endif
    return read_hundredths_bytewise(at, end, hundredths, negative);
}
