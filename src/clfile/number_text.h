// Fixed-point number text of the cutter-location file.
//
// A value is written as: a minus sign whenever its sign bit is set (negative
// zero and negatives that round to zero included), the integer digits in full
// (no exponent, no grouping, "0" below 1), a point and exactly `decimals`
// decimals. The magnitude is rounded twice, both times half away from zero:
// first the exact binary value to 17 significant decimal digits, then that
// digit string to `decimals` decimals. So 0.125 gives 0.13 with two decimals
// and 0.25 gives 0.3 with one, where printf would write 0.12 and 0.2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "base/double_lanes.h"

// Room for the longest text: sign, 309 integer digits, point, decimals.
constexpr std::size_t number_text_capacity = 340;
constexpr int number_text_max_decimals = 17;
static_assert(1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + number_text_max_decimals <=
                  static_cast<int>(number_text_capacity),
              "the longest text fits its room");

// How far from `out` put_fixed_in_room may change bytes, past the end of a
// short text. It stays within the room of one number.
constexpr std::size_t number_text_in_room_reach = 16;
static_assert(number_text_in_room_reach <= number_text_capacity, "the bytes a short text changes lie in its room");

// Fast path used by the writers. Writes the text of `value` with `decimals`
// (0 to number_text_max_decimals) decimals at `out`, which must have
// number_text_capacity bytes of room, and returns the end of the text (no
// terminator is written). Infinities and NaN, which the converter never
// produces, are written as "inf", "-inf" and "nan".
inline char* put_fixed(char* out, double value, int decimals);

// put_fixed for writers whose room goes on after the text: it may also change
// bytes past the returned end, up to number_text_in_room_reach from `out`.
inline char* put_fixed_in_room(char* out, double value, int decimals);

// A value rounded to hundredths ahead of writing: its magnitude in
// hundredths, below 10^8, and whether a minus sign goes before it.
struct Hundredths {
    std::uint64_t magnitude;
    bool negative;
};

// For a value known only to within `uncertainty` of `value`: true when
// every double in [value - uncertainty, value + uncertainty] has one and the
// same text with two decimals, of one sign, between 0.01 and 999999.99, and
// then `rounded` holds it. False, with `rounded` unchanged, whenever the
// interval reaches a tie of the rounding or leaves that range (NaN included).
inline bool clear_hundredths(double value, double uncertainty, Hundredths& rounded);

// The rule of clear_hundredths on a magnitude, written once for one value
// (V double, its answer a truth value, W std::int64_t) and for the two
// lanes of a register (V DoubleLanes, its answer a LaneMask, W __m128i):
// whether the magnitude clears, and its whole hundredths in `whole` where it
// does. Its constants, `clear_rule` or `clear_rule_lanes`:
template <typename V> struct ClearRule {
    V hundred;
    V half;
    V one;
    V slack;
    V limit;
};
template <typename V, typename W>
inline auto magnitude_clears_hundredths(V magnitude, V uncertainty, const ClearRule<V>& c, W& whole);
#ifdef NC2CL_SSE2
extern const ClearRule<DoubleLanes> clear_rule_lanes;
constexpr ClearRule<DoubleLanes> in_both_lanes(const ClearRule<double>& c)
{
    return {both_lanes_constant(c.hundred), both_lanes_constant(c.half), both_lanes_constant(c.one),
            both_lanes_constant(c.slack), both_lanes_constant(c.limit)};
}
#endif

// The text of `rounded`, as put_fixed_in_room writes its value with two
// decimals, with the same reach past the returned end.
inline char* put_hundredths_in_room(char* out, Hundredths rounded);

// Two values rounded to hundredths in one word, as a point's X and Y travel
// from their arithmetic to their text: the first magnitude in the low 32
// bits, the second in the high ones, and their minus signs in bits 0 and 1
// of `negative`.
struct HundredthsPair {
    std::uint64_t magnitudes;
    unsigned negative;
};

inline HundredthsPair hundredths_pair(Hundredths first, Hundredths second)
{
    return {first.magnitude | (second.magnitude << 32), (first.negative ? 1u : 0u) | (second.negative ? 2u : 0u)};
}

// The texts of the two values of `pair` with `separator` between them, as
// put_hundredths_in_room writes each, with the same reach past the end.
inline char* put_hundredths_pair_in_room(char* out, HundredthsPair pair, char separator);

// Slow reference path of the same rule, from the full decimal expansion of the
// double. Kept to check put_fixed against.
std::string fixed_text_reference(double value, int decimals);

#include "clfile/number_text_inline.h"
