#include "inspect/quadrant_split.h"

#include <cmath>
#include <cstdlib>

namespace {

// Where a point lies around the centre, counter-clockwise from the +X axis:
// even numbers are the axes (0 +X, 2 +Y, 4 -X, 6 -Y), odd ones the open
// quadrants between them. Exact on the grid, no angles needed.
int position_of(GridPoint p)
{
    if (p.y == 0) return p.x > 0 ? 0 : 4;
    if (p.x == 0) return p.y > 0 ? 2 : 6;
    if (p.y > 0) return p.x > 0 ? 1 : 3;
    return p.x < 0 ? 5 : 7;
}

// The point of the circle on axis `axis` (0 +X, 1 +Y, 2 -X, 3 -Y), from the centre.
GridPoint on_axis(int axis, long long radius)
{
    switch (axis) {
    case 0: return {radius, 0};
    case 1: return {0, radius};
    case 2: return {-radius, 0};
    default: return {0, -radius};
    }
}

// Counter-clockwise angle from `from` to `to`, both seen from the centre, in (0, 2 pi].
double turn(GridPoint from, GridPoint to)
{
    constexpr double two_pi = 2 * 3.14159265358979323846;
    double a = std::atan2(static_cast<double>(to.y), static_cast<double>(to.x)) -
               std::atan2(static_cast<double>(from.y), static_cast<double>(from.x));
    while (a <= 0) a += two_pi;
    while (a > two_pi) a -= two_pi;
    return a;
}

} // namespace

QuadrantSplit split_at_axes(const GridArc& arc, GridPoint centre, long long z, bool other_rounding)
{
    QuadrantSplit split{};
    // A clockwise arc is a counter-clockwise one mirrored in the X axis: the
    // work is done on the mirror and the points mirrored back.
    const long long mirror = arc.clockwise ? -1 : 1;
    const GridPoint start{-centre.x, mirror * -centre.y};
    const GridPoint end{arc.x - centre.x, mirror * (arc.y - centre.y)};

    const int from = position_of(start);
    int to = position_of(end);
    if (to == from) {
        const long long cross = start.x * end.y - start.y * end.x;
        if (from % 2 == 0 || cross == 0) {
            split.on_start_ray = true;
            return split;
        }
        if (cross < 0) to += 8;
    } else if (to < from) {
        to += 8;
    }

    const double exact_radius = std::hypot(static_cast<double>(centre.x), static_cast<double>(centre.y));
    long long radius = std::llround(exact_radius);
    if (other_rounding) radius += static_cast<double>(radius) < exact_radius ? 1 : -1;
    std::vector<GridPoint> points{start};
    for (int k = from + 1; k < to; ++k) {
        if (k % 2 != 0) continue;
        const int axis = (k / 2) % 4;
        points.push_back(on_axis(axis, radius));
        // Mirrored back, +Y and -Y change places.
        const int degrees = 90 * axis;
        split.axis_degrees.push_back(arc.clockwise ? (360 - degrees) % 360 : degrees);
    }
    points.push_back(end);

    double total = 0;
    std::vector<double> sweeps;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        sweeps.push_back(turn(points[k], points[k + 1]));
        total += sweeps.back();
    }
    // Z by the running share of the sweep, rounded to the grid: the pieces
    // add up to the block's Z exactly.
    double swept = 0;
    long long z_done = 0;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        swept += sweeps[k];
        const bool last = k + 2 == points.size();
        const long long z_to = last ? z : std::llround(static_cast<double>(z) * swept / total);
        ArcPiece piece{};
        piece.x = points[k + 1].x - points[k].x;
        piece.y = mirror * (points[k + 1].y - points[k].y);
        piece.z = z_to - z_done;
        piece.i = std::llabs(points[k].x);
        piece.j = std::llabs(points[k].y);
        piece.sweep = sweeps[k];
        z_done = z_to;
        split.pieces.push_back(piece);
    }
    return split;
}
