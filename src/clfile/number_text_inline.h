// The common case of put_fixed, inline in the writers: coordinates, feeds
// and radii between 2^-12 and 2^52 with up to four decimals. Everything else
// goes to the general path.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/checks.h"
#include "base/double_lanes.h"
#include "base/simd.h"

namespace number_text_detail {

// Products of a mantissa and a power of ten, and the rounding comparisons on
// them, in one piece.
__extension__ typedef unsigned __int128 u128;

inline constexpr std::uint64_t powers_of_ten[20] = {1ull,
                                                    10ull,
                                                    100ull,
                                                    1000ull,
                                                    10000ull,
                                                    100000ull,
                                                    1000000ull,
                                                    10000000ull,
                                                    100000000ull,
                                                    1000000000ull,
                                                    10000000000ull,
                                                    100000000000ull,
                                                    1000000000000ull,
                                                    10000000000000ull,
                                                    100000000000000ull,
                                                    1000000000000000ull,
                                                    10000000000000000ull,
                                                    100000000000000000ull,
                                                    1000000000000000000ull,
                                                    10000000000000000000ull};

inline constexpr char two_digits[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";

// '0' in every byte of a word.
inline constexpr std::uint64_t zero_bytes = 0x3030303030303030ull;

// The whole rule, for every double and every count of decimals.
char* put_fixed_general(char* out, double value, int decimals);

// Division by a constant as a multiplication: floor(x multiplier / 2^shift)
// is floor(x / divisor) for every x <= x_max when multiplier =
// ceil(2^shift / divisor) and x_max (multiplier divisor - 2^shift) < 2^shift.
// With x = q divisor + r, r < divisor, the product over 2^shift is
// q + r / divisor + x (multiplier divisor - 2^shift) / (divisor 2^shift),
// and the last term stays below 1 / divisor, so the floor is q.
constexpr bool divides_by_multiplying(std::uint64_t multiplier, int shift, std::uint64_t divisor, std::uint64_t x_max)
{
    const u128 power = u128{1} << shift;
    return u128{multiplier} == (power + divisor - 1) / divisor &&
           u128{x_max} * (u128{multiplier} * divisor - power) < power;
}

// Decimal digits of v (one for 0). From the bit length L: the estimate
// e = floor(L log10(2)), with log10(2) taken a little low, is the count or
// one less, and one look at the table tells which; v | 1 has the digits of v.
// 1233 = floor(2^12 log10(2)) = floor(1233.019)
inline constexpr int digit_estimate_multiplier = 1233;
inline constexpr int digit_estimate_shift = 12;

// For every bit length L of a 64-bit value, e = floor(L 1233 / 2^12) indexes
// the table, and the values of that length, 2^(L-1) to 2^L - 1, have e or
// e + 1 digits: 10^(e-1) <= 2^(L-1) and 2^L - 1 < 10^(e+1).
constexpr bool digit_estimate_holds()
{
    for (int length = 1; length <= 64; ++length) {
        const int estimate = (length * digit_estimate_multiplier) >> digit_estimate_shift;
        if (estimate >= static_cast<int>(sizeof powers_of_ten / sizeof powers_of_ten[0])) return false;
        const u128 power = powers_of_ten[estimate];
        const u128 lowest = u128{1} << (length - 1);
        const u128 highest = (u128{1} << length) - 1;
        if ((estimate > 0 && power / 10 > lowest) || highest >= power * 10) return false;
    }
    return true;
}
static_assert(digit_estimate_holds(), "the digit estimate is the count or one less");

inline int digit_count(std::uint64_t v)
{
    const std::uint64_t w = v | 1;
    const int estimate = ((64 - std::countl_zero(w)) * digit_estimate_multiplier) >> digit_estimate_shift;
    return estimate + (w >= powers_of_ten[estimate] ? 1 : 0);
}

// Exactly `width` digits of v < 10^width, written from the right.
inline void put_digits_right(char* end, std::uint64_t v, int width)
{
    NC2CL_ASSERT(width >= 0 && (width >= 20 || v < powers_of_ten[width]));
    for (; width >= 2; width -= 2) {
        const std::uint64_t rest = v / 100;
        end -= 2;
        std::memcpy(end, two_digits + 2 * (v - rest * 100), 2);
        v = rest;
    }
    if (width == 1) end[-1] = static_cast<char>('0' + v);
}

// `scaled`, a number of `digits` digits in units of 10^-decimals, as text:
// the fraction first, from the right, then the integer part ("0" at least).
inline char* put_scaled(char* out, std::uint64_t scaled, int digits, int decimals)
{
    NC2CL_ASSERT(digits == digit_count(scaled) && decimals >= 0 && decimals <= number_text_max_decimals);
    const int int_digits = digits > decimals ? digits - decimals : 1;
    char* const end = out + int_digits + (decimals > 0 ? decimals + 1 : 0);
    char* p = end;
    std::uint64_t v = scaled;
    int fraction = decimals;
    for (; fraction >= 2; fraction -= 2) {
        const std::uint64_t rest = v / 100;
        p -= 2;
        std::memcpy(p, two_digits + 2 * (v - rest * 100), 2);
        v = rest;
    }
    if (fraction == 1) {
        const std::uint64_t rest = v / 10;
        *--p = static_cast<char>('0' + (v - rest * 10));
        v = rest;
    }
    if (decimals > 0) *--p = '.';
    put_digits_right(p, v, int_digits);
    return end;
}

// The lane splits of eight_digits. A lane of four digits, x <= 9999, is
// split by x / 100, a lane of two, x <= 99, by x / 10, both as
// multiplications that divide exactly over the values a lane can hold. The
// product stays inside its lane, so after the shift each lane's quotient
// sits at the bottom of the lane, and the mask drops the product bits of the
// lane above that the shift brought down.
// 10486 = ceil(2^20/100); 10486 * 100 - 2^20 = 24, so exact for 24 x < 2^20, x <= 43690
inline constexpr std::uint64_t hundreds_multiplier = 10486;
inline constexpr int hundreds_shift = 20;
inline constexpr std::uint64_t hundreds_mask = 0x0000007f0000007full; // 7 bits of each 32-bit lane
// 103 = ceil(2^10/10); 103 * 10 - 2^10 = 6, so exact for 6 x < 2^10, x <= 170
inline constexpr std::uint64_t tens_multiplier = 103;
inline constexpr int tens_shift = 10;
inline constexpr std::uint64_t tens_mask = 0x000f000f000f000full; // 4 bits of each 16-bit lane
static_assert(divides_by_multiplying(hundreds_multiplier, hundreds_shift, 100, 9999));
static_assert(9999 * hundreds_multiplier < (std::uint64_t{1} << 32) && 9999 / 100 <= (hundreds_mask & 0xff));
static_assert(divides_by_multiplying(tens_multiplier, tens_shift, 10, 99));
static_assert(99 * tens_multiplier < (std::uint64_t{1} << 16) && 99 / 10 <= (tens_mask & 0xff));

// Eight decimal digits of v < 10^8 as ASCII bytes, the first digit in the
// lowest byte. Each step splits every lane of the word in two at once: four
// and four digits in 32-bit lanes, two and two in 16-bit lanes, one and one
// in bytes, the leading half in the lower half of its lane.
constexpr std::uint64_t eight_digits(std::uint64_t v)
{
    NC2CL_ASSERT(v < powers_of_ten[8]);
    const std::uint64_t high = v / 10000;
    const std::uint64_t fours = high | ((v - high * 10000) << 32);
    const std::uint64_t hundreds = ((fours * hundreds_multiplier) >> hundreds_shift) & hundreds_mask;
    const std::uint64_t twos = ((fours - hundreds * 100) << 16) | hundreds;
    const std::uint64_t tens = ((twos * tens_multiplier) >> tens_shift) & tens_mask;
    const std::uint64_t ones = ((twos - tens * 10) << 8) | tens;
    return ones | zero_bytes;
}
static_assert(eight_digits(0) == zero_bytes && eight_digits(99999999) == 0x3939393939393939ull);
static_assert(eight_digits(90817263) == 0x3336323731383039ull, "\"90817263\", the first digit lowest");

// put_fixed_short takes whole < 99999999, so that whole + 1 keeps to eight
// digits.
inline constexpr std::uint64_t short_whole_limit = 99999999;
static_assert(short_whole_limit + 1 == powers_of_ten[8]);
// Of a short value only a distance of at most 2^(shift - 29) below the half
// can round up: with at most eight digits j = 17 - digits >= 9, and
// 2^29 <= 10^9.
inline constexpr int near_tie_shift = 29;
static_assert((std::uint64_t{1} << near_tie_shift) <= powers_of_ten[17 - 8]);
// mantissa 10^decimals, decimals <= 2, below 2^60.
static_assert((std::uint64_t{1} << 53) * powers_of_ten[2] <= (std::uint64_t{1} << 60));

// The text of a number below 10^8 in units of 10^-decimals, one or two
// decimals, from its eight digits as eight_digits gives them, with a minus
// sign when `negative`: the integer digits without their leading zeros (one
// digit at least), then the point and the decimals. Writes a sign, one word
// at most seven bytes into the text and one more word, so up to
// 1 + 7 + 8 = number_text_in_room_reach bytes from `out`.
inline char* put_short_digits(char* out, bool negative, std::uint64_t text, int decimals)
{
    NC2CL_ASSERT(decimals >= 1 && decimals <= 2);
    static_assert(1 + 7 + 8 == number_text_in_room_reach);
    const int int_width = 8 - decimals;
    const std::uint64_t int_mask = (std::uint64_t{1} << (8 * int_width)) - 1;
    const std::uint64_t int_values = (text - zero_bytes) & int_mask;
    const int leading = std::countr_zero(int_values | (std::uint64_t{1} << (8 * (int_width - 1)))) / 8;
    const std::uint64_t int_text = (text & int_mask) >> (8 * leading);
    const std::uint64_t fraction_text = ((text >> (8 * int_width)) << 8) | '.';
    if (negative) *out++ = '-';
    std::memcpy(out, &int_text, 8);
    out += int_width - leading;
    std::memcpy(out, &fraction_text, 8);
    return out + 1 + decimals;
}

// The same from `scaled` < 10^8 itself.
inline char* put_short_scaled(char* out, bool negative, std::uint64_t scaled, int decimals)
{
    NC2CL_ASSERT(scaled < powers_of_ten[8]);
    return put_short_digits(out, negative, eight_digits(scaled), decimals);
}

struct DigitPair {
    std::uint64_t first;
    std::uint64_t second;
};

#ifdef NC2CL_SSE2
// The lanes of eight_digits_pair. A value below 10^8 splits into its halves
// of four digits by the multiplier 0xd1b71759 = ceil(2^45 / 10^4) and a
// shift by 45, exact below 2^32 (the error term stays below 2^32 / 2^45
// times 10^4 - 2^45 mod 10^4, checked by the tests over every value). Four
// times a half, 4 x <= 39996, then gives its leading one to four digits in
// 16-bit lanes by two high products, floor(floor(4 x m / 2^16) s / 2^16)
// with (m, s) = (8389, 2^7), (5243, 2^11), (13108, 2^13), (2^15, 2^15) for
// 10^3, 10^2, 10^1 and 10^0, exact for every x below 10^4 (checked by the
// tests too); ten times each prefix, moved up a lane, leaves one digit.
inline constexpr std::uint32_t half_split_multiplier = 0xd1b71759u;
inline constexpr int half_split_shift = 45;
inline constexpr std::uint16_t prefix_multipliers[4] = {8389, 5243, 13108, 32768};
inline constexpr std::uint16_t prefix_scales[4] = {1 << 7, 1 << 11, 1 << 13, 1 << 15};

// The eight digits of the halves of one value, as 16-bit lanes of
// [high x 4 four times, low x 4 four times].
inline __m128i digit_lanes(__m128i halves)
{
    const __m128i multipliers = _mm_setr_epi16(
        prefix_multipliers[0], prefix_multipliers[1], prefix_multipliers[2], static_cast<short>(prefix_multipliers[3]),
        prefix_multipliers[0], prefix_multipliers[1], prefix_multipliers[2], static_cast<short>(prefix_multipliers[3]));
    const __m128i scales =
        _mm_setr_epi16(prefix_scales[0], prefix_scales[1], prefix_scales[2], static_cast<short>(prefix_scales[3]),
                       prefix_scales[0], prefix_scales[1], prefix_scales[2], static_cast<short>(prefix_scales[3]));
    const __m128i prefixes = _mm_mulhi_epu16(_mm_mulhi_epu16(halves, multipliers), scales);
    return _mm_sub_epi16(prefixes, _mm_slli_epi64(_mm_mullo_epi16(prefixes, _mm_set1_epi16(10)), 16));
}
#endif

// eight_digits of the two values below 10^8 in the low and the high half
// of `pair` at once: in one register where the vector code is built, in two
// words elsewhere.
inline DigitPair eight_digits_pair(std::uint64_t pair)
{
    const auto first = static_cast<std::uint32_t>(pair);
    const auto second = static_cast<std::uint32_t>(pair >> 32);
    NC2CL_ASSERT(first < powers_of_ten[8] && second < powers_of_ten[8]);
#ifdef NC2CL_SSE2
    const __m128i values = _mm_unpacklo_epi32(_mm_cvtsi64_si128(static_cast<long long>(pair)), _mm_setzero_si128());
    const __m128i high = _mm_srli_epi64(_mm_mul_epu32(values, _mm_set1_epi32(static_cast<int>(half_split_multiplier))),
                                        half_split_shift);
    const __m128i low = _mm_sub_epi32(values, _mm_mul_epu32(high, _mm_set1_epi32(10000)));
    // 32-bit lanes [first high, first low, second high, second low], times 4.
    const __m128i halves = _mm_slli_epi32(_mm_or_si128(high, _mm_slli_epi64(low, 32)), 2);
    const auto spread = [](__m128i two) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(two, _MM_SHUFFLE(0, 0, 0, 0)), _MM_SHUFFLE(0, 0, 0, 0));
    };
    const __m128i first_digits = digit_lanes(spread(_mm_shuffle_epi32(halves, _MM_SHUFFLE(1, 1, 0, 0))));
    const __m128i second_digits = digit_lanes(spread(_mm_shuffle_epi32(halves, _MM_SHUFFLE(3, 3, 2, 2))));
    const __m128i text = _mm_add_epi8(_mm_packus_epi16(first_digits, second_digits), _mm_set1_epi8('0'));
    return {static_cast<std::uint64_t>(_mm_cvtsi128_si64(text)),
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(text, text)))};
#else
    return {eight_digits(first), eight_digits(second)};
