#include "motion/emit_motion.h"

#include <cstring>

#include "clfile/statements.h"
#include "driver/console_texts.h"
#include "motion/coded_feed.h"
#include "motion/linearise_arc.h"

namespace {

void warn_plane(ConversionState& state, std::string_view before_name)
{
    std::FILE* console = state.console_out;
    std::fwrite(before_name.data(), 1, before_name.size(), console);
    std::fwrite(state.output_name, 1, std::strlen(state.output_name), console);
    std::fwrite(msg_plane_arc_after_name.data(), 1, msg_plane_arc_after_name.size(), console);
}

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

void emit_motion(ConversionState& state)
{
    if (state.feed_given == 1) {
        if (state.controller == 1) write_coded_feed(state, static_cast<double>(state.word_f));
        else write_feed_statement(state.output_file, static_cast<double>(state.word_f));
        state.feed_given = 0;
    }
    if (state.dwell_flag == 4) return;
    if (state.no_x == 1 && state.no_y == 1 && state.no_z == 1) return;
    if (state.motion_mode == 1) {
        write_goto_point(state);
        advance_previous(state);
        return;
    }
    if (state.plane == 17) linearise_arc(state);
    else if (state.plane == 18) warn_plane(state, msg_xz_arc_before_name);
    else warn_plane(state, msg_yz_arc_before_name);
    state.centre_i = 0;
    state.centre_j = 0;
    advance_previous(state);
}
