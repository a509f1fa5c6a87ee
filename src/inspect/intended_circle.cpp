#include "inspect/intended_circle.h"

#include <cmath>
#include <initializer_list>

namespace {

// Binary square roots of exact integers: a distance that is 2 hundredths on
// the grid may come out a hair below it.
constexpr double fit_slack = 1e-7;

double off_from(double x, double y, double cx, double cy)
{
    const double radius = std::hypot(cx, cy);
    const double end = std::hypot(x - cx, y - cy);
    return std::fabs(end - radius);
}

} // namespace

double off_circle(const GridArc& arc, GridPoint centre)
{
    return off_from(static_cast<double>(arc.x), static_cast<double>(arc.y), static_cast<double>(centre.x),
                    static_cast<double>(centre.y));
}

PossibleCircles possible_circles(double x, double y, double i, double j)
{
    PossibleCircles result{};
    result.nearest_off = INFINITY;
    // The four sign combinations, of which a zero I or J makes pairs alike.
    for (double sx : {1.0, -1.0}) {
        for (double sy : {1.0, -1.0}) {
            const double cx = sx * std::fabs(i), cy = sy * std::fabs(j);
            bool known = false;
            for (int k = 0; k < result.count; ++k) known = known || (result.at[k].x == cx && result.at[k].y == cy);
            if (known) continue;
            PossibleCircle& c = result.at[result.count++];
            c.x = cx;
            c.y = cy;
            c.off = off_from(x, y, cx, cy);
            if (c.off < result.nearest_off) result.nearest_off = c.off;
            // An end point on the centre itself gives no direction to follow.
            c.fits = !(x == cx && y == cy) && c.off < circle_fit_hundredths - fit_slack;
            if (c.fits) ++result.fitting;
        }
    }
    return result;
}

IntendedCircle intended_circle(const GridArc& arc)
{
    const PossibleCircles circles = possible_circles(static_cast<double>(arc.x), static_cast<double>(arc.y),
                                                     static_cast<double>(arc.i), static_cast<double>(arc.j));
    IntendedCircle result{};
    result.nearest_off = circles.nearest_off;
    result.fitting = circles.fitting;
    if (circles.fitting == 0) {
        result.choice = CircleChoice::none;
    } else if (circles.fitting == 1) {
        result.choice = CircleChoice::found;
        for (int k = 0; k < circles.count; ++k) {
            if (circles.at[k].fits) {
                result.centre = {static_cast<long long>(circles.at[k].x), static_cast<long long>(circles.at[k].y)};
            }
        }
    } else {
        result.choice = CircleChoice::ambiguous;
    }
    return result;
}
