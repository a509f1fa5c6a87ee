#include "ncsplit/intended_circle.h"

#include <cmath>
#include <initializer_list>

namespace {

// Binary square roots of exact integers: a distance that is 2 hundredths on
// the grid may come out a hair below it.
constexpr double fit_slack = 1e-7;

bool same(GridPoint a, GridPoint b) { return a.x == b.x && a.y == b.y; }

bool fits(const GridArc& arc, GridPoint centre)
{
    // An end point on the centre itself gives no direction to follow.
    if (arc.x == centre.x && arc.y == centre.y) return false;
    return off_circle(arc, centre) < circle_fit_hundredths - fit_slack;
}

} // namespace

double off_circle(const GridArc& arc, GridPoint centre)
{
    const double radius = std::hypot(static_cast<double>(centre.x), static_cast<double>(centre.y));
    const double end = std::hypot(static_cast<double>(arc.x - centre.x), static_cast<double>(arc.y - centre.y));
    return std::fabs(end - radius);
}

IntendedCircle intended_circle(const GridArc& arc)
{
    IntendedCircle result{};
    result.nearest_off = INFINITY;
    // The four sign combinations, of which a zero I or J makes pairs alike.
    GridPoint candidates[4];
    int count = 0;
    for (long long sx : {1LL, -1LL}) {
        for (long long sy : {1LL, -1LL}) {
            const GridPoint c{sx * arc.i, sy * arc.j};
            bool known = false;
            for (int k = 0; k < count; ++k) known = known || same(candidates[k], c);
            if (!known) candidates[count++] = c;
        }
    }
    GridPoint fitting{};
    for (int k = 0; k < count; ++k) {
        const double off = off_circle(arc, candidates[k]);
        if (off < result.nearest_off) result.nearest_off = off;
        if (!fits(arc, candidates[k])) continue;
        ++result.fitting;
        fitting = candidates[k];
    }
    if (result.fitting == 0) {
        result.choice = CircleChoice::none;
    } else if (result.fitting == 1) {
        result.choice = CircleChoice::found;
        result.centre = fitting;
    } else {
        result.choice = CircleChoice::ambiguous;
    }
    return result;
}
