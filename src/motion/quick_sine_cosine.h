// Sine and cosine of the angles of an arc's chain by short polynomials, a
// fraction of the library's cost. Their values are not the library's: they
// serve only where an error of quick_sine_cosine_error cannot change what
// is decided from them, and the library decides everything else.
#pragma once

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
// - Reduction. q = floor(t 2/pi + 1/2) <= 5 puts |r| below pi/4 + 10^-15
//   (0.7 for t < 0, where q = 0). For q >= 1, t and q half_pi_high are
//   both multiples of ulp(t) >= 2^-53 and differ by less than 1, so their
//   difference is exact; the low part's product and the last subtraction
//   add at most 2^-54 + 10^-25, the parts' shortfall 5 x 3.6e-27: the
//   computed r lies within 6e-17 of t - q pi/2.
// - Truncation at |r| <= 0.8: the first terms left out bound the rest of
//   these alternating series, r^17/17! <= 6.4e-17 and r^16/16! <= 1.4e-15.
// - Evaluation: the tails r z P(z) <= 0.09 and z Q(z) <= 0.33 carry at most
//   ten roundings of 2^-53 relative (coefficients and the powers of z
//   included; every later term is below a tenth of the first), the final
//   additions half an ulp below 1: at most 1.6e-16 and 5e-16.
// In all, below 2.1e-15 for either value: the stated bound, 2^-44, leaves
// more than twenty times that.
inline bool quick_sine_cosine(double t, double& sine, double& cosine)
{
    using namespace quick_sine_cosine_detail;
    if (!(t >= quick_angle_lowest && t <= quick_angle_highest)) return false;
    const int q = static_cast<int>(t * two_over_pi + 0.5);
    const double qd = static_cast<double>(q);
    const double r = (t - qd * half_pi_high) - qd * half_pi_low;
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
