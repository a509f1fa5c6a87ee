#include "record/block_messages.h"

#include <charconv>
#include <string_view>

#include "record/console_texts.h"
#include "record/conversion_state.h"
#include "record/name_text.h"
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

// " Кадр: TEXT": the block as it stands in the part program.
void name_the_block(ConversionState& state)
{
    console_text(state.console, msg_block_before_text);
    console_bytes(state.console, " ");
    console_program_text(state.console, text_on_one_line(state.block_text));
}

} // namespace

void report_arc_outside_xy(ConversionState& state)
{
    const bool one_line_form = begin_message(state);
    Console& console = state.console;
    console_text(console, state.plane == plane_xz ? msg_xz_arc_before_name : msg_yz_arc_before_name);
    if (!one_line_form) {
        console_bytes(console, state.output_name);
        console_text(console, msg_plane_arc_after_name);
        return;
    }
    console_bytes(console, name_on_one_line(state.output_name));
    console_text(console, text_on_one_line(msg_plane_arc_after_name));
    name_the_block(state);
    console_bytes(console, "\n");
}

void report_bad_feed_code(ConversionState& state)
{
    const bool one_line_form = begin_message(state);
    Console& console = state.console;
    if (!one_line_form) {
        console_text(console, msg_bad_feed_code);
        return;
    }
    // The F word as the block gives it, its value in the fewest digits that
    // read back as the same number, and the bands it misses.
    char value[32];
    const auto written = std::to_chars(value, value + sizeof value, state.word_f);
    console_text(console, text_on_one_line(msg_bad_feed_code));
    console_bytes(console, " F");
    console_bytes(console, std::string_view(value, static_cast<std::size_t>(written.ptr - value)));
    console_text(console, msg_feed_code_bands);
    console_bytes(console, "\n");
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
