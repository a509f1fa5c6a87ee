#include "record/block_messages.h"

#include <string_view>

#include "record/console_texts.h"
#include "record/conversion_state.h"
#include "record/source_location.h"

namespace {

// Counts the message and, for a part program among several, opens its line
// with the program's name and the place of the block.
bool begin_message(ConversionState& state)
{
    ++state.block_messages;
    Console& console = state.console;
    if (console.source_name == nullptr) return false;
    console_bytes(console, source_location(console.source_name, state.block_line, state.block_column));
    console_bytes(console, " ");
    return true;
}

} // namespace

void report_arc_outside_xy(ConversionState& state)
{
    const bool one_line_form = begin_message(state);
    Console& console = state.console;
    console_text(console, state.plane == plane_xz ? msg_xz_arc_before_name : msg_yz_arc_before_name);
    console_bytes(console, state.output_name);
    console_text(console, one_line_form ? text_on_one_line(msg_plane_arc_after_name) : msg_plane_arc_after_name);
    if (one_line_form) console_bytes(console, "\n");
}

void report_bad_feed_code(ConversionState& state)
{
    const bool one_line_form = begin_message(state);
    console_text(state.console, one_line_form ? text_on_one_line(msg_bad_feed_code) : msg_bad_feed_code);
    if (one_line_form) console_bytes(state.console, "\n");
}

void report_full_circle(ConversionState& state)
{
    const bool one_line_form = begin_message(state);
    Console& console = state.console;
    if (!one_line_form) {
        console_text(console, msg_full_circle);
        console_program_text(console, state.block_text);
        console_text(console, msg_remove_block);
        return;
    }
    console_text(console, text_on_one_line(msg_full_circle));
    console_bytes(console, " ");
    console_program_text(console, text_on_one_line(state.block_text));
    console_bytes(console, " ");
    console_text(console, text_on_one_line(msg_remove_block));
    console_bytes(console, "\n");
}