#endif
}

// The shortest common case: one or two decimals and a rounded magnitude of
// at most eight digits (below 10^6 with two decimals, 10^7 with one), at
// least one unit of the last decimal. Writes whole words, so up to
// number_text_in_room_reach bytes from `out` may be changed; returns nullptr,
// having written nothing, for any other value.
inline char* put_fixed_short(char* out, double value, int decimals)
{
    if constexpr (std::endian::native != std::endian::little) return nullptr;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int shift = 1075 - static_cast<int>((bits >> 52) & 0x7ff); // |value| = mantissa / 2^shift
    if (decimals < 1 || decimals > 2 || shift < 1 || shift > 63) return nullptr;
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const std::uint64_t n = mantissa * powers_of_ten[decimals]; // below 2^60
    const std::uint64_t whole = n >> shift;
    if (whole == 0 || whole >= short_whole_limit) return nullptr;
    // As in put_fixed: up exactly when 2 remainder 10^j >= 2^shift (10^j - 1),
    // that is when the distance below the half, d = 2^shift - 2 remainder,
    // has d 10^j <= 2^shift; always once the remainder reaches the half.
    // Here j = 17 - digits >= 9 and 10^9 >= 2^29, so a distance above
    // 2^(shift - 29) never rounds up, and only near-ties need the digit
    // count. Past the half the distance wraps to above 2^63 and skips the
    // test, which keeps the common decision free of branches.
    const std::uint64_t unit = std::uint64_t{1} << shift;
    const std::uint64_t remainder = n & (unit - 1);
    const std::uint64_t distance = unit - 2 * remainder;
    bool up = remainder >= unit / 2;
    if (distance <= unit >> near_tie_shift) {
        const int j = 17 - digit_count(whole);
        NC2CL_ASSERT(j >= 17 - 8);
        const std::uint64_t p10 = powers_of_ten[j];
        up = u128{distance} * p10 <= unit;
    }
    return put_short_scaled(out, (bits >> 63) != 0, whole + (up ? 1 : 0), decimals);
}

