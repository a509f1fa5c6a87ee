/*
 * Decides which outcome a converter console text shows, by matching it whole against the
 * converter's own messages. console_outcome first tries the runs that stop early, then requires
 * the full dialogue and walks through the block messages up to one of three endings. A full-circle
 * message quotes free text that may contain its own closing words, so the walk keeps a stack of
 * choices and goes back to the latest one when it gets stuck. next_block_end supplies the possible
 * ends, shortest first.
 */
#include "support/console_syntax.h"

#include <algorithm>
#include <vector>

#include "record/console_texts.h"

namespace {

// The longest block text a full-circle message can show: one line piece.
constexpr std::size_t longest_block_text = 98;

// substr stops at the end of a shorter text, which then simply compares unequal.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The three coordinate questions stand directly together because the replies are not part of the
// console text.
std::string dialogue_prompts()
{
    std::string text(prompt_input_name);
    text += prompt_controller;
    text += prompt_tool_name;
    text += prompt_start_point;
    return text + "x=y=z=";
}

std::string closing_lines(std::string_view output_name)
{
    std::string text(msg_file_written_before_name);
    text += output_name;
    text += msg_file_written_after_name;
    return text + std::string(msg_press_any_key);
}

std::string plane_warning(std::string_view before_name, std::string_view output_name)
{
    return std::string(before_name) + std::string(output_name) + std::string(msg_plane_arc_after_name);
}

// The end of a full-circle message whose block text starts at `block`,
// searched from `from` on: the block text is one to 98 bytes without NUL.
std::size_t next_block_end(std::string_view console, std::size_t block, std::size_t from)
{
    for (std::size_t at = console.find(msg_remove_block, from); at != std::string_view::npos;
         at = console.find(msg_remove_block, at + 1)) {
        // Later finds lie farther on, so once one is too far the search is over. With the block
        // text at 500, the last end accepted is 598.
        if (at - block > longest_block_text) return std::string_view::npos;
        // A longer text from the same start would hold the same NUL, so there is no point in
        // searching on.
        if (console.substr(block, at - block).find('\0') != std::string_view::npos) return std::string_view::npos;
        return at;
    }
    return std::string_view::npos;
}

// One full-circle message on the path now being tried; its block text runs from `block` up to, not
// including, `end`.
struct BlockChoice {
    std::size_t block; // where the block text starts
    std::size_t end;   // where the remove message was taken to start
};

} // namespace

// The input ended before a reply: the dialogue stops after one of its
// questions with the end-of-input message.
bool ends_at_a_question(std::string_view console)
{
    if (console.size() < msg_input_ended.size() ||
        console.substr(console.size() - msg_input_ended.size()) != msg_input_ended) {
        return false;
    }
    const std::string_view asked = console.substr(0, console.size() - msg_input_ended.size());
    std::string question(prompt_input_name);
    // Each pass compares before it appends. The empty last entry gives the third pass, after the
    // tool question, nothing to add, so that the start point text is appended below without being
    // accepted as a stopping place of its own.
    for (std::string_view next : {prompt_controller, prompt_tool_name, std::string_view()}) {
        if (asked == question) return true;
        question += next;
    }
    question += prompt_start_point;
    // The start point text counts as a question only together with "x=", then with "x=y=" and
    // "x=y=z=".
    for (std::string_view coordinate : {"x=", "y=", "z="}) {
        question += coordinate;
        if (asked == question) return true;
    }
    return false;
}

