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
// library.
inline bool quick_chain_point(const ArcGeometry& arc, double uncertainty, double t, Hundredths& x, Hundredths& y)
{
    double sine = 0;
    double cosine = 0;
    if (!quick_sine_cosine(t, sine, cosine)) return false;
    const bool x_clear = quick_chain_coordinate(arc.radius * cosine + arc.centre_x, uncertainty, x);
    const bool y_clear = quick_chain_coordinate(arc.radius * sine + arc.centre_y, uncertainty, y);
    return x_clear && y_clear;
}

// The chain point's statement from the library's sine and cosine.
void write_library_chain_point(ClOutput& out, const ArcGeometry& arc, double t, double z);

// Chain points worked out together before any is written, so that the
// arithmetic of one overlaps the writing of others.
inline constexpr int chain_batch = 16;

// The statements of the chain points at `count` (at most chain_batch)
// angles of `arc`, at the height z; `uncertainty` is
// quick_chain_uncertainty(arc). Every byte is the one the library's sine
// and cosine give: the quick coordinates are written only when each lies
// clear of a rounding tie by more than it may be off. Returns how many
// points went to the library.
inline int write_chain_points(ClOutput& out, const ArcGeometry& arc, double uncertainty, const double* angles,
                              int count, double z)
{
    Hundredths x[chain_batch];
    Hundredths y[chain_batch];
    bool quick[chain_batch];
    for (int i = 0; i < count; ++i) quick[i] = quick_chain_point(arc, uncertainty, angles[i], x[i], y[i]);
    int library = 0;
    for (int i = 0; i < count; ++i) {
        if (quick[i]) {
            write_point_statement(out, x[i], y[i], z);
        } else {
            write_library_chain_point(out, arc, angles[i], z);
            ++library;
        }
    }
    return library;
}
