#include "driver/run_conversion.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "base/out_of_memory.h"
#include "conversion/block_loop.h"
#include "conversion/conversion_start.h"
#include "options/reply_text.h"
#include "driver/judgement_report.h"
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
// script's replies are taken as they come, pending text and all, and a reply
// the terminal would have refused is named on standard error.
struct Dialogue {
    ConversionState& state;
    bool typed_at_terminal;
    std::FILE* notes;
    bool replies_noted;  // a script's reply was named: the run ends with status 3
    bool pending_noted;  // the reply still pending was named already
    std::string pending; // the reply about to be read, from a script
};

// What a script's reply was meant to answer, for its note.
struct ReplyQuestion {
    const char* asked;    // "the controller menu", "x="
    const char* expected; // "1 or 2", "one number"
};

// Before a numeric reply is read from a script: its text, to name it.
void look_at_reply(Dialogue& dialogue)
{
    if (!dialogue.typed_at_terminal) dialogue.pending = peek_reply_word(dialogue.state.console_in, 40);
}

// A typed reply that is not wholly a number (10,0,20 or x=10) would give a
// wrong file; at a terminal it is refused: the rest of the line is dropped
// and the operator told what is expected. A script's reply is read as it
// always was, but named, so that the file is looked at before it is used.
bool refuse_slip(Dialogue& dialogue, ReplyNumber reading, bool in_range, std::string_view message,
                 const ReplyQuestion& question)
{
    if (reading == ReplyNumber::input_ended) return false;
    const bool slip = reading != ReplyNumber::taken || !in_range || !reply_ends_here(dialogue.state.console_in);
    if (!dialogue.typed_at_terminal) {
        const bool named_already = reading == ReplyNumber::no_number && dialogue.pending_noted;
        if (slip && !named_already && dialogue.notes != nullptr) {
            std::fprintf(dialogue.notes,
                         "nc2cl: %s was answered '%s', not %s: a terminal would ask again; "
                         "look at the file\n",
                         question.asked, dialogue.pending.c_str(), question.expected);
            std::fflush(dialogue.notes);
        }
        dialogue.replies_noted = dialogue.replies_noted || slip;
        // What is left of a named reply goes on to the next question: named once.
        dialogue.pending_noted = slip && !reply_ends_here(dialogue.state.console_in);
        return false;
    }
    if (!slip) return false;
    discard_typed_line(dialogue.state.console_in);
    ask(dialogue.state, message);
    return true;
}

// A typed H33 or H55 (either case) as its menu number: consumed and taken.
bool takes_controller_name(ConsoleInput& in, int& controller)
{
    const std::string word = peek_reply_word(in, 8);
    if (word.size() != 3 || (word[0] != 'H' && word[0] != 'h') || (word[1] != '3' && word[1] != '5')) return false;
    int named = controller;
    if (!read_controller_reply(word, named)) return false;
    char taken[8];
    bool cut = false;
    read_reply_word(in, taken, sizeof taken, cut);
    controller = named;
    return true;
}

// The controller number into `controller`, which a reply without a number
// leaves as it is; false when the input ended before it.
bool read_controller(Dialogue& dialogue, int& controller)
{
    ConversionState& state = dialogue.state;
    for (;;) {
        ask(state, prompt_controller);
        look_at_reply(dialogue);
        // At a terminal the menu's names are taken for its numbers: H33 is
        // 1, H55 is 2, as --controller takes them. A script's replies are
        // read as they always were.
        if (dialogue.typed_at_terminal && takes_controller_name(state.console_in, controller)) return true;
        int typed = controller;
        const ReplyNumber reading = read_reply_int(state.console_in, typed);
        const bool known = typed == controller_h33 || typed == controller_h55;
        if (refuse_slip(dialogue, reading, known, msg_bad_controller, {"the controller menu", "1 or 2"})) continue;
        if (reading == ReplyNumber::input_ended) return false;
        if (reading == ReplyNumber::taken) controller = typed;
        return true;
    }
}