// The rule's two roundings of a magnitude a to hundredths give
// floor(100 rho + 0.5), where rho, the 17-digit rounding, lies within
// a 10^-16 / 2 of a. The computed s = 100 a + 0.5, two roundings of at most
// 2^-53 relative each, lies within 2^-52 (100 a + 1) of the exact one. So
// for any a' within u of a, 100 rho' + 0.5 lies within
// 100 u + (2^-52 + 10^-16 / 2) (100 a + 1) + 100 u 10^-16 / 2 of s, which
// the margin 100 u + 2^-50 (100 a + 1) covers with room for its own
// roundings (and for 100 u itself up to 1, beyond which no fraction clears
// it). A fraction of s clear of 0 and 1 by the margin thus puts every such
// 100 rho' + 0.5 strictly between floor(s) and floor(s) + 1.
inline constexpr double hundredths_slack = 0x1p-50;
// Whole hundredths below 10^8, the room of put_short_scaled.
inline constexpr double hundredths_limit = 99999999.0;
static_assert(hundredths_limit < static_cast<double>(powers_of_ten[8]));

} // namespace number_text_detail

inline constexpr ClearRule<double> clear_rule = {100, 0.5, 1, number_text_detail::hundredths_slack,
                                                 number_text_detail::hundredths_limit};

