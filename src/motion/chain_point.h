// The statement of one point of an arc's chain. Its coordinates are worked
// out with the quick sine and cosine where that provably writes the same
// digits as the library's sine and cosine would, and with the library's
// otherwise.
#pragma once

#include <cmath>

#include "base/double_lanes.h"
#include "clfile/statements.h"
#include "motion/arc_geometry.h"
#include "motion/quick_sine_cosine.h"

// How far a chain coordinate from the quick sine and cosine may lie from
// the library's, in millimetres. The quick values and the library's (which
// is taken to err by less than the quick ones, some thousand times its
// stated bound) lie within 2^-43 of each other, so the products with the
// radius within r 2^-43, and the product, the sum with the centre and the
// shift round each to at most half an ulp of at most r + |c| + 0.005 in
// either computation: (3 r + 2 |c| + 0.01) 2^-52 more, covered by
// (r + |c| + 1) 2^-50.
inline double quick_chain_uncertainty(const ArcGeometry& arc)
{
    static_assert(2 * quick_sine_cosine_error <= 0x1p-43);
    const double centre = std::fmax(std::fabs(arc.centre_x), std::fabs(arc.centre_y));
    return arc.radius * 0x1p-43 + (arc.radius + centre + 1) * 0x1p-50;
}

// Below this magnitude before the shift, a coordinate goes to the library:
// the shift turns back near 0.005 and the sign may change.
inline constexpr double chain_shift_turn = 0.02;

// The constants of quick_chain_clears, for one value and in both lanes.
template <typename V> struct ChainRule {
    V sign_bit;   // -0.0
    V shift_step; // 0.005
    V turn;       // chain_shift_turn
    ClearRule<V> clear;
};
inline constexpr ChainRule<double> chain_rule = {-0.0, 0.005, chain_shift_turn, clear_rule};
#ifdef NC2CL_SSE2
extern const ChainRule<DoubleLanes> chain_rule_lanes;
#endif

// Whether a quick chain coordinate `unshifted`, before its shift toward
// zero, rounds clear, and its whole hundredths in `whole` where it does; for
// one value and for a point's X and Y in the lanes of a register alike, as
// magnitude_clears_hundredths. At or beyond chain_shift_turn from 0 the
// shift is one subtraction of 0.005 from the magnitude, the sign kept, as
// chain_shift does it.
template <typename V, typename W>
inline auto quick_chain_clears(V unshifted, V uncertainty, const ChainRule<V>& c, W& whole)
{
    const V magnitude = magnitude_of(unshifted, c.sign_bit);
    return (magnitude >= c.turn) & magnitude_clears_hundredths(magnitude - c.shift_step, uncertainty, c.clear, whole);
}

// The rounded text of one quick chain coordinate.
inline bool quick_chain_coordinate(double unshifted, double uncertainty, Hundredths& rounded)
{
    std::int64_t whole = 0;
    if (!quick_chain_clears(unshifted, uncertainty, chain_rule, whole)) return false;
    rounded = {static_cast<std::uint64_t>(whole), std::signbit(unshifted)};
    return true;
}

// The quick coordinates of the chain point at the angle t, when they
// provably round as the library's would: false sends the point to the
// library. One coordinate after the other, on any target.
inline bool quick_chain_point_portable(const ArcGeometry& arc, double uncertainty, double t, HundredthsPair& xy)
{
    double sine = 0;
    double cosine = 0;
    if (!quick_sine_cosine(t, sine, cosine)) return false;
    Hundredths x{};
    Hundredths y{};
    const bool x_clear = quick_chain_coordinate(arc.radius * cosine + arc.centre_x, uncertainty, x);
    const bool y_clear = quick_chain_coordinate(arc.radius * sine + arc.centre_y, uncertainty, y);
    xy = hundredths_pair(x, y);
    return x_clear && y_clear;
}

#ifdef NC2CL_SSE2
// The same, both coordinates in the lanes, X low and Y high.
inline bool quick_chain_point_lanes(const ArcGeometry& arc, double uncertainty, double t, HundredthsPair& xy)
{
    __m128d cosine_sine;
    if (!quick_cosine_sine_lanes(t, cosine_sine)) return false;
    const DoubleLanes unshifted =
        both_lanes(arc.radius) * DoubleLanes{cosine_sine} + DoubleLanes{_mm_setr_pd(arc.centre_x, arc.centre_y)};
    __m128i whole;
    if (!all_lanes(quick_chain_clears(unshifted, both_lanes(uncertainty), chain_rule_lanes, whole))) return false;
    // The two whole numbers of hundredths are the low word of `whole`.
    xy = {static_cast<std::uint64_t>(_mm_cvtsi128_si64(whole)), static_cast<unsigned>(_mm_movemask_pd(unshifted.v))};
    return true;
}
#endif

// The quick coordinates by the fastest way the target has.
inline bool quick_chain_point(const ArcGeometry& arc, double uncertainty, double t, HundredthsPair& xy)
{
#ifdef NC2CL_SSE2
    return quick_chain_point_lanes(arc, uncertainty, t, xy);
#else
    return quick_chain_point_portable(arc, uncertainty, t, xy);
#endif
}

// The chain point's statement from the library's sine and cosine.
void write_library_chain_point(ClOutput& out, const ArcGeometry& arc, double t, double z);

// Chain points worked out together before any is written, so that the
// arithmetic of one overlaps the writing of others.
inline constexpr int chain_batch = point_statement_run;

// The statements of the chain points at `count` (at most chain_batch)
// angles of `arc`, at the height z; `uncertainty` is
// quick_chain_uncertainty(arc). Every byte is the one the library's sine
// and cosine give: the quick coordinates are written only when each lies
// clear of a rounding tie by more than it may be off. Returns how many
// points went to the library.
inline int write_chain_points(ClOutput& out, const ArcGeometry& arc, double uncertainty, const double* angles,
                              int count, double z)
{
    HundredthsPair points[chain_batch];
    bool quick[chain_batch];
    for (int i = 0; i < count; ++i) {
        HundredthsPair point{};
        quick[i] = quick_chain_point(arc, uncertainty, angles[i], point);
        points[i] = point;
    }
    int library = 0;
    // Runs of quick points in one go, each other point by the library, in
    // the chain's order.
    for (int i = 0; i < count;) {
        int end = i;
        while (end < count && quick[end]) ++end;
        write_point_statements(out, points + i, end - i, z);
        if (end < count) {
            write_library_chain_point(out, arc, angles[end], z);
            ++library;
            ++end;
        }
        i = end;
    }
    return library;
}
