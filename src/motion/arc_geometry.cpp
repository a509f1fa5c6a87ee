#include "motion/arc_geometry.h"

#include <cmath>

namespace {

// The value of pi that the arc formulas have always used, and its multiples
// as they were computed; the arctangent and arc cosine themselves are exact.
constexpr double p = 3.14159265;
constexpr double two_p = 6.2831853;
const double half_p = 3.14159265 / 2;
const double three_half_p = 3 * 3.14159265 / 2;

enum class Sign { below, zero, above };

Sign sign_of(double v) { return v < 0 ? Sign::below : (v > 0 ? Sign::above : Sign::zero); }

struct Row {
    double centre_dx_sign, centre_dy_sign; // centre = start + (sign·a, sign·b)
    ArcSet set;
};

// The centre and formula set of a counter-clockwise arc by the signs of its increments.
Row counter_clockwise_row(Sign x, Sign y, double a, double b)
{
    if (x == Sign::below && y == Sign::above) return {-1, -1, ArcSet::ccw1};
    if (x == Sign::zero && y == Sign::above) return {-1, -1, a == 0 ? ArcSet::ccw4 : ArcSet::ccw1};
    if (x == Sign::below && y == Sign::zero) return {-1, -1, a == 0 ? ArcSet::ccw2 : ArcSet::ccw1};
    if (x == Sign::below && y == Sign::below) return {+1, -1, ArcSet::ccw2};
    if (x == Sign::zero && y == Sign::below) return {+1, -1, b == 0 ? ArcSet::ccw3 : ArcSet::ccw2};
    if (x == Sign::above && y == Sign::below) return {+1, +1, ArcSet::ccw3};
    if (x == Sign::above && y == Sign::zero) return {+1, +1, a == 0 ? ArcSet::ccw4 : ArcSet::ccw3};
    return {-1, +1, ArcSet::ccw4}; // above, above
}

Row clockwise_row(Sign x, Sign y, double a, double b)
{
    if (x == Sign::below && y == Sign::above) return {+1, +1, ArcSet::cw3};
    if (x == Sign::zero && y == Sign::above) return {+1, +1, b == 0 ? ArcSet::cw2 : ArcSet::cw3};
    if (x == Sign::below && y == Sign::zero) return {+1, +1, b == 0 ? ArcSet::cw4 : ArcSet::cw3};
    if (x == Sign::below && y == Sign::below) return {-1, +1, ArcSet::cw4};
    if (x == Sign::zero && y == Sign::below) return {-1, +1, a == 0 ? ArcSet::cw1 : ArcSet::cw4};
    if (x == Sign::above && y == Sign::below) return {-1, -1, ArcSet::cw1};
    if (x == Sign::above && y == Sign::zero) return {-1, -1, b == 0 ? ArcSet::cw2 : ArcSet::cw1};
    return {+1, -1, ArcSet::cw2}; // above, above
}

void set_angles(ArcGeometry& arc)
{
    const double alpha = std::fabs(std::atan(arc.b / arc.a));
    const double beta = std::fabs(std::atan(arc.end_dy / arc.end_dx));
    const bool start_on_axis = arc.a == 0;
    const bool end_on_axis = arc.end_dx == 0;
    double& s = arc.start_angle;
    double& e = arc.end_angle;
    switch (arc.set) {
    case ArcSet::ccw1:
        s = alpha;
        e = end_on_axis ? half_p : beta;
        break;
    case ArcSet::ccw2:
        s = start_on_axis ? half_p : p - alpha;
        e = p - beta;
        break;
    case ArcSet::ccw3:
        s = p + alpha;
        e = end_on_axis ? three_half_p : p + beta;
        break;
    case ArcSet::ccw4:
        s = start_on_axis ? three_half_p : two_p - alpha;
        e = two_p - beta;
        break;
    case ArcSet::cw1:
        s = start_on_axis ? half_p : alpha;
        e = beta;
        break;
    case ArcSet::cw2:
        s = p - alpha;
        e = end_on_axis ? half_p : p - beta;
        break;
    case ArcSet::cw3:
        s = start_on_axis ? three_half_p : p + alpha;
        e = p + beta;
        break;
    case ArcSet::cw4:
        s = two_p - alpha;
        e = end_on_axis ? three_half_p : two_p - beta;
        break;
    case ArcSet::none: break;
    }
}

} // namespace

ArcGeometry arc_geometry(const ConversionState& state)
{
    ArcGeometry arc{};
    arc.clockwise = state.motion_mode == motion_clockwise;
    arc.a = std::fabs(state.centre_i);
    arc.b = std::fabs(state.centre_j);
    arc.radius = std::sqrt(arc.a * arc.a + arc.b * arc.b);

    const Sign x = sign_of(state.step_x);
    const Sign y = sign_of(state.step_y);
    if (x == Sign::zero && y == Sign::zero) {
        arc.full_circle = true;
        return arc;
    }
    const Row row = arc.clockwise ? clockwise_row(x, y, arc.a, arc.b) : counter_clockwise_row(x, y, arc.a, arc.b);
    arc.set = row.set;
    arc.centre_x = row.centre_dx_sign < 0 ? state.prev_x - arc.a : state.prev_x + arc.a;
    arc.centre_y = row.centre_dy_sign < 0 ? state.prev_y - arc.b : state.prev_y + arc.b;
    arc.end_dx = state.pos_x - arc.centre_x;
    arc.end_dy = state.pos_y - arc.centre_y;
    set_angles(arc);

    const double step = std::fabs(2 * std::acos((arc.radius - arc_tolerance) / arc.radius));
    if (arc.clockwise) {
        arc.step = -step;
        arc.remaining = arc.start_angle - arc.end_angle;
    } else {
        arc.step = step;
        arc.remaining = arc.end_angle - arc.start_angle;
    }
    // A radius of about 2^48 mm makes the step 0, and radii somewhat below
    // give chains of millions of points: such arcs get no chain at all. A
    // step that is not a number (radius below 0.01) gives an empty chain anyway.
    if (!(step > 0) || !std::isfinite(step) || arc.remaining / step > arc_chain_limit) arc.chain_bounded = true;
    return arc;
}
