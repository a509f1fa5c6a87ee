/*
 * Turns one interpreted block into output: a pending feed statement first, then whatever motion
 * block_motion picks. The start of the next move is carried in prev_x, prev_y and prev_z, which
 * are advanced only after the motion is written, because arc_geometry measures an arc from them.
 */
#include "motion/emit_motion.h"

#include "clfile/statements.h"
#include "motion/block_motion.h"
#include "motion/coded_feed.h"
#include "motion/linearise_arc.h"
#include "record/block_messages.h"

namespace {

void advance_previous(ConversionState& state)
{
    state.prev_x = state.pos_x;
    state.prev_y = state.pos_y;
    state.prev_z = state.pos_z;
}

} // namespace

void write_goto_point(ConversionState& state)
{
    write_point_statement(state.output_file, state.out_x, state.out_y, state.out_z);
}

void emit_motion(ConversionState& state, const ArcGeometry* arc)
{
    if (state.feed_given == 1) {
        if (state.controller == controller_h33)
            write_coded_feed(state, static_cast<double>(state.word_f));
        else
            write_feed_statement(state.output_file, static_cast<double>(state.word_f));
        // Cleared once written, so that the same F word does not give a second statement.
        state.feed_given = 0;
    }
    switch (block_motion(state)) {
    case BlockMotion::none:
    // Position and centre offsets stay as they are, since neither kind of block moves the tool.
    case BlockMotion::dwell: return;
    case BlockMotion::straight:
        write_goto_point(state);
        advance_previous(state);
        return;
    case BlockMotion::arc_xy:
        if (arc != nullptr)
            linearise_arc(state, *arc);
        else
            linearise_arc(state);
        break;
    case BlockMotion::arc_xz:
    case BlockMotion::arc_yz: report_arc_outside_xy(state); break;
    }
    // After every arc-mode block, followed or refused.
    state.centre_i = 0;
    state.centre_j = 0;
    advance_previous(state);
}
