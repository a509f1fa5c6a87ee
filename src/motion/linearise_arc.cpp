/*
 * Writes an arc as its circle statement, then the chain points in batches, then the block's exact
 * end point. The chain stops short of the end, so the final point comes from the output position
 * and not from accumulated angles.
 */
#include "motion/linearise_arc.h"

#include "clfile/statements.h"
#include "motion/arc_geometry.h"
#include "motion/chain_point.h"
#include "record/block_messages.h"
#include "record/output_form.h"

void linearise_arc(ConversionState& state) { linearise_arc(state, arc_geometry(state)); }

void linearise_arc(ConversionState& state, const ArcGeometry& arc)
{
    // Tested first: arc_geometry returns early for a full circle, leaving centre and radius unset
    // for writing.
    if (arc.full_circle) {
        report_full_circle(state);
        return;
    }
    ClOutput& out = state.output_file;
    write_circle_statement(out, output_form(arc.centre_x), output_form(arc.centre_y), state.out_z, arc.clockwise,
                           arc.radius);

    if (!arc.chain_bounded) {
        // The running angle is accumulated by repeated addition; the first
        // angle that reaches or passes the end is not written.
        const double uncertainty = quick_chain_uncertainty(arc);
        double t = arc.start_angle;
        double r = arc.remaining;
        while (r > 0) {
            double angles[chain_batch];
            int count = 0;
            while (r > 0 && count < chain_batch) {
                t = t + arc.step;
                // From 0 to 1 by 0.4, the angles 0.4 and 0.8 are kept; 1.2 is dropped and makes r
                // negative, ending both loops.
                if (arc.clockwise ? t > arc.end_angle : t < arc.end_angle) angles[count++] = t;
                r = arc.clockwise ? t - arc.end_angle : arc.end_angle - t;
            }
            write_chain_points(out, arc, uncertainty, angles, count, state.out_z);
        }
    }
    write_point_statement(out, state.out_x, state.out_y, state.out_z);
}
