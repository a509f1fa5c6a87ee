#include "driver/convert_file.h"

#include <cstring>
#include <memory>

#include "conversion/block_loop.h"
#include "conversion/conversion_start.h"
#include "driver/batch_output_name.h"
#include "driver/judgement_report.h"
#include "driver/run_conversion.h"
#include "platform/file_replacement.h"
#include "platform/files.h"
#include "record/console_texts.h"
#include "record/name_text.h"

namespace {

// Blocks are counted here and handed on in batches, so that the shared
// counter is touched rarely.
struct BlockCount {
    std::atomic<long>* total;
    long pending;
    long seen; // blocks of this part program
};

constexpr long count_batch = 4096;

void count_block(void* context, const ConversionState&)
{
    BlockCount& count = *static_cast<BlockCount*>(context);
    ++count.seen;
    if (++count.pending == count_batch) {
        count.total->fetch_add(count.pending, std::memory_order_relaxed);
        count.pending = 0;
    }
}

// "NAME: message" on one line, the message one of the converter's own texts.
void refuse(Console& console, const std::string& name, std::string_view message)
{
    std::string_view text = text_on_one_line(message);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    console_bytes(console, name_on_one_line(name));
    console_bytes(console, ": ");
    console_text(console, text);
    console_bytes(console, "\n");
}

// Why a part program named on the command line cannot be opened: what the
// name leads to tells the operator what to fix.
std::string_view why_not_opened(const char* name)
{
    switch (platform_file_kind(name, NameSource::command_line)) {
    case FileKind::none:
    case FileKind::device: return msg_input_not_found; // never a part program: refused as no file
    case FileKind::directory: return msg_input_is_a_directory;
    case FileKind::regular:
    case FileKind::other: break;
    }
    return msg_input_not_readable;
}

bool fill_input_name(ConversionState& state, const std::string& input_name)
{
    if (input_name.size() >= sizeof state.input_name) return false;
    std::memcpy(state.input_name, input_name.c_str(), input_name.size() + 1);
    return true;
}

} // namespace

FileOutcome convert_file(const std::string& input_name, const FileAnswers& answers, TextRecoder out, TextRecoder err,
                         std::atomic<long>& blocks_done, ConsoleOverflow overflow)
{
    FileOutcome outcome;
    outcome.status = ExitStatus::failed;
    Console closing{};
    console_collect(closing, &outcome.closing, out, nullptr);

    // The record is large: it lives on the heap, zero-filled.
    auto state = std::make_unique<ConversionState>();
    init_conversion_state(*state);
    const std::string shown_name = name_on_one_line(input_name);
    console_collect(state->console, &outcome.diagnostics, err, shown_name.c_str(), overflow);
    if (!fill_input_name(*state, input_name)) {
        refuse(closing, input_name, msg_input_name_too_long);
        return outcome;
    }
    const BatchOutputName output_name = batch_output_name(input_name, answers.output_dir);
    if (output_name.naming != OutputNaming::named) {
        refuse(closing, input_name,
               output_name.naming == OutputNaming::too_long ? msg_output_name_too_long : msg_no_output_name);
        return outcome;
    }
    std::FILE* input = platform_open_for_reading(state->input_name, NameSource::command_line);
    if (input == nullptr) {
        refuse(closing, input_name, why_not_opened(state->input_name));
        return outcome;
    }
    text_input_attach(state->input_file, input);
    std::memcpy(state->output_name, output_name.name.c_str(), output_name.name.size() + 1);
    // Written beside its name and renamed once complete: a file that is
    // refused or stopped leaves an earlier one as it was.
    FileReplacement output;
    if (platform_begin_replacement(state->output_name, NameSource::command_line, "nc2cl", output) !=
        ReplacementStart::begun) {
        refuse(closing, state->output_name, msg_output_not_written);
        text_input_close(state->input_file);
        return outcome;
    }
    cl_output_attach(state->output_file, output.file);

    set_controller(*state, answers.controller);
    std::memcpy(state->tool_name, answers.tool.c_str(), answers.tool.size() + 1);
    set_start_point(*state, answers.start_x, answers.start_y, answers.start_z);
    write_opening_statements(*state);

    BlockCount count{&blocks_done, 0, 0};
    const BlockWatch counting{&count, nullptr, count_block};
    // Judged in the same reading as it is converted: a pipe is read once.
    auto judgement = std::make_unique<ProgramJudgement>();
    JudgingWatch judging{judgement.get(), &counting};
    const BlockWatch watch = judging_watch(judging);
    const ProgramEnd end = convert_program(*state, &watch);
    blocks_done.fetch_add(count.pending, std::memory_order_relaxed);
    if (end != ProgramEnd::written) platform_abandon_replacement(output);
    switch (end) {
    case ProgramEnd::written:
        if (!platform_complete_replacement(output)) {
            refuse(closing, state->output_name, msg_output_not_written);
            return outcome;
        }
        break;
    case ProgramEnd::read_failed: refuse(closing, input_name, msg_input_read_error); return outcome;
    case ProgramEnd::write_failed: refuse(closing, state->output_name, msg_output_not_written); return outcome;
    }
    // A file of no block holds no move: rarely what was meant.
    if (count.seen == 0) {
        refuse(state->console, input_name, msg_no_block);
        ++state->block_messages;
    }
    report_judgement_lines(state->console, shown_name, *judgement);
    console_text(closing, text_on_one_line(msg_file_written_before_name));
    console_bytes(closing, name_on_one_line(state->output_name));
    console_text(closing, msg_file_written_after_name);
    const bool findings = state->block_messages != 0 || judgement_found(*judgement);
    outcome.status = findings ? ExitStatus::findings : ExitStatus::clean;
    return outcome;
}
