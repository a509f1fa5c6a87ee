#include "driver/run_conversion.h"

#include <cstring>
#include <string_view>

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

// An operator at a terminal gets a question asked again after a slip; a
// script's replies are taken as they come, pending text and all.
struct Dialogue {
    ConversionState& state;
    bool typed_at_terminal;
};

// A typed reply that is not wholly a number (10,0,20 or x=10) would give a
// wrong file; at a terminal it is refused: the rest of the line is dropped
// and the operator told what is expected.
bool refuse_slip(Dialogue& dialogue, ReplyNumber reading, bool in_range, std::string_view message)
{
    if (!dialogue.typed_at_terminal || reading == ReplyNumber::input_ended) return false;
    if (reading == ReplyNumber::taken && in_range && reply_ends_here(dialogue.state.console_in)) return false;
    discard_typed_line(dialogue.state.console_in);
    ask(dialogue.state, message);
    return true;
}

// The controller number into `controller`, which a reply without a number
// leaves as it is; false when the input ended before it.
bool read_controller(Dialogue& dialogue, int& controller)
{
    ConversionState& state = dialogue.state;
    for (;;) {
        ask(state, prompt_controller);
        int typed = controller;
        const ReplyNumber reading = read_reply_int(state.console_in, typed);
        const bool known = typed == controller_h33 || typed == controller_h55;
        if (refuse_slip(dialogue, reading, known, msg_bad_controller)) continue;
        if (reading == ReplyNumber::input_ended) return false;
        if (reading == ReplyNumber::taken) controller = typed;
        return true;
    }
}

// One start coordinate after its prompt; false when the input ended before it.
bool read_coordinate(Dialogue& dialogue, std::string_view prompt, float& value)
{
    for (;;) {
        ask(dialogue.state, prompt);
        float typed = value;
        const ReplyNumber reading = read_reply_float(dialogue.state.console_in, typed);
        if (refuse_slip(dialogue, reading, true, msg_bad_coordinate)) continue;
        if (reading == ReplyNumber::input_ended) return false;
        if (reading == ReplyNumber::taken) value = typed;
        return true;
    }
}

bool read_start_point(Dialogue& dialogue)
{
    ask(dialogue.state, prompt_start_point);
    float x = 0;
    float y = 0;
    float z = 0;
    if (!read_coordinate(dialogue, "x=", x) || !read_coordinate(dialogue, "y=", y) ||
        !read_coordinate(dialogue, "z=", z)) {
        return false;
    }
    set_start_point(dialogue.state, x, y, z);
    return true;
}

// The input ended before a reply: nobody answered, so nothing is converted
// and a file already created stays without FINI, so that it cannot pass for
// a complete one.
ExitStatus stop_at_end_of_input(ConversionState& state)
{
    ask(state, msg_input_ended);
    if (state.output_file.file != nullptr) cl_output_abandon(state.output_file);
    text_input_close(state.input_file);
    return ExitStatus::failed;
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

ExitStatus run_conversion(ConversionState& state, std::FILE* console_in, std::FILE* console_out,
                          const RunActions& actions)
{
    init_conversion_state(state);
    console_input_attach(state.console_in, console_in);
    console_attach(state.console, console_out, actions.recoder);
    Dialogue dialogue{state, actions.typed_at_terminal};

    ask(state, prompt_input_name);
    bool name_cut = false;
    if (!read_reply_word(state.console_in, state.input_name, sizeof state.input_name, name_cut)) {
        return stop_at_end_of_input(state);
    }
    if (name_cut) {
        ask(state, msg_input_name_too_long);
        return ExitStatus::failed;
    }
    std::FILE* input = actions.open_input(actions.context, state.input_name);
    if (input == nullptr) {
        ask(state, msg_input_not_found);
        return ExitStatus::failed;
    }
    text_input_attach(state.input_file, input);

    derive_output_name(state);
    std::FILE* output = actions.open_output(actions.context, state.output_name);
    if (output == nullptr) {
        ask(state, msg_output_not_written);
        text_input_close(state.input_file);
        return ExitStatus::failed;
    }
    cl_output_attach(state.output_file, output);

    int controller = state.controller;
    if (!read_controller(dialogue, controller)) return stop_at_end_of_input(state);
    set_controller(state, controller);

    ask(state, prompt_tool_name);
    bool tool_cut = false; // a longer tool name is cut to its first 39 characters
    if (!read_reply_word(state.console_in, state.tool_name, sizeof state.tool_name, tool_cut)) {
        return stop_at_end_of_input(state);
    }
    // Nothing is handed to the file during the dialogue: the opening is
    // written whole once the start point is known, and replies that end
    // before it leave the header and TOOLNO/, as far as they went.
    if (!read_start_point(dialogue)) {
        write_opening_statements(state, OpeningStatements::up_to_tool);
        return stop_at_end_of_input(state);
    }
    write_opening_statements(state);

    switch (convert_program(state)) {
    case ProgramEnd::written: break;
    case ProgramEnd::read_failed: ask(state, msg_input_read_error); return ExitStatus::failed;
    case ProgramEnd::write_failed: ask(state, msg_output_not_written); return ExitStatus::failed;
    }
    console_text(state.console, msg_file_written_before_name);
    console_bytes(state.console, state.output_name);
    console_text(state.console, msg_file_written_after_name);
    ask(state, msg_press_any_key);
    // Nobody is there to press a key when the replies come from a pipe.
    if (actions.typed_at_terminal) actions.wait_for_key(actions.context);
    return state.block_messages != 0 ? ExitStatus::findings : ExitStatus::clean;
}
