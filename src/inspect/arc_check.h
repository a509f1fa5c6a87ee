// What is wrong with an arc block that the converter writes without a word,
// judged by the circle and the angles the converter infers itself.
#pragma once

#include <string>

#include "inspect/intended_circle.h"
#include "motion/arc_geometry.h"

// An end point closer to its circle than this is not reported: a program on
// the 0.01 mm grid cannot do better. The same distance is the converter's
// own chord tolerance, used for the sweep that the chain leaves out.
constexpr double arc_report_tolerance = 0.02;

struct ArcFindings {
    bool without_centre; // I and J absent or zero: the circle has radius 0

    bool off_circle;     // the end point lies off the inferred circle
    double end_distance; // distance of the end point from the centre
    double off_by;       // |end_distance - radius|

    bool stops_short;         // the chain leaves out part of the arc
    bool outside_quadrant;    // because the end lies outside the quadrant of the start
    double end_degrees;       // the end point's true angle seen from the centre, 0 to 360
    double chain_end_degrees; // the end angle the chain runs to, folded into the start's quadrant
    double sweep_degrees;     // from the start to the true end, in the direction of the move
    double covered_degrees;   // what the chain covers of it
    double lost_degrees;      // what one straight chord to the end point stands in for
    double chord_deviation;   // how far that chord strays from the arc, in mm

    // More than one of the circles that I and J allow passes through the end
    // point: the block does not say which it means, even where the converter
    // follows one of them.
    bool ambiguous;
    PossibleCircles circles; // from the start, in hundredths
};

// The arc the converter inferred for a block that starts at (start_x, start_y).
ArcFindings check_arc(const ArcGeometry& arc, double start_x, double start_y);

bool has_findings(const ArcFindings& findings);

// Whether the converter follows the block as it means: one circle through
// the end point, and the chain covers the whole sweep inside one quadrant.
bool converter_follows(const ArcFindings& findings);

// "end point on 2 of the circles that I and J allow: centre 0.10,0.20
// (9.1 degrees, nc2cl's) or centre -0.10,-0.20 (350.9 degrees)", each with
// its sweep in the direction of the move, for an ambiguous block.
std::string fitting_circles_text(const ArcFindings& findings, const ArcGeometry& arc, double start_x, double start_y);