// A typed number with a decimal comma (1,5): one comma between digits,
// and the text a number once the comma is a point.
bool is_decimal_comma(const std::string& word)
{
    const std::size_t comma = word.find(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 == word.size() ||
        word.find(',', comma + 1) != std::string::npos) {
        return false;
    }
    std::string with_point = word;
    with_point[comma] = '.';
    float value = 0;
    return read_reply_coordinate(with_point, value);
}

// One start coordinate after its prompt; false when the input ended before it.
// `prompted`: the prompt stands on the screen already.
bool read_coordinate(Dialogue& dialogue, const char* prompt, float& value, bool prompted = false)
{
    for (;;) {
        if (!prompted) ask(dialogue.state, prompt);
        prompted = false;
        look_at_reply(dialogue);
        if (dialogue.typed_at_terminal && is_decimal_comma(peek_reply_word(dialogue.state.console_in, 48))) {
            discard_typed_line(dialogue.state.console_in);
            ask(dialogue.state, msg_decimal_comma);
            continue;
        }
        float typed = value;
        const ReplyNumber reading = read_reply_float(dialogue.state.console_in, typed);
        const char* expected =
            reading == ReplyNumber::out_of_range ? "a number that fits single precision" : "one number";
        if (refuse_slip(dialogue, reading, true, msg_bad_coordinate, {prompt, expected})) continue;
        if (reading == ReplyNumber::input_ended) return false;
        if (reading == ReplyNumber::taken) value = typed;
        return true;
    }
}

// X,Y,Z typed at x= (asked already) as one word: consumed and taken.
bool takes_whole_point(Dialogue& dialogue, float& x, float& y, float& z)
{
    const std::string word = peek_reply_word(dialogue.state.console_in, 48);
    if (word.find(',') == std::string::npos || word.size() > 48 || !read_start_point(word, x, y, z)) return false;
    char taken[64];
    bool cut = false;
    read_reply_word(dialogue.state.console_in, taken, sizeof taken, cut);
    return true;
}

bool read_start_point(Dialogue& dialogue)
{
    ask(dialogue.state, prompt_start_point);
    float x = 0;
    float y = 0;
    float z = 0;
    // At a terminal the point may be typed at x= as --start takes it, X,Y,Z
    // in one word: then y= and z= are not asked.
    bool prompted = false;
    if (dialogue.typed_at_terminal) {
        ask(dialogue.state, "x=");
        prompted = true;
        if (takes_whole_point(dialogue, x, y, z)) {
            set_start_point(dialogue.state, x, y, z);
            return true;
        }
    }
    if (!read_coordinate(dialogue, "x=", x, prompted) || !read_coordinate(dialogue, "y=", y) ||
        !read_coordinate(dialogue, "z=", z)) {
        return false;
    }
    set_start_point(dialogue.state, x, y, z);
    return true;
}

// The tool name into state.tool_name, in code page 866 and cut by
// set_tool_name; at a terminal a name with a character code page 866 lacks is
// asked again. False when the input ended before it.
bool read_tool_name(Dialogue& dialogue, const RunActions& actions)
{
    ConversionState& state = dialogue.state;
    for (;;) {
        ask(state, prompt_tool_name);
        // Room for tool_name_limit characters of any character set; a longer
        // word is cut.
        char typed[4 * tool_capacity];
        bool cut = false;
        if (!read_reply_word(state.console_in, typed, sizeof typed, cut)) return false;
        std::string name = typed;
        if (dialogue.typed_at_terminal && actions.tool_in_cp866 != nullptr) {
            // A word cut short may end inside a character: its last bytes
            // go, as set_tool_name's cut takes them anyway.
            std::string cp866;
            Cp866Text recoding = actions.tool_in_cp866(actions.context, name, cp866);
            for (std::size_t drop = 1; cut && recoding == Cp866Text::as_given && drop < 4; ++drop) {
                recoding =
                    actions.tool_in_cp866(actions.context, std::string_view(name).substr(0, name.size() - drop), cp866);
            }
            if (recoding == Cp866Text::not_in_cp866) {
                discard_typed_line(state.console_in);
                ask(state, msg_bad_tool_name);
                continue;
            }
            if (recoding == Cp866Text::recoded) name = cp866;
        }
        set_tool_name(state, name);
        return true;
    }
}

