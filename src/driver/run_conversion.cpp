#include "driver/run_conversion.h"

#include <cstring>
#include <string_view>

#include "clfile/statements.h"
#include "conversion/block_loop.h"
#include "conversion/conversion_start.h"
#include "record/console_texts.h"

namespace {

constexpr std::string_view output_suffix = "_t.dat";

// Every prompt is on the screen before its reply is read.
void ask(ConversionState& state, std::string_view prompt)
{
    console_text(state.console, prompt);
    console_flush(state.console);
}

void read_start_point(ConversionState& state)
{
    ask(state, prompt_start_point);
    float x = 0;
    float y = 0;
    float z = 0;
    ask(state, "x=");
    read_reply_float(state.console_in, x);
    ask(state, "y=");
    read_reply_float(state.console_in, y);
    ask(state, "z=");
    read_reply_float(state.console_in, z);
    set_start_point(state, x, y, z);
}

// A read error is never taken for the end of the program: the run stops
// without FINI, so that the partial file cannot pass for a complete one.
int stop_on_read_error(ConversionState& state)
{
    ask(state, msg_input_read_error);
    cl_output_abandon(state.output_file);
    text_input_close(state.input_file);
    return 1;
}

} // namespace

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
    init_conversion_state(state);
    console_input_attach(state.console_in, console_in);
    console_attach(state.console, console_out);

    ask(state, prompt_input_name);
    bool name_cut = false;
    read_reply_word(state.console_in, state.input_name, sizeof state.input_name, name_cut);
    if (name_cut) {
        ask(state, msg_input_name_too_long);
        return 1;
    }
    std::FILE* input = actions.open_input(actions.context, state.input_name);
    if (input == nullptr) {
        ask(state, msg_input_not_found);
        return 1;
    }
    text_input_attach(state.input_file, input);

    derive_output_name(state);
    std::FILE* output = actions.open_output(actions.context, state.output_name);
    if (output == nullptr) {
        ask(state, msg_output_not_written);
        text_input_close(state.input_file);
        return 1;
    }
    cl_output_attach(state.output_file, output);

    ask(state, prompt_controller);
    read_reply_int(state.console_in, state.controller);
    state.unit_scale = part_program_unit;

    ask(state, prompt_tool_name);
    bool tool_cut = false; // a longer tool name is cut to its first 39 characters
    read_reply_word(state.console_in, state.tool_name, sizeof state.tool_name, tool_cut);
    write_header_statement(state.output_file);
    write_tool_statement(state.output_file, state.tool_name);

    read_start_point(state);
    write_start_statement(state.output_file, state.prev_x, state.prev_y, state.prev_z);

    if (!convert_all_blocks(state)) return stop_on_read_error(state);

    write_end_statement(state.output_file);
    text_input_close(state.input_file);
    if (!cl_output_close(state.output_file)) {
        ask(state, msg_output_not_written);
        return 1;
    }
    console_text(state.console, msg_file_written_before_name);
    console_bytes(state.console, state.output_name);
    console_text(state.console, msg_file_written_after_name);
    ask(state, msg_press_any_key);
    actions.wait_for_key(actions.context);
    return 0;
}
