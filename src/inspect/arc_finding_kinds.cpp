/*
 * Sorts the flags of a checked arc into kinds, then words one kind at a time. The texts take their
 * figures from the findings and the arc, so a caller passes to arc_finding_text the same pair that
 * gave the list of kinds.
 */
#include "inspect/arc_finding_kinds.h"

#include "inspect/report_text.h"

ArcFindingKinds arc_finding_kinds_of(const ArcFindings& findings, const ArcGeometry& arc)
{
    ArcFindingKinds kinds;
    // Without I and J nothing else can be said: the circle is a point.
    if (findings.without_centre) {
        kinds.push_back(ArcFindingKind::without_centre);
        return kinds;
    }
    if (findings.off_circle) kinds.push_back(ArcFindingKind::off_circle);
    if (findings.ambiguous) kinds.push_back(ArcFindingKind::ambiguous);
    if (findings.stops_short) {
        // The order decides where two causes hold: a bounded chain covers nothing whatever the
        // quadrant, so it is named first. An end outside the quadrant adds no kind while the chord
        // stays within the tolerance.
        if (arc.chain_bounded)
            kinds.push_back(ArcFindingKind::no_chain);
        else if (findings.outside_quadrant)
            kinds.push_back(ArcFindingKind::outside_quadrant);
        else
            kinds.push_back(ArcFindingKind::stops_short);
    }
    // Every flag that has_findings tests has a kind above, so this catches one added there alone:
    // the block is still listed.
    if (kinds.empty() && has_findings(findings)) kinds.push_back(ArcFindingKind::other);
    return kinds;
}

namespace {

// Puts the shared figures after the cause: at radius 10, with 90 of 120 degrees covered, 30 are
// lost and the chord strays 10 * (1 - cos 15°) = 0.34 mm.
std::string chain_text(const std::string& why, const ArcFindings& f)
{
    return why + ": the chain covers " + fixed(f.covered_degrees, 1) + " of the " + fixed(f.sweep_degrees, 1) +
           " degrees, the other " + fixed(f.lost_degrees, 1) + " degrees are one chord, up to " +
           fixed(f.chord_deviation, 2) + " mm off the arc";
}

} // namespace

std::string arc_finding_text(ArcFindingKind kind, const ArcFindings& f, const ArcGeometry& arc, double start_x,
                             double start_y)
{
    switch (kind) {
    case ArcFindingKind::without_centre:
        return "no I and J: the circle has radius 0 and the arc is written as one straight move";
    case ArcFindingKind::off_circle:
        return "end point " + fixed(f.off_by, 2) + " mm off the circle: " + fixed(f.end_distance, 2) +
               " mm from the centre, the radius is " + fixed(arc.radius, 2);
    case ArcFindingKind::ambiguous: return fitting_circles_text(f, arc, start_x, start_y);
    case ArcFindingKind::no_chain: return chain_text("no chain is written for a radius this size", f);
    case ArcFindingKind::outside_quadrant:
        return chain_text("end point outside the quadrant of the start (at " + fixed(f.end_degrees, 1) +
                              " degrees; the chain runs to " + fixed(f.chain_end_degrees, 1) + ")",
                          f);
    case ArcFindingKind::stops_short: return chain_text("the chain stops short", f);
    case ArcFindingKind::other: break;
    }
    return "the converter does not follow the arc as written";
}
