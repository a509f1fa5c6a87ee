// The common case of put_fixed, inline in the writers: coordinates, feeds
// and radii between 2^-12 and 2^52 with up to four decimals. Everything else
// goes to the general path.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace number_text_detail {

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

// The whole rule, for every double and every count of decimals.
char* put_fixed_general(char* out, double value, int decimals);

// Decimal digits of v (one for 0). From the bit length: 1233 / 4096 is just
// below log10(2), so the estimate is the count or one less, and one look at
// the table tells which; v | 1 has the digits of v.
inline int digit_count(std::uint64_t v)
{
    const std::uint64_t w = v | 1;
    const int estimate = ((64 - std::countl_zero(w)) * 1233) >> 12;
    return estimate + (w >= powers_of_ten[estimate] ? 1 : 0);
}

// Exactly `width` digits of v < 10^width, written from the right.
inline void put_digits_right(char* end, std::uint64_t v, int width)
{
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

// Eight decimal digits of v < 10^8 as ASCII bytes, the first digit in the
// lowest byte. Each step splits every lane of the word in two at once: four
// and four digits in 32-bit lanes, two and two in 16-bit lanes, one and one
// in bytes; the multipliers divide exactly over the values a lane can hold.
inline std::uint64_t eight_digits(std::uint64_t v)
{
    const std::uint64_t high = v / 10000;
    const std::uint64_t fours = high | ((v - high * 10000) << 32);
    const std::uint64_t hundreds = ((fours * 10486) >> 20) & 0x0000007f0000007full;
    const std::uint64_t twos = ((fours - hundreds * 100) << 16) | hundreds;
    const std::uint64_t tens = ((twos * 103) >> 10) & 0x000f000f000f000full;
    const std::uint64_t ones = ((twos - tens * 10) << 8) | tens;
    return ones | 0x3030303030303030ull;
}

// The shortest common case: one or two decimals and a rounded magnitude of
// at most eight digits (below 10^6 with two decimals, 10^7 with one), at
// least one unit of the last decimal. Writes whole words, so up to 16 bytes
// from `out` may be changed; returns nullptr, having written nothing, for any
// other value.
inline char* put_fixed_short(char* out, double value, int decimals)
{
    if constexpr (std::endian::native != std::endian::little) return nullptr;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int shift = 1075 - static_cast<int>((bits >> 52) & 0x7ff); // |value| = mantissa / 2^shift
    if (decimals < 1 || decimals > 2 || shift < 1 || shift > 63) return nullptr;
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const std::uint64_t n = mantissa * powers_of_ten[decimals]; // below 2^60
    const std::uint64_t whole = n >> shift;
    if (whole == 0 || whole >= 99999999) return nullptr;
    // As in put_fixed: up exactly when 2 remainder 10^j >= 2^shift (10^j - 1),
    // that is when the distance below the half, d = 2^shift - 2 remainder,
    // has d 10^j <= 2^shift; always once the remainder reaches the half.
    // Here j = 17 - digits >= 9 and 10^9 > 2^29, so a distance above
    // 2^(shift - 29) never rounds up, and only near-ties need the digit
    // count. Past the half the distance wraps to above 2^63 and skips the
    // test, which keeps the common decision free of branches.
    const std::uint64_t unit = std::uint64_t{1} << shift;
    const std::uint64_t remainder = n & (unit - 1);
    const std::uint64_t distance = unit - 2 * remainder;
    bool up = remainder >= unit / 2;
    if (distance <= unit >> 29) {
        const std::uint64_t p10 = powers_of_ten[17 - digit_count(whole)];
        up = u128{distance} * p10 <= unit;
    }
    const std::uint64_t text = eight_digits(whole + (up ? 1 : 0));

    // Integer digits without their leading zeros (one digit at least), then
    // the point and the decimals.
    const int int_width = 8 - decimals;
    const std::uint64_t int_mask = (std::uint64_t{1} << (8 * int_width)) - 1;
    const std::uint64_t int_values = (text - 0x3030303030303030ull) & int_mask;
    const int leading = std::countr_zero(int_values | (std::uint64_t{1} << (8 * (int_width - 1)))) / 8;
    const std::uint64_t int_text = (text & int_mask) >> (8 * leading);
    const std::uint64_t fraction_text = ((text >> (8 * int_width)) << 8) | '.';
    if (bits >> 63) *out++ = '-';
    std::memcpy(out, &int_text, 8);
    out += int_width - leading;
    std::memcpy(out, &fraction_text, 8);
    return out + 1 + decimals;
}

} // namespace number_text_detail

inline char* put_fixed(char* out, double value, int decimals)
{
    using namespace number_text_detail;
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
        // 2 remainder 10^j >= 2^shift (10^j - 1).
        const u128 n = u128{mantissa} * powers_of_ten[decimals];
        const u128 whole = n >> shift;
        if (whole != 0 && (whole >> 64) == 0) {
            const auto whole64 = static_cast<std::uint64_t>(whole);
            const int whole_digits = digit_count(whole64);
            const int j = 17 - whole_digits;
            if (j >= 1) {
                const std::uint64_t remainder = shift == 64 ? static_cast<std::uint64_t>(n)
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

// put_fixed for writers whose room goes on after the text: bytes past the
// returned end, up to 16 from `out`, may be changed.
inline char* put_fixed_in_room(char* out, double value, int decimals)
{
    if (char* end = number_text_detail::put_fixed_short(out, value, decimals)) return end;
    return put_fixed(out, value, decimals);
}
