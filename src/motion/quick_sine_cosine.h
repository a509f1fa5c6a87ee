// Sine and cosine of the angles of an arc's chain by short polynomials, a
// fraction of the library's cost. Their values are not the library's: they
// serve only where an error of quick_sine_cosine_error cannot change what
// is decided from them, and the library decides everything else.
#pragma once

#include <bit>
#include <cstdint>

#include "base/simd.h"

// Every accepted angle's quick sine and cosine lie within this of the true
// ones (the bound is worked out below).
inline constexpr double quick_sine_cosine_error = 0x1p-44;
// The angles accepted; a chain's angles lie between 0 and 2 pi.
inline constexpr double quick_angle_lowest = -0.7;
inline constexpr double quick_angle_highest = 8.0;

namespace quick_sine_cosine_detail {

// t = q pi/2 + r, with pi/2 in two parts (Cody and Waite): the first has 31
// significant bits, so q half_pi_high is exact for q <= 5, and the two
// parts fall short of pi/2 by 3.6e-27.
inline constexpr double two_over_pi = 0x1.45f306dc9c883p-1;
inline constexpr double half_pi_high = 0x1.921fb544p+0;
inline constexpr double half_pi_low = 0x1.0b4611a626331p-34;

// Taylor coefficients 1/n!, each rounded once.
inline constexpr double s3 = -1.0 / 6;
inline constexpr double s5 = 1.0 / 120;
inline constexpr double s7 = -1.0 / 5040;
inline constexpr double s9 = 1.0 / 362880;
inline constexpr double s11 = -1.0 / 39916800;
inline constexpr double s13 = 1.0 / 6227020800;
inline constexpr double s15 = -1.0 / 1307674368000;
inline constexpr double c2 = -1.0 / 2;
inline constexpr double c4 = 1.0 / 24;
inline constexpr double c6 = -1.0 / 720;
inline constexpr double c8 = 1.0 / 40320;
inline constexpr double c10 = -1.0 / 3628800;
inline constexpr double c12 = 1.0 / 479001600;
inline constexpr double c14 = -1.0 / 87178291200;

} // namespace quick_sine_cosine_detail

// The error bound, for t in [-0.7, 8]:
// - Reduction. q, the integer nearest t 2/pi, at most 5, puts |r| below
//   pi/4 + 10^-15 (0.7 for t < 0, where q = 0). For q >= 1, t and
//   q half_pi_high are both multiples of ulp(t) >= 2^-53 and differ by less
//   than 1, so their difference is exact; the low part's product and the
//   last subtraction add at most 2^-54 + 10^-25, the parts' shortfall
//   5 x 3.6e-27: the computed r lies within 6e-17 of t - q pi/2.
// - Truncation at |r| <= 0.8: the first terms left out bound the rest of
//   these alternating series, r^17/17! <= 6.4e-17 and r^16/16! <= 1.4e-15.
// - Evaluation: the tails r z P(z) <= 0.09 and z Q(z) <= 0.33 carry at most
//   ten roundings of 2^-53 relative (coefficients and the powers of z
//   included; every later term is below a tenth of the first), the final
//   additions half an ulp below 1: at most 1.6e-16 and 5e-16.
// In all, below 2.1e-15 for either value: the stated bound, 2^-44, leaves
// more than twenty times that.

namespace quick_sine_cosine_detail {

// Adding 1.5 2^52 rounds a magnitude below 2^51 to an integer, which the
// low bits of the sum then hold; subtracting it again is exact.
inline constexpr double rounding_shifter = 0x1.8p52;

struct Reduced {
    int quarter_turns; // q
    double r;          // t - q pi/2
};

inline Reduced reduce(double t)
{
    const double shifted = t * two_over_pi + rounding_shifter;
    const double q = shifted - rounding_shifter;
    const int quarter_turns = static_cast<int>(std::bit_cast<std::uint64_t>(shifted) & 7);
    return {quarter_turns, (t - q * half_pi_high) - q * half_pi_low};
}

} // namespace quick_sine_cosine_detail

