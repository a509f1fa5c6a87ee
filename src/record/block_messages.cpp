#include "record/block_messages.h"

#include <cstring>

#include "record/console_texts.h"
#include "record/conversion_state.h"

void report_arc_outside_xy(ConversionState& state)
{
    ++state.block_messages;
    Console& console = state.console;
    console_text(console, state.plane == plane_xz ? msg_xz_arc_before_name : msg_yz_arc_before_name);
    console_bytes(console, state.output_name);
    console_text(console, msg_plane_arc_after_name);
}

void report_bad_feed_code(ConversionState& state)
{
    ++state.block_messages;
    console_text(state.console, msg_bad_feed_code);
}

void report_full_circle(ConversionState& state)
{
    ++state.block_messages;
    Console& console = state.console;
    console_text(console, msg_full_circle);
    console_bytes(console, state.block_text);
    console_text(console, msg_remove_block);
}
