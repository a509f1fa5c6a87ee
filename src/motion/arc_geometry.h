// Where an arc block's circle and angles lie, as the converter infers them
// from the direction of the move and the signs of its increments. Nothing is
// written here, so that a checking tool can ask the same questions.
#pragma once

#include <cmath>

#include "record/conversion_state.h"

// The formula sets: the quadrant, seen from the centre, that the start point
// is placed in (1 right and above, 2 left and above, 3 left and below,
// 4 right and below), for each direction.
enum class ArcSet { none, ccw1, ccw2, ccw3, ccw4, cw1, cw2, cw3, cw4 };

struct ArcGeometry {
    bool full_circle; // both increments exactly 0: the block is refused
    bool clockwise;
    ArcSet set;
    double a, b; // |I| and |J| in millimetres
    double radius;
    double centre_x, centre_y;
    double end_dx, end_dy; // the end point seen from the centre
    double start_angle, end_angle;
    double step;        // signed step angle of the chain: negative clockwise
    double remaining;   // angle from the start to the end in the direction of the move
    bool chain_bounded; // the step is no positive finite number, or the chain would be too long: no chain
};

// Chord deviation allowed between neighbouring chain points, in millimetres.
constexpr double arc_tolerance = 0.02;
// Longest chain written for one arc.
constexpr double arc_chain_limit = 1e6;

ArcGeometry arc_geometry(const ConversionState& state);

// A chain coordinate moved toward zero for writing, in place: a positive
// value below 0.005 goes down and comes back up.
inline double chain_shift(double v)
{
    if (v > 0) v = v - 0.005;
    if (v < 0) v = v + 0.005;
    return v;
}

// Chain point at the angle t, shifted toward zero for writing.
inline void arc_chain_point(const ArcGeometry& arc, double t, double& x, double& y)
{
    x = chain_shift(arc.radius * std::cos(t) + arc.centre_x);
    y = chain_shift(arc.radius * std::sin(t) + arc.centre_y);
}
