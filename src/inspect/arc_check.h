// What is wrong with an arc block that the converter writes without a word,
// judged by the circle and the angles the converter infers itself.
#pragma once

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
};

// The arc the converter inferred for a block that starts at (start_x, start_y).
ArcFindings check_arc(const ArcGeometry& arc, double start_x, double start_y);

bool has_findings(const ArcFindings& findings);
