// The statement of one point of an arc's chain. Its coordinates are worked
// out with the quick sine and cosine where that provably writes the same
// digits as the library's sine and cosine would, and with the library's
// otherwise.
#pragma once

#include <cmath>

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

// The rounded text of a quick chain coordinate `unshifted`, before its shift
// toward zero. At or beyond chain_shift_turn from 0 the shift is one
// subtraction of 0.005 from the magnitude, the sign kept, as chain_shift
// does it.
inline bool quick_chain_coordinate(double unshifted, double uncertainty, Hundredths& rounded)
{
    const double magnitude = std::fabs(unshifted);
    if (!(magnitude >= chain_shift_turn)) return false;
    return clear_hundredths(std::copysign(magnitude - 0.005, unshifted), uncertainty, rounded);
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

#ifdef NC2CL_QUICK_SINE_COSINE_SSE2
namespace chain_point_detail {

// The constants of quick_chain_coordinate and clear_hundredths in both
// lanes, defined out of line: seen here, the compiler would build each from
// one half at every use instead of reading it whole.
struct ChainLaneConstants {
    LanePair sign_bits;
    LanePair shift_step;
    LanePair hundred;
    LanePair half;
    LanePair one;
    LanePair slack;
    LanePair turn;
    LanePair limit;
};
extern const ChainLaneConstants chain_lane_constants;

} // namespace chain_point_detail

// The same, both coordinates in the lanes, X low and Y high, by the same
// operations as quick_chain_coordinate and clear_hundredths take for each:
// the same decisions and the same hundredths.
inline bool quick_chain_point_lanes(const ArcGeometry& arc, double uncertainty, double t, HundredthsPair& xy)
{
    const chain_point_detail::ChainLaneConstants& c = chain_point_detail::chain_lane_constants;
    __m128d cosine_sine;
    if (!quick_cosine_sine_lanes(t, cosine_sine)) return false;
    const __m128d unshifted =
        _mm_add_pd(_mm_mul_pd(_mm_set1_pd(arc.radius), cosine_sine), _mm_setr_pd(arc.centre_x, arc.centre_y));
    const __m128d magnitude = _mm_andnot_pd(lanes_of(c.sign_bits), unshifted);
    const __m128d hundredths = _mm_mul_pd(_mm_sub_pd(magnitude, lanes_of(c.shift_step)), lanes_of(c.hundred));
    const __m128d shifted = _mm_add_pd(hundredths, lanes_of(c.half));
    const __m128i whole = _mm_cvttpd_epi32(shifted);
    const __m128d fraction = _mm_sub_pd(shifted, _mm_cvtepi32_pd(whole));
    const __m128d margin = _mm_add_pd(_mm_set1_pd(uncertainty * 100),
                                      _mm_mul_pd(_mm_add_pd(hundredths, lanes_of(c.one)), lanes_of(c.slack)));
    const __m128d clear = _mm_and_pd(
        _mm_and_pd(_mm_cmpge_pd(magnitude, lanes_of(c.turn)),
                   _mm_and_pd(_mm_cmpge_pd(shifted, lanes_of(c.one)), _mm_cmplt_pd(shifted, lanes_of(c.limit)))),
        _mm_and_pd(_mm_cmpgt_pd(fraction, margin), _mm_cmplt_pd(fraction, _mm_sub_pd(lanes_of(c.one), margin))));
    if (_mm_movemask_pd(clear) != 3) return false;
    // The two whole numbers of hundredths are the low word of `whole`.
    xy = {static_cast<std::uint64_t>(_mm_cvtsi128_si64(whole)), static_cast<unsigned>(_mm_movemask_pd(unshifted))};
    return true;
}
#endif

// The quick coordinates by the fastest way the target has.
inline bool quick_chain_point(const ArcGeometry& arc, double uncertainty, double t, HundredthsPair& xy)
{
#ifdef NC2CL_QUICK_SINE_COSINE_SSE2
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
