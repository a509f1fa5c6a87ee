#include "motion/linearise_arc.h"

#include "clfile/statements.h"
#include "motion/arc_geometry.h"
#include "record/block_messages.h"
#include "record/output_form.h"

void linearise_arc(ConversionState& state)
{
    const ArcGeometry arc = arc_geometry(state);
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
        double t = arc.start_angle;
        double r = arc.remaining;
        while (r > 0) {
            t = t + arc.step;
            if (arc.clockwise ? t > arc.end_angle : t < arc.end_angle) {
                double x = 0;
                double y = 0;
                arc_chain_point(arc, t, x, y);
                write_point_statement(out, x, y, state.out_z);
            }
            r = arc.clockwise ? t - arc.end_angle : arc.end_angle - t;
        }
    }
    write_point_statement(out, state.out_x, state.out_y, state.out_z);
}