template <typename V, typename W>
inline auto magnitude_clears_hundredths(V magnitude, V uncertainty, const ClearRule<V>& c, W& whole)
{
    const V hundredths = magnitude * c.hundred;
    const V shifted = hundredths + c.half;
    // Exact where it counts: whole <= shifted < whole + 1 <= 2 whole.
    const V fraction = shifted - truncated(shifted, whole);
    const V margin = uncertainty * c.hundred + (hundredths + c.one) * c.slack;
    // At least one hundredth, so that the whole interval has the value's sign.
    return ((shifted >= c.one) & (shifted < c.limit)) & ((fraction > margin) & (fraction < c.one - margin));
}

inline bool clear_hundredths(double value, double uncertainty, Hundredths& rounded)
{
    std::int64_t whole = 0;
    if (!magnitude_clears_hundredths(magnitude_of(value, -0.0), uncertainty, clear_rule, whole)) return false;
    rounded = {static_cast<std::uint64_t>(whole), std::signbit(value)};
    return true;
}

inline char* put_hundredths_in_room(char* out, Hundredths rounded)
{
    return number_text_detail::put_short_scaled(out, rounded.negative, rounded.magnitude, 2);
}

inline char* put_hundredths_pair_in_room(char* out, HundredthsPair pair, char separator)
{
    using namespace number_text_detail;
    const DigitPair digits = eight_digits_pair(pair.magnitudes);
    out = put_short_digits(out, (pair.negative & 1) != 0, digits.first, 2);
    *out++ = separator;
    return put_short_digits(out, (pair.negative & 2) != 0, digits.second, 2);
}

