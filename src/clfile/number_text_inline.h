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

// `scaled` in units of 10^-decimals as text.
inline char* put_scaled(char* out, std::uint64_t scaled, int decimals)
{
    const std::uint64_t unit = powers_of_ten[decimals];
    const std::uint64_t whole = scaled / unit;
    const int width = digit_count(whole);
    put_digits_right(out + width, whole, width);
    out += width;
    if (decimals > 0) {
        *out++ = '.';
        put_digits_right(out + decimals, scaled - whole * unit, decimals);
        out += decimals;
    }
    return out;
}

} // namespace number_text_detail

inline char* put_fixed(char* out, double value, int decimals)
{
    using namespace number_text_detail;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const int shift = 1075 - biased; // |value| = mantissa / 2^shift
    if (shift >= 1 && shift <= 64 && decimals >= 0 && decimals <= 4) {
        const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
        // With k integer digits and j = 17 - k - decimals >= 1, every tie of
        // the last decimal lies on the grid of the 17th significant digit
        // (unit u = 10^(k-17)), so the two roundings together round up exactly
        // when m >= tie - u/2: the result is floor(m 10^d + (1 + 10^-j) / 2).
        // With m 10^d = whole + remainder / 2^shift that is whole + 1 exactly
        // when 2 remainder 10^j >= 2^shift (10^j - 1).
        const u128 n = u128{mantissa} * powers_of_ten[decimals];
        const u128 whole = n >> shift;
        int k = 0; // m lies in [10^(k-1), 10^k)
        if (shift <= 52) {
            k = digit_count(mantissa >> shift);
        } else {
            const u128 one = u128{1} << shift;
            int t = 1;
            while (t <= 4 && u128{mantissa} * powers_of_ten[t] < one) ++t;
            k = 1 - t;
        }
        const int j = 17 - k - decimals;
        if ((whole >> 64) == 0 && k > -4 && j >= 1 && j <= 18) {
            const std::uint64_t remainder =
                shift == 64 ? static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n) & ((std::uint64_t{1} << shift) - 1);
            const std::uint64_t p10 = powers_of_ten[j];
            const bool up = (u128{remainder} * 2) * p10 >= (u128{1} << shift) * (p10 - 1);
            if (bits >> 63) *out++ = '-';
            return put_scaled(out, static_cast<std::uint64_t>(whole) + (up ? 1 : 0), decimals);
        }
    }
    return put_fixed_general(out, value, decimals);
}
