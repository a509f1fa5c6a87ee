#include "inspect/arc_check.h"

#include <algorithm>
#include <cmath>

#include "inspect/intended_circle.h"
#include "inspect/report_text.h"
#include "record/conversion_state.h"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double two_pi = 2 * pi;
// Positions are sums of hundredths in binary: a distance that is 0.02 mm on
// the grid may come out a few ulps short of it.
constexpr double grid_slack = 1e-9;
// The converter's angles use an approximate pi; a true angle that differs
// from its folded angle by less than this is the same angle.
constexpr double angle_slack = 1e-6;

double degrees(double radians) { return radians * 180 / pi; }

// An angle in [0, 2 pi).
double around(double radians)
{
    double a = std::fmod(radians, two_pi);
    if (a < 0) a += two_pi;
    return a >= two_pi ? 0 : a;
}

// Whether the end point (x, y) may lie near the circle about (cx, cy) that
// passes through the start, all in hundredths: told by squares, without a
// root, and never false where the point lies within the fit of the circles
// and a quarter of it (|d - r| < band gives |d² - r²| < band (2 r + band),
// and |cx| + |cy| is not below r), with room for the rounding of the squares.
bool may_fit(double x, double y, double cx, double cy)
{
    constexpr double band = circle_fit_hundredths * 1.25;
    const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    const double r2 = cx * cx + cy * cy;
    const double r = std::fabs(cx) + std::fabs(cy);
    return std::fabs(d2 - r2) <= band * (2 * r + band) * (1 + 1e-9) + 1e-9 * (d2 + r2) + 1;
}

// Whether more than one of the circles I and J allow may fit the end point:
// most arcs are fitted by one at most, and are then not measured further.
bool more_than_one_may_fit(double x, double y, double i, double j)
{
    // A zero I or J makes the four centres two pairs alike.
    const double a = std::fabs(i), b = std::fabs(j);
    int may = 0;
    for (double sx : {1.0, -1.0}) {
        if (sx < 0 && a == 0) break;
        for (double sy : {1.0, -1.0}) {
            if (sy < 0 && b == 0) break;
            may += may_fit(x, y, sx * a, sy * b) ? 1 : 0;
        }
    }
    return may > 1;
}

} // namespace

ArcFindings check_arc(const ArcGeometry& arc, double start_x, double start_y)
{
    ArcFindings f{};
    // Without I and J nothing else can be said: the circle is a point.
    if (arc.radius == 0) {
        f.without_centre = true;
        return f;
    }

    // Measured as the converter measures the radius, square root of the sum of
    // squares: each step is rounded exactly on every system, where hypot may
    // differ in the last bit from one C library to another.
    f.end_distance = std::sqrt(arc.end_dx * arc.end_dx + arc.end_dy * arc.end_dy);
    f.off_by = std::fabs(f.end_distance - arc.radius);
    f.off_circle = f.off_by >= arc_report_tolerance - grid_slack;

    // The start lies on the circle by construction; its true angle is where
    // the chain begins, except in the rows where the converter's start angle
    // and centre disagree, and there the end lies on the start's own ray.
    const double start = std::atan2(start_y - arc.centre_y, start_x - arc.centre_x);
    const double end = std::atan2(arc.end_dy, arc.end_dx);
    double sweep = around(arc.clockwise ? start - end : end - start);
    if (sweep > two_pi - angle_slack) sweep = 0;
    // The chain runs from the start angle to the folded end angle, or not at all.
    double covered = 0;
    if (!arc.chain_bounded && arc.remaining > 0) covered = std::min(arc.remaining, sweep);
    const double lost = sweep - covered;

    f.end_degrees = degrees(around(end));
    f.chain_end_degrees = degrees(around(arc.end_angle));
    f.sweep_degrees = degrees(sweep);
    f.covered_degrees = degrees(covered);
    f.lost_degrees = degrees(lost);
    f.chord_deviation = arc.radius * (1 - std::cos(lost / 2));
    f.outside_quadrant = std::fabs(std::remainder(end - arc.end_angle, two_pi)) > angle_slack;
    f.stops_short = f.chord_deviation >= arc_report_tolerance - grid_slack;

    const double hundredths = 1 / part_program_unit;
    const double end_x = (arc.centre_x + arc.end_dx - start_x) * hundredths;
    const double end_y = (arc.centre_y + arc.end_dy - start_y) * hundredths;
    const double i = arc.a * hundredths, j = arc.b * hundredths;
    // The circles are kept for the report of a block that more than one fits.
    if (more_than_one_may_fit(end_x, end_y, i, j)) f.circles = possible_circles(end_x, end_y, i, j);
    f.ambiguous = f.circles.fitting > 1;
    return f;
}

bool converter_follows(const ArcFindings& findings)
{
    return !findings.without_centre && !findings.off_circle && !findings.outside_quadrant && !findings.stops_short &&
           !findings.ambiguous;
}

std::string fitting_circles_text(const ArcFindings& findings, const ArcGeometry& arc, double start_x, double start_y)
{
    const PossibleCircles& circles = findings.circles;
    std::string text = "end point on " + std::to_string(circles.fitting) + " of the circles that I and J allow: ";
    int listed = 0;
    for (int k = 0; k < circles.count; ++k) {
        const PossibleCircle& c = circles.at[k];
        if (!c.fits) continue;
        const double cx = start_x + c.x * part_program_unit, cy = start_y + c.y * part_program_unit;
        const double start = std::atan2(start_y - cy, start_x - cx);
        const double end = std::atan2(arc.centre_y + arc.end_dy - cy, arc.centre_x + arc.end_dx - cx);
        const double sweep = around(arc.clockwise ? start - end : end - start);
        // An end on the start's own ray: the block does not tell a full turn from none.
        const bool on_ray = sweep < angle_slack || sweep > two_pi - angle_slack;
        if (listed > 0) text += listed + 1 == circles.fitting ? " or " : ", ";
        ++listed;
        text += "centre " + fixed(cx, 2) + "," + fixed(cy, 2) + " (" +
                (on_ray ? std::string("a full turn or none") : fixed(degrees(sweep), 1) + " degrees");
        constexpr double same_centre = 1e-6;
        if (std::fabs(cx - arc.centre_x) < same_centre && std::fabs(cy - arc.centre_y) < same_centre)
            text += ", nc2cl's";
        text += ")";
    }
    return text;
}

bool has_findings(const ArcFindings& findings)
{
    return findings.without_centre || findings.off_circle || findings.stops_short || findings.ambiguous;
}