inline char* put_fixed(char* out, double value, int decimals)
{
    using namespace number_text_detail;
    NC2CL_ASSERT(decimals >= 0 && decimals <= number_text_max_decimals);
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const int shift = 1075 - biased; // |value| = m = mantissa / 2^shift
    if (shift >= 1 && shift <= 64 && decimals >= 0 && decimals <= 4) {
        const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
        // m 10^d = whole + remainder / 2^shift. For whole >= 1 it has k + d
        // digits, k the integer digits of m, and with j = 17 - k - d >= 1
        // every tie of the last decimal lies on the grid of the 17th
        // significant digit (unit u = 10^(k-17)). The two roundings together
        // then round up exactly when m >= tie - u/2: the result is
        // floor(m 10^d + (1 + 10^-j) / 2), that is whole + 1 exactly when
        // 2 remainder 10^j >= 2^shift (10^j - 1): with remainder < 2^64 and
        // j <= 16, both sides are below 2^65 10^16 < 2^128.
        static_assert(powers_of_ten[16] < (std::uint64_t{1} << 63));
        const u128 n = u128{mantissa} * powers_of_ten[decimals];
        const u128 whole = n >> shift;
        if (whole != 0 && (whole >> 64) == 0) {
            const auto whole64 = static_cast<std::uint64_t>(whole);
            const int whole_digits = digit_count(whole64);
            const int j = 17 - whole_digits;
            if (j >= 1) {
                const std::uint64_t remainder = shift == 64
                                                    ? static_cast<std::uint64_t>(n)
                                                    : static_cast<std::uint64_t>(n) & ((std::uint64_t{1} << shift) - 1);
                const std::uint64_t p10 = powers_of_ten[j];
                const bool up = (u128{remainder} * 2) * p10 >= (u128{1} << shift) * (p10 - 1);
                const std::uint64_t scaled = whole64 + (up ? 1 : 0);
                // Rounding up may carry into one more digit (9.995 to 10.00).
                const int digits = whole_digits + (scaled == powers_of_ten[whole_digits] ? 1 : 0);
                if (bits >> 63) *out++ = '-';
                return put_scaled(out, scaled, digits, decimals);
            }
        }
    }
    return put_fixed_general(out, value, decimals);
}

// The short text where it applies, put_fixed otherwise.
inline char* put_fixed_in_room(char* out, double value, int decimals)
{
    if (char* end = number_text_detail::put_fixed_short(out, value, decimals)) return end;
    return put_fixed(out, value, decimals);
}