ConsoleOutcome console_outcome(std::string_view console, std::string_view output_name, std::string& fault,
                               bool* block_messages)
{
    fault.clear();
    std::size_t messages = 0;
    if (block_messages != nullptr) *block_messages = false;
    if (ends_at_a_question(console)) return ConsoleOutcome::input_ended;
    if (!starts_with(console, prompt_input_name)) {
        fault = "no first question";
        return ConsoleOutcome::malformed;
    }
    const std::string_view after_question = console.substr(prompt_input_name.size());
    // These three messages end the run, so the rest must equal them exactly; text after them falls
    // through and is judged as an incomplete dialogue.
    if (after_question == msg_input_name_too_long) return ConsoleOutcome::name_too_long;
    if (after_question == msg_input_not_found) return ConsoleOutcome::input_not_found;
    if (after_question == msg_output_not_written) return ConsoleOutcome::output_not_created;

    const std::string prompts = dialogue_prompts();
    if (!starts_with(console, prompts)) {
        fault = "the dialogue is not complete";
        return ConsoleOutcome::malformed;
    }
    const std::string closing = closing_lines(output_name);
    const std::string xz_warning = plane_warning(msg_xz_arc_before_name, output_name);
    const std::string yz_warning = plane_warning(msg_yz_arc_before_name, output_name);

    // Block messages, one after another; a full-circle message shows its
    // block, whose text could hold the message's own closing words, so each
    // possible end of that text is a choice to come back to.
    std::vector<BlockChoice> choices;
    std::size_t at = prompts.size();
    // The farthest position reached on any path; `at` moves back when a choice is retried, so it
    // would be a poor place to report.
    std::size_t farthest = at;
    // Several quoted texts with several possible ends each multiply the paths to try; the bound
    // makes the search give up instead of running on.
    for (std::size_t steps = 0; steps < 10000000; ++steps) {
        farthest = std::max(farthest, at);
        const std::string_view rest = console.substr(at);
        // An ending counts only when it is the whole remainder, so the same words inside a quoted
        // block do not stop the walk.
        const bool last = rest == closing || rest == msg_input_read_error || rest == msg_output_not_written;
        // `messages` is not taken back when a path is dropped, but a path reached by going back
        // still has its full-circle choice on the stack, so the sum is right as a yes or no.
        if (last && block_messages != nullptr) *block_messages = messages + choices.size() != 0;
        if (rest == closing) return ConsoleOutcome::completed;
        if (rest == msg_input_read_error) return ConsoleOutcome::read_error;
        if (rest == msg_output_not_written) return ConsoleOutcome::output_not_written;
        if (starts_with(rest, msg_bad_feed_code)) {
            at += msg_bad_feed_code.size();
            ++messages;
            continue;
        }
        if (starts_with(rest, xz_warning)) {
            at += xz_warning.size();
            ++messages;
            continue;
        }
        if (starts_with(rest, yz_warning)) {
            at += yz_warning.size();
            ++messages;
            continue;
        }
        if (starts_with(rest, msg_full_circle)) {
            const std::size_t block = at + msg_full_circle.size();
            // The search starts one byte in, because the block text is never empty.
            const std::size_t end = next_block_end(console, block, block + 1);
            if (end != std::string_view::npos) {
                choices.push_back({block, end});
                at = end + msg_remove_block.size();
                continue;
            }
        }
        // A dead end: the latest full-circle message takes a longer block text.
        while (!choices.empty()) {
            BlockChoice& choice = choices.back();
            // Moves this message to its next possible end. When it has none left it is dropped,
            // and the message before it is tried in the same way.
            choice.end = next_block_end(console, choice.block, choice.end + 1);
            if (choice.end != std::string_view::npos) break;
            choices.pop_back();
        }
        // With no choice left, every reading of the text has failed.
        if (choices.empty()) {
            fault = "no converter text at byte " + std::to_string(farthest);
            return ConsoleOutcome::malformed;
        }
        // Resumes right after the remove message of the choice just lengthened.
        at = choices.back().end + msg_remove_block.size();
    }
    fault = "block messages too ambiguous to read";
    return ConsoleOutcome::malformed;
}

const char* outcome_name(ConsoleOutcome outcome)
{
    switch (outcome) {
    case ConsoleOutcome::malformed: return "malformed";
    case ConsoleOutcome::name_too_long: return "name_too_long";
    case ConsoleOutcome::input_not_found: return "input_not_found";
    case ConsoleOutcome::output_not_created: return "output_not_created";
    case ConsoleOutcome::input_ended: return "input_ended";
    case ConsoleOutcome::read_error: return "read_error";
    case ConsoleOutcome::output_not_written: return "output_not_written";
    case ConsoleOutcome::completed: return "completed";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}