inline bool quick_sine_cosine(double t, double& sine, double& cosine)
{
    using namespace quick_sine_cosine_detail;
    if (!(t >= quick_angle_lowest && t <= quick_angle_highest)) return false;
    const auto [q, r] = reduce(t);
    // The polynomials in z = r^2 by pairs of terms (Estrin), for a short
    // chain of dependent operations.
    const double z = r * r;
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double sine_tail = ((s3 + z * s5) + z2 * (s7 + z * s9)) + z4 * ((s11 + z * s13) + z2 * s15);
    const double cosine_tail = ((c2 + z * c4) + z2 * (c6 + z * c8)) + z4 * ((c10 + z * c12) + z2 * c14);
    const double s = r + r * z * sine_tail;
    const double c = 1 + z * cosine_tail;
    // sin(q pi/2 + r) and cos(q pi/2 + r) by the quarter turn.
    const bool swap = (q & 1) != 0;
    const double sine_of_r_turned = swap ? c : s;
    const double cosine_of_r_turned = swap ? s : c;
    sine = (q & 2) != 0 ? -sine_of_r_turned : sine_of_r_turned;
    cosine = ((q + 1) & 2) != 0 ? -cosine_of_r_turned : cosine_of_r_turned;
    return true;
}

// Both values at once in the two lanes of an SSE2 register, where the
// vector code is built.
#ifdef NC2CL_SSE2
// Two values of a register's lanes, low first, as a constant in memory that
// the arithmetic reads directly.
struct alignas(16) LanePair {
    double low;
    double high;
};
inline __m128d lanes_of(const LanePair& pair) { return _mm_load_pd(&pair.low); }

namespace quick_sine_cosine_detail {

// The cosine's and the sine's coefficients side by side.
inline constexpr LanePair terms[7] = {{c2, s3}, {c4, s5}, {c6, s7}, {c8, s9}, {c10, s11}, {c12, s13}, {c14, s15}};
// The signs of the quarter turn, by q mod 4.
inline constexpr LanePair turn_signs[4] = {{0.0, 0.0}, {-0.0, 0.0}, {-0.0, -0.0}, {0.0, -0.0}};

} // namespace quick_sine_cosine_detail

// quick_sine_cosine with the cosine in the low lane and the sine in the high
// one, each computed by the same operations in the same order, so to the
// same bits.
inline bool quick_cosine_sine_lanes(double t, __m128d& lanes)
{
    using namespace quick_sine_cosine_detail;
    if (!(t >= quick_angle_lowest && t <= quick_angle_highest)) return false;
    const auto [q, r] = reduce(t);
    const double z = r * r;
    const __m128d r_lanes = _mm_set1_pd(r);
    const __m128d z1 = _mm_mul_pd(r_lanes, r_lanes);
    const __m128d z2 = _mm_mul_pd(z1, z1);
    const __m128d z4 = _mm_mul_pd(z2, z2);
    const auto step = [&](int low, int high) {
        return _mm_add_pd(lanes_of(terms[low]), _mm_mul_pd(z1, lanes_of(terms[high])));
    };
    const __m128d first = _mm_add_pd(step(0, 1), _mm_mul_pd(z2, step(2, 3)));
    const __m128d second = _mm_add_pd(step(4, 5), _mm_mul_pd(z2, lanes_of(terms[6])));
    const __m128d tails = _mm_add_pd(first, _mm_mul_pd(z4, second));
    const __m128d of_r = _mm_add_pd(_mm_setr_pd(1, r), _mm_mul_pd(_mm_setr_pd(z, r * z), tails));
    // The quarter turn: the lanes swapped for odd q, then the signs.
    const __m128d turned = (q & 1) != 0 ? _mm_shuffle_pd(of_r, of_r, 1) : of_r;
    lanes = _mm_xor_pd(turned, lanes_of(turn_signs[q & 3]));
    return true;
}
#endif