// At a terminal every ending waits for a key, a failure's too: the last
// words stay readable, also in a window that closes when the run ends.
ExitStatus end_run(Dialogue& dialogue, const RunActions& actions, ExitStatus status)
{
    if (dialogue.typed_at_terminal) {
        ask(dialogue.state, msg_press_any_key);
        actions.wait_for_key(actions.context);
    }
    return status;
}

// A run that stops before its file is complete leaves nothing under the
// output's name, and an earlier file of that name as it was.
void give_up_output(ConversionState& state, const RunActions& actions)
{
    cl_output_abandon(state.output_file);
    actions.finish_output(actions.context, false);
}

// The input ended before a reply: nobody answered, so nothing is converted.
ExitStatus stop_at_end_of_input(Dialogue& dialogue, const RunActions& actions)
{
    ConversionState& state = dialogue.state;
    ask(state, msg_input_ended);
    if (state.output_file.file != nullptr) give_up_output(state, actions);
    text_input_close(state.input_file);
    return end_run(dialogue, actions, ExitStatus::failed);
}

// The part program's name, and the program opened into state.input_file; at
// a terminal a name that is too long or leads to no program is named and
// asked again. False when the run ends here; `status` then says how.
bool open_part_program(Dialogue& dialogue, const RunActions& actions, ExitStatus& status)
{
    ConversionState& state = dialogue.state;
    for (;;) {
        ask(state, prompt_input_name);
        bool name_cut = false;
        if (!read_reply_word(state.console_in, state.input_name, sizeof state.input_name, name_cut)) {
            status = stop_at_end_of_input(dialogue, actions);
            return false;
        }
        std::FILE* input = name_cut ? nullptr : actions.open_input(actions.context, state.input_name);
        if (input != nullptr) {
            text_input_attach(state.input_file, input);
            return true;
        }
        const std::string_view refusal = name_cut ? msg_input_name_too_long : msg_input_not_found;
        if (!dialogue.typed_at_terminal) {
            ask(state, refusal);
            status = ExitStatus::failed;
            return false;
        }
        console_text(state.console, text_on_one_line(refusal));
        if (!name_cut) {
            console_bytes(state.console, " ");
            console_bytes(state.console, state.input_name);
        }
        console_bytes(state.console, "\n");
        std::memset(state.input_name, 0, sizeof state.input_name);
        discard_typed_line(state.console_in);
    }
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

bool ask_conversion_answers(ConversionState& state, std::FILE* console_in, std::FILE* console_out,
                            const RunActions& actions)
{
    init_conversion_state(state);
    console_input_attach(state.console_in, console_in);
    console_attach(state.console, console_out, actions.recoder);
    Dialogue dialogue{state, actions.typed_at_terminal, actions.notes, false, false, {}};
    int controller = state.controller;
    if (read_controller(dialogue, controller)) {
        set_controller(state, controller);
        if (read_tool_name(dialogue, actions) && read_start_point(dialogue)) return true;
    }
    ask(state, msg_input_ended);
    end_run(dialogue, actions, ExitStatus::failed);
    return false;
}

void end_asked_run(ConversionState& state, const RunActions& actions)
{
    ask(state, msg_press_any_key);
    if (actions.typed_at_terminal) actions.wait_for_key(actions.context);
}

namespace {

ExitStatus converse_and_convert(ConversionState& state, std::FILE* console_in, std::FILE* console_out,
                                const RunActions& actions)
{
    init_conversion_state(state);
    console_input_attach(state.console_in, console_in);
    console_attach(state.console, console_out, actions.recoder);
    Dialogue dialogue{state, actions.typed_at_terminal, actions.notes, false, false, {}};

    ExitStatus status = ExitStatus::failed;
    if (!open_part_program(dialogue, actions, status)) return status;

    derive_output_name(state);
    if (actions.output_is_input(actions.context, state.input_name, state.output_name)) {
        ask(state, msg_output_is_input);
        text_input_close(state.input_file);
        return end_run(dialogue, actions, ExitStatus::failed);
    }
    std::FILE* output = actions.open_output(actions.context, state.output_name);
    if (output == nullptr) {
        ask(state, msg_output_not_written);
        text_input_close(state.input_file);
        return end_run(dialogue, actions, ExitStatus::failed);
    }
    cl_output_attach(state.output_file, output);

    int controller = state.controller;
    if (!read_controller(dialogue, controller)) return stop_at_end_of_input(dialogue, actions);
    set_controller(state, controller);

    if (!read_tool_name(dialogue, actions)) return stop_at_end_of_input(dialogue, actions);
    dialogue.pending_noted = false;
    // Nothing is handed to the file during the dialogue: the opening is
    // written whole once the start point is known.
    if (!read_start_point(dialogue)) return stop_at_end_of_input(dialogue, actions);
    write_opening_statements(state);

    // At a terminal the program is judged as it is converted and the
    // judgement shown before the key; a script's console stays as it was.
    ProgramJudgement judgement{};
    JudgingWatch judging{&judgement, nullptr};
    const BlockWatch watch = judging_watch(judging);
    const ProgramEnd end = convert_program(state, dialogue.typed_at_terminal ? &watch : nullptr);
    const bool in_place = actions.finish_output(actions.context, end == ProgramEnd::written);
    switch (end) {
    case ProgramEnd::written: break;
    case ProgramEnd::read_failed:
        ask(state, msg_input_read_error);
        return end_run(dialogue, actions, ExitStatus::failed);
    case ProgramEnd::write_failed:
        ask(state, msg_output_not_written);
        return end_run(dialogue, actions, ExitStatus::failed);
    }
    if (!in_place) {
        ask(state, msg_output_not_written);
        return end_run(dialogue, actions, ExitStatus::failed);
    }
    console_text(state.console, msg_file_written_before_name);
    console_bytes(state.console, state.output_name);
    console_text(state.console, msg_file_written_after_name);
    report_judgement_russian(state.console, judgement);
    ask(state, msg_press_any_key);
    // Nobody is there to press a key when the replies come from a pipe.
    if (actions.typed_at_terminal) actions.wait_for_key(actions.context);
    const bool findings = state.block_messages != 0 || dialogue.replies_noted || judgement_found(judgement);
    return findings ? ExitStatus::findings : ExitStatus::clean;
}

// Memory ran out during the dialogue or the conversion: an output still open
// is given up as after a failed read (an earlier file of its name stays),
// the console says that the file was not written, standard error why.
ExitStatus stop_for_memory(ConversionState& state, const RunActions& actions)
{
    const bool output_open = state.output_file.file != nullptr;
    if (output_open) give_up_output(state, actions);
    text_input_close(state.input_file);
    tell_memory_ran_out(stderr, "nc2cl", "converting", state.input_name,
                        output_open ? "the file was not written" : "the run was given up");
    try {
        if (output_open) ask(state, msg_output_not_written);
        Dialogue dialogue{state, actions.typed_at_terminal, actions.notes, false, false, {}};
        return end_run(dialogue, actions, ExitStatus::failed);
    } catch (const std::bad_alloc&) {
        return ExitStatus::failed;
    }
}

} // namespace

ExitStatus run_conversion(ConversionState& state, std::FILE* console_in, std::FILE* console_out,
                          const RunActions& actions)
{
    try {
        return converse_and_convert(state, console_in, console_out, actions);
    } catch (const std::bad_alloc&) {
        return stop_for_memory(state, actions);
    }
}
