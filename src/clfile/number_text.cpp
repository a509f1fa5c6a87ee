#include "clfile/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/checks.h"

#ifdef NC2CL_SSE2
constinit const ClearRule<DoubleLanes> clear_rule_lanes = in_both_lanes(clear_rule);
#endif

namespace {

// Tables, digit counting and the 128-bit integer shared with the inline
// common case.
using number_text_detail::digit_count;
using number_text_detail::divides_by_multiplying;
using number_text_detail::powers_of_ten;
using number_text_detail::put_digits_right;
using number_text_detail::u128;

// The parts of a double: value = (-1)^negative * mantissa * 2^exponent.
struct DoubleParts {
    bool negative;
    bool infinite;
    bool nan;
    std::uint64_t mantissa;
    int exponent;
};

DoubleParts split(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    DoubleParts p{};
    p.negative = (bits >> 63) != 0;
    if (biased == 0x7ff) {
        p.infinite = fraction == 0;
        p.nan = fraction != 0;
        return p;
    }
    if (biased == 0) { // zero or subnormal
        p.mantissa = fraction;
        p.exponent = -1074;
    } else {
        p.mantissa = fraction | (std::uint64_t{1} << 52);
        p.exponent = biased - 1075;
    }
    return p;
}

char* put_literal(char* out, const char* text)
{
    const std::size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    return out + n;
}

// ---------------------------------------------------------------------------
// Reference path: every decimal digit of the double, then two roundings on the
// digit string.

// Unsigned integer in base 10^9 (each 32-bit limb holds nine decimal digits),
// least significant first, so its decimal digits are read off the limbs. 87
// limbs hold the largest value needed, 2^53 * 5^1074 (767 digits).
struct DecimalNat {
    std::array<std::uint32_t, 87> limb; // only the first `size` are set
    int size = 0;
};

constexpr std::uint32_t limb_base = 1000000000;

constexpr std::array<std::uint32_t, 14> pow5_u32 = [] {
    std::array<std::uint32_t, 14> t{};
    std::uint32_t p = 1;
    for (auto& v : t) {
        v = p;
        p *= 5;
    }
    return t;
}();
// 5^13 = 1220703125 is the largest power of 5 below 2^32.
static_assert(pow5_u32[13] == 1220703125 && std::uint64_t{pow5_u32[13]} * 5 > 0xffffffffull);

void append_limbs(DecimalNat& n, std::uint64_t v)
{
    for (; v != 0; v /= limb_base) {
        NC2CL_ASSERT(n.size < static_cast<int>(n.limb.size()));
        n.limb[n.size++] = static_cast<std::uint32_t>(v % limb_base);
    }
}

// n *= factor; limb * factor + carry <= (10^9 - 1)(2^32 - 1) + 2^32 - 1 =
// 10^9 (2^32 - 1) fits 64 bits.
static_assert(u128{limb_base} * 0xffffffffull < (u128{1} << 64));
void mul_small(DecimalNat& n, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (int i = 0; i < n.size; ++i) {
        const std::uint64_t t = std::uint64_t{n.limb[i]} * factor + carry;
        n.limb[i] = static_cast<std::uint32_t>(t % limb_base);
        carry = t / limb_base;
    }
    append_limbs(n, carry);
}

std::string decimal_digits(const DecimalNat& n)
{
    if (n.size == 0) return "0";
    std::string digits = std::to_string(n.limb[n.size - 1]);
    for (int i = n.size - 2; i >= 0; --i) {
        char nine[9];
        std::uint32_t chunk = n.limb[i];
        for (int d = 8; d >= 0; --d, chunk /= 10) nine[d] = static_cast<char>('0' + chunk % 10);
        digits.append(nine, 9);
    }
    return digits;
}

// Adds one unit at digits[last] and carries leftwards; a carry out of the first
// digit prepends a '1'.
void increment_at(std::string& digits, std::size_t last)
{
    for (std::size_t i = last + 1; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// ---------------------------------------------------------------------------
// Fast path: both roundings in integer arithmetic on mantissa * 2^exponent.

// Division by 10^p as a multiplication: for x < 2^58 and d = 10^p,
// x / d = floor(x * magic / 2^shift) with magic = ceil(2^shift / d) whenever
// magic * d - 2^shift <= 2^(shift - 58), which shift = 58 + ceil(log2 d)
// guarantees (at least 64, so the quotient is in the high word), as
// magic * d - 2^shift < d. A hardware division here would cost as much as
// the rest of put_fixed.
constexpr int dividend_bits = 58;

struct Reciprocal {
    std::uint64_t magic;
    int shift; // beyond 64
};

constexpr std::array<Reciprocal, 18> pow10_reciprocals = [] {
    std::array<Reciprocal, 18> t{};
    for (std::size_t p = 1; p < t.size(); ++p) {
        const std::uint64_t d = powers_of_ten[p];
        int log2_ceil = 0;
        while ((u128{1} << log2_ceil) < d) ++log2_ceil;
        const int shift = std::max(64, dividend_bits + log2_ceil);
        const u128 magic = ((u128{1} << shift) + d - 1) / d;
        t[p] = {static_cast<std::uint64_t>(magic), shift - 64};
    }
    return t;
}();

// Every magic is the ceiling it claims (none lost bits to its 64) and divides
// exactly for every x < 2^58.
constexpr bool pow10_reciprocals_hold()
{
    for (std::size_t p = 1; p < pow10_reciprocals.size(); ++p) {
        const Reciprocal r = pow10_reciprocals[p];
        const std::uint64_t x_max = (std::uint64_t{1} << dividend_bits) - 1;
        if (!divides_by_multiplying(r.magic, 64 + r.shift, powers_of_ten[p], x_max)) return false;
    }
    return true;
}
static_assert(pow10_reciprocals_hold(), "the reciprocals of 10^p divide exactly below 2^58");

// x / 10^p for x < 2^58 and 0 <= p <= 17.
std::uint64_t div_pow10(std::uint64_t x, int p)
{
    NC2CL_ASSERT(x < (std::uint64_t{1} << dividend_bits) && p >= 0 && p < static_cast<int>(pow10_reciprocals.size()));
    if (p == 0) return x;
    const Reciprocal r = pow10_reciprocals[static_cast<std::size_t>(p)];
    return static_cast<std::uint64_t>((u128{x} * r.magic) >> 64) >> r.shift;
}

// k - 1 = floor(b log10(2)) for b = floor(log2 m) of a double, -1074 <= b <= 1023.
// 78913 = floor(2^18 log10(2)) = floor(78913.207)
constexpr int integer_digits_multiplier = 78913;
constexpr int integer_digits_shift = 18;
// The range over which floor(b 78913 / 2^18) = floor(b log10(2)), checked
// below; the first miss is at |b| = 1651.
constexpr int integer_digits_exponent_limit = 1650;
static_assert(integer_digits_exponent_limit >= 1074);

__extension__ typedef __int128 i128;

// Whether floor(b 78913 / 2^18) is floor(b log10(2)). log10(2) 2^64 lies
// between the integers log10_2_low and log10_2_low + 1, and b log10(2) is no
// integer for b != 0, so where b log10_2_low / 2^64 and
// b (log10_2_low + 1) / 2^64 have the same floor, that is its floor.
constexpr bool integer_digits_estimate_exact(int b)
{
    // 0x4d104d427de7fbcc = floor(2^64 log10(2)), log10(2) = 0.30102999566398119521...
    constexpr i128 log10_2_low = 0x4d104d427de7fbccull;
    const i128 low = (b * log10_2_low) >> 64;
    const i128 high = (b * (log10_2_low + 1)) >> 64;
    return low == high && low == ((b * integer_digits_multiplier) >> integer_digits_shift);
}

constexpr bool integer_digits_estimate_holds()
{
    for (int b = -integer_digits_exponent_limit; b <= integer_digits_exponent_limit; ++b) {
        if (!integer_digits_estimate_exact(b)) return false;
    }
    return true;
}
static_assert(integer_digits_estimate_holds(), "78913 / 2^18 gives floor(b log10(2)) for every exponent of a double");
static_assert(!integer_digits_estimate_exact(integer_digits_exponent_limit + 1));

char* put_zero_text(char* out, int decimals)
{
    *out++ = '0';
    if (decimals > 0) {
        *out++ = '.';
        std::memset(out, '0', static_cast<std::size_t>(decimals));
        out += decimals;
    }
    return out;
}

// mantissa * 10^q for 0 <= q <= 22, exact: mantissa < 2^53, so the product is
// below 2^127.
u128 times_pow10(std::uint64_t mantissa, int q)
{
    NC2CL_ASSERT(mantissa < (std::uint64_t{1} << 53) && q >= 0 && q <= 22);
    if (q <= 19) return u128{mantissa} * powers_of_ten[q];
    return u128{mantissa * powers_of_ten[q - 19]} * powers_of_ten[19];
}

} // namespace

std::string fixed_text_reference(double value, int decimals)
{
    const DoubleParts p = split(value);
    if (p.nan) return "nan";
    if (p.infinite) return p.negative ? "-inf" : "inf";

    // m = mantissa * 2^exponent = n / 10^frac_len, with n an integer:
    // for exponent < 0, mantissa * 2^e = mantissa * 5^-e / 10^-e.
    DecimalNat n;
    append_limbs(n, p.mantissa);
    int frac_len = 0;
    // In factors of 2^31 and 5^13, the largest powers of 2 and 5 below 2^32.
    if (p.exponent >= 0) {
        for (int e = p.exponent; e > 0; e -= 31) mul_small(n, std::uint32_t{1} << std::min(e, 31));
    } else {
        frac_len = -p.exponent;
        for (int e = frac_len; e > 0; e -= 13) mul_small(n, pow5_u32[std::min(e, 13)]);
    }
    std::string digits = decimal_digits(n);
    if (static_cast<int>(digits.size()) <= frac_len)
        digits.insert(0, static_cast<std::size_t>(frac_len + 1) - digits.size(), '0');
    std::size_t int_len = digits.size() - static_cast<std::size_t>(frac_len);

    // First rounding: keep 17 significant digits, zero the rest, half up.
    const std::size_t first = digits.find_first_not_of('0');
    if (first != std::string::npos && first + 17 < digits.size()) {
        const std::size_t cut = first + 17;
        const bool up = digits[cut] >= '5';
        std::fill(digits.begin() + static_cast<std::ptrdiff_t>(cut), digits.end(), '0');
        if (up) {
            const std::size_t before = digits.size();
            increment_at(digits, cut - 1);
            int_len += digits.size() - before;
        }
    }

    // Second rounding: of that digit string to `decimals` decimals, half up.
    const std::size_t cut = int_len + static_cast<std::size_t>(decimals);
    if (cut < digits.size()) {
        const bool up = digits[cut] >= '5';
        digits.resize(cut);
        if (up) {
            const std::size_t before = digits.size();
            increment_at(digits, cut - 1);
            int_len += digits.size() - before;
        }
    } else {
        digits.append(cut - digits.size(), '0');
    }

    std::string text = p.negative ? "-" : "";
    text.append(digits, 0, int_len);
    if (decimals > 0) {
        text.push_back('.');
        text.append(digits, int_len, std::string::npos);
    }
    return text;
}

char* number_text_detail::put_fixed_general(char* out, double value, int decimals)
{
    const DoubleParts p = split(value);
    if (p.nan) return put_literal(out, "nan");
    if (p.negative) *out++ = '-';
    if (p.infinite) return put_literal(out, "inf");
    if (p.mantissa == 0) return put_zero_text(out, decimals);

    // 2^b <= m < 2^(b+1), so m has k or k + 1 integer digits (k <= 0 below 1),
    // with k = floor(b log10(2)) + 1.
    const int b = p.exponent + 63 - std::countl_zero(p.mantissa);
    NC2CL_ASSERT(b >= -integer_digits_exponent_limit && b <= integer_digits_exponent_limit);
    const int k = ((b * integer_digits_multiplier) >> integer_digits_shift) + 1;

    // m < 10^(k+1) <= 10^-(decimals+1): even after the 17-digit rounding it
    // stays at or below a tenth of the last decimal, so every digit is 0.
    if (k + 1 <= -decimals - 1) return put_zero_text(out, decimals);

    // From 2^52 up, and below 10^-5 (q > 22 below), the 128-bit arithmetic
    // would overflow: the reference writes those, which the converter never
    // produces as coordinates or feeds.
    if (p.exponent >= 0 || k < -5) {
        const std::string text = fixed_text_reference(value, decimals);
        const std::size_t skip = p.negative ? 1 : 0;
        std::memcpy(out, text.data() + skip, text.size() - skip);
        return out + (text.size() - skip);
    }

    // First rounding: s17 = round(m * 10^q), q = 17 - (number of integer
    // digits), 10^16 <= s17 <= 10^17. shift <= 73 and the product is below
    // 2^126.2, so adding the half cannot overflow.
    const int shift = -p.exponent;
    NC2CL_ASSERT(shift >= 1 && shift <= 73);
    const u128 half = u128{1} << (shift - 1);
    int q = 17 - k;
    u128 scaled = times_pow10(p.mantissa, q);
    if ((scaled >> shift) >= powers_of_ten[17]) { // m has k + 1 integer digits
        --q;
        scaled = times_pow10(p.mantissa, q);
    }
    const auto s17 = static_cast<std::uint64_t>((scaled + half) >> shift);
    NC2CL_ASSERT(s17 >= powers_of_ten[16] && s17 <= powers_of_ten[17]);

    // Second rounding: value = s17 / 10^q, to `decimals` decimals.
    std::uint64_t int_part = 0;
    std::uint64_t frac_part = 0;
    if (q > decimals) {
        const int drop = q - decimals;
        std::uint64_t kept = 0; // s17 <= 10^17 < half of 10^18
        if (drop <= 17) kept = div_pow10(s17 + 5 * powers_of_ten[drop - 1], drop);
        int_part = div_pow10(kept, decimals);
        frac_part = kept - int_part * powers_of_ten[decimals];
    } else {
        int_part = div_pow10(s17, q);
        frac_part = (s17 - int_part * powers_of_ten[q]) * powers_of_ten[decimals - q];
    }

    const int int_len = digit_count(int_part);
    out += int_len;
    put_digits_right(out, int_part, int_len);
    if (decimals > 0) {
        *out++ = '.';
        out += decimals;
        put_digits_right(out, frac_part, decimals);
    }
    return out;
}
