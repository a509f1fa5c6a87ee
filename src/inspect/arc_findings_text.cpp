/*
 * Turns the flags and measurements of one checked arc into report sentences, gathered in a list
 * that stays empty when no flag tested here is set. An arc without a centre gives one sentence and
 * ends the list, since its other fields were never measured.
 */
#include "inspect/arc_findings_text.h"

#include "inspect/report_text.h"

std::vector<std::string> arc_findings_texts(const ArcFindings& f, const ArcGeometry& arc, double start_x,
                                            double start_y)
{
    std::vector<std::string> texts;
    if (f.without_centre) {
        texts.emplace_back("no I and J: the circle has radius 0 and the arc is written as one straight move");
        return texts;
    }
    if (f.off_circle) {
        texts.push_back("end point " + fixed(f.off_by, 2) + " mm off the circle: " + fixed(f.end_distance, 2) +
                        " mm from the centre, the radius is " + fixed(arc.radius, 2));
    }
    if (f.ambiguous) texts.push_back(fitting_circles_text(f, arc, start_x, start_y));
    if (f.stops_short) {
        std::string why;
        // One cause is named even if two hold. The bounded chain comes first because it covers 0
        // degrees wherever the end lies; the quadrant explains a shortfall only where a chain was
        // written.
        if (arc.chain_bounded) {
            why = "no chain is written for a radius this size";
        } else if (f.outside_quadrant) {
            why = "end point outside the quadrant of the start (at " + fixed(f.end_degrees, 1) +
                  " degrees; the chain runs to " + fixed(f.chain_end_degrees, 1) + ")";
        } else {
            why = "the chain stops short";
        }
        texts.push_back(why + ": the chain covers " + fixed(f.covered_degrees, 1) + " of the " +
                        fixed(f.sweep_degrees, 1) + " degrees, the other " + fixed(f.lost_degrees, 1) +
                        " degrees are one chord, up to " + fixed(f.chord_deviation, 2) + " mm off the arc");
    }
    return texts;
}
