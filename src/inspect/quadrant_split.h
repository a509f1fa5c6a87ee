// The arithmetic of cutting an arc at the axes of its circle, on the 0.01 mm
// grid: one piece per quadrant the arc passes through, each ending on an axis
// (its coordinate along the axis exactly the centre's, the other the radius
// rounded to the grid), the last at the block's own end point, so that the
// increments add up exactly to the block's.
#pragma once

#include <vector>

#include "inspect/intended_circle.h"

struct ArcPiece {
    long long x, y, z; // increments, hundredths
    long long i, j;    // |I| and |J|: from the piece's own start to the centre
    double sweep;      // radians, in the direction of the move
};

struct QuadrantSplit {
    // The end lies on the start's own ray: no sweep or a full turn, which
    // the block does not tell apart.
    bool on_start_ray;
    std::vector<int> axis_degrees; // the axes crossed, in order: 0, 90, 180 or 270
    std::vector<ArcPiece> pieces;  // one more than the axes crossed
};

// `centre` relative to the start; `z` the block's Z increment, shared out
// among the pieces in proportion to their sweep. The axis points lie at the
// radius rounded to the nearest hundredth, or, with `other_rounding`, at the
// grid point on its other side: a small arc whose nearest point would make
// a piece's increment zero or turn its sign can then still be followed.
QuadrantSplit split_at_axes(const GridArc& arc, GridPoint centre, long long z, bool other_rounding = false);
