#include "driver/run_conversion.h"

#include <cstring>
#include <string_view>

#include "blocks/interpret_block.h"
#include "clfile/statements.h"
#include "driver/console_texts.h"
#include "motion/emit_motion.h"

namespace {

constexpr std::string_view output_suffix = "_t.dat";

void say(ConversionState& state, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), state.console_out);
}

// Every prompt is on the screen before its reply is read.
void ask(ConversionState& state, std::string_view prompt)
{
    say(state, prompt);
    std::fflush(state.console_out);
}

void set_initial_state(ConversionState& state)
{
    state.motion_mode = 1;
    state.feed_given = 0;
    state.no_x = 0;
    state.no_y = 0;
    state.no_z = 0;
    state.controller = 1;
    state.plane = 17;
    state.name_index = 0;
}

void read_start_point(ConversionState& state)
{
    ask(state, prompt_start_point);
    ask(state, "x=");
    read_reply_float(state.console_in, state.start_x);
    ask(state, "y=");
    read_reply_float(state.console_in, state.start_y);
    ask(state, "z=");
    read_reply_float(state.console_in, state.start_z);

    state.prev_x = static_cast<double>(state.start_x);
    state.prev_y = static_cast<double>(state.start_y);
    state.prev_z = static_cast<double>(state.start_z);
    state.pos_x = state.out_x = state.prev_x;
    state.pos_y = state.out_y = state.prev_y;
    state.pos_z = state.out_z = state.prev_z;
}

// A read error is never taken for the end of the program: the run stops
// without FINI, so that the partial file cannot pass for a complete one.
int stop_on_read_error(ConversionState& state)
{
    say(state, msg_input_read_error);
    std::fflush(state.console_out);
    cl_output_abandon(state.output_file);
    text_input_close(state.input_file);
    return 1;
}

// One pass over the part program with one line of look-ahead. False on a read error.
bool convert_blocks(ConversionState& state)
{
    TextInput& in = state.input_file;
    std::size_t current_length = read_line_piece(in, state.line_current);
    state.current_block = current_length != 0 ? state.line_current : nullptr;
    if (in.failed) return false;
    if (state.current_block != nullptr) std::memcpy(state.block_text, state.line_current, current_length + 1);
    std::size_t next_length = read_line_piece(in, state.line_next);
    state.next_block = next_length != 0 ? state.line_next : nullptr;
    if (in.failed) return false;

    while (state.current_block != nullptr) {
        interpret_block(state, state.current_block);
        emit_motion(state);
        if (state.next_block == nullptr) break;
        // The whole buffer, the piece and its terminator among it: a copy of
        // fixed size needs no library call, and nothing reads past the
        // terminator. A NUL byte inside ends the text all the same.
        static_assert(sizeof state.line_current == sizeof state.line_next &&
                      sizeof state.block_text == sizeof state.line_current);
        std::memcpy(state.line_current, state.line_next, sizeof state.line_current);
        std::memcpy(state.block_text, state.line_current, sizeof state.block_text);
        clear_block_fields(state);
        next_length = read_line_piece(in, state.line_next);
        state.next_block = next_length != 0 ? state.line_next : nullptr;
        if (in.failed) return false;
    }
    return true;
}

} // namespace

void clear_block_fields(ConversionState& state)
{
    state.no_x = 0;
    state.no_y = 0;
    state.no_z = 0;
    state.word_x = 0;
    state.word_y = 0;
    state.word_z = 0;
    state.word_i = 0;
    state.word_j = 0;
    state.dwell_flag = 0;
    state.feed_given = 0;
    state.word_f = 0;
}

void derive_output_name(ConversionState& state)
{
    constexpr int name_capacity = sizeof state.input_name;
    state.name_index = 0;
    for (;;) {
        state.base_name[state.name_index] = state.input_name[state.name_index];
        ++state.name_index;
        if (state.name_index == name_capacity) {
            state.base_name[15] = '.';
            break;
        }
        if (state.input_name[state.name_index] == '.') break;
    }
    std::memcpy(state.suffix, output_suffix.data(), output_suffix.size());
    const std::size_t base_length = std::strlen(state.base_name);
    std::memcpy(state.output_name, state.base_name, base_length);
    std::memcpy(state.output_name + base_length, output_suffix.data(), output_suffix.size());
    state.output_name[base_length + output_suffix.size()] = '\0';
}

int run_conversion(ConversionState& state, std::FILE* console_in, std::FILE* console_out, const RunActions& actions)
{
    set_initial_state(state);
    console_input_attach(state.console_in, console_in);
    state.console_out = console_out;

    ask(state, prompt_input_name);
    bool name_cut = false;
    read_reply_word(state.console_in, state.input_name, sizeof state.input_name, name_cut);
    if (name_cut) {
        ask(state, msg_input_name_too_long);
        return 1;
    }
    std::FILE* input = actions.open_input(state.input_name);
    if (input == nullptr) {
        ask(state, msg_input_not_found);
        return 1;
    }
    text_input_attach(state.input_file, input);

    derive_output_name(state);
    std::FILE* output = actions.open_output(state.output_name);
    if (output == nullptr) {
        ask(state, msg_output_not_written);
        text_input_close(state.input_file);
        return 1;
    }
    cl_output_attach(state.output_file, output);

    ask(state, prompt_controller);
    read_reply_int(state.console_in, state.controller);
    state.unit_scale = 0.01;

    ask(state, prompt_tool_name);
    bool tool_cut = false; // a longer tool name is cut to its first 39 characters
    read_reply_word(state.console_in, state.tool_name, sizeof state.tool_name, tool_cut);
    write_header_statement(state.output_file);
    write_tool_statement(state.output_file, state.tool_name);

    read_start_point(state);
    write_start_statement(state.output_file, state.prev_x, state.prev_y, state.prev_z);

    if (!convert_blocks(state)) return stop_on_read_error(state);

    write_end_statement(state.output_file);
    text_input_close(state.input_file);
    if (!cl_output_close(state.output_file)) {
        ask(state, msg_output_not_written);
        return 1;
    }
    say(state, msg_file_written_before_name);
    say(state, state.output_name);
    say(state, msg_file_written_after_name);
    ask(state, msg_press_any_key);
    actions.wait_for_key();
    return 0;
}
