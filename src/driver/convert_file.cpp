#include "driver/convert_file.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "conversion/block_loop.h"
#include "conversion/conversion_start.h"
#include "driver/batch_output_name.h"
#include "driver/judgement_report.h"
#include "driver/run_conversion.h"
#include "ngc/ngc_texts.h"
#include "ngc/ngc_watch.h"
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

// "NAME: message" on one line, the message one of the converter's own texts;
// for a file that cannot be written, the system's reason after it:
// "P_t.dat: ... ! (Read-only file system)". `error` 0: none known.
void refuse(Console& console, const std::string& name, std::string_view message, int error = 0)
{
    std::string_view text = text_on_one_line(message);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    console_bytes(console, name_on_one_line(name));
    console_bytes(console, ": ");
    console_text(console, text);
    if (error != 0) {
        console_bytes(console, " (");
        console_bytes(console, name_on_one_line(std::strerror(error)));
        console_bytes(console, ")");
    }
    console_bytes(console, "\n");
}

// "NAME: message (reason)", the reason one of the converter's own texts.
void refuse_output_for(Console& console, const std::string& name, std::string_view reason)
{
    std::string text(text_on_one_line(msg_output_not_written));
    text += " (";
    text += reason;
    text += ")";
    refuse(console, name, text);
}

// "NAME: message (reason)": why the output could not be written, from what
// the system said, where the operator can do something about it.
void refuse_output(Console& console, const std::string& name, ReplacementStart start, int cause)
{
    std::string_view reason;
    switch (start) {
    case ReplacementStart::link_of_another_user: reason = reason_link_of_another_user; break;
    case ReplacementStart::link_unfollowed: reason = reason_link_unfollowed; break;
    case ReplacementStart::device_name: reason = reason_device_name; break;
    case ReplacementStart::begun:
    case ReplacementStart::target_unwritable:
    case ReplacementStart::temporary_refused:
        switch (cause) {
        case EEXIST:
            if (start == ReplacementStart::temporary_refused) reason = reason_names_taken;
            break;
        case EBUSY: reason = reason_busy; break;
        case EACCES:
        case EPERM: reason = reason_no_access; break;
#ifdef EDQUOT
        case EDQUOT:
#endif
        case ENOSPC: reason = reason_disk_full; break;
        case EROFS: reason = reason_read_only; break;
        case ENOENT:
        case ENOTDIR: reason = reason_no_directory; break;
        case ENAMETOOLONG: reason = reason_name_too_long; break;
        case EISDIR: reason = reason_is_a_directory; break;
        case EIO: reason = reason_io_error; break;
        default: break;
        }
        break;
    }
    if (reason.empty()) {
        // None of ours fits: the system's own words, where it gave any.
        refuse(console, name, msg_output_not_written, cause);
        return;
    }
    refuse_output_for(console, name, reason);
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

// An existing G-code file is replaced only when nc2cl wrote it: its first
// line is nc2cl's own comment. A shop's own program of that name stays.
bool foreign_gcode_file(const char* name)
{
    if (platform_file_kind(name, NameSource::command_line) != FileKind::regular) return false;
    std::FILE* file = platform_open_for_reading(name, NameSource::command_line);
    if (file == nullptr) return true; // what cannot be read cannot be told apart
    char first[ngc_own_comment.size()];
    const std::size_t read = std::fread(first, 1, sizeof first, file);
    std::fclose(file);
    return std::string_view(first, read) != ngc_own_comment;
}

bool fill_input_name(ConversionState& state, const std::string& input_name)
{
    if (input_name.size() >= sizeof state.input_name) return false;
    std::memcpy(state.input_name, input_name.c_str(), input_name.size() + 1);
    return true;
}

// One file's conversion and what it holds open while it runs, so that all of
// it can be given up when memory runs out on the way.
struct FileWork {
    FileOutcome outcome;
    Console closing;
    std::unique_ptr<ConversionState> state;
    FileReplacement output;
    bool replacing = false;      // the output begun and neither put in place nor given up
    bool written = false;        // the output complete and in its place
    bool gcode = false;          // the output is G-code, whose stream is not the record's
    bool memory_ran_out = false; // a file could not be opened for want of memory
};

// An open refused for want of open files, the process's or the system's:
// the file is there and may open once fewer are open at once.
bool too_many_open(int error) { return error == EMFILE || error == ENFILE; }

void convert_in(FileWork& work, const std::string& input_name, const FileAnswers& answers, TextRecoder err,
                std::atomic<long>& blocks_done, ConsoleOverflow overflow)
{
    FileOutcome& outcome = work.outcome;
    Console& closing = work.closing;
    // The record is large: it lives on the heap, zero-filled.
    work.state = std::make_unique<ConversionState>();
    ConversionState* state = work.state.get();
    init_conversion_state(*state);
    const std::string shown_name = name_on_one_line(input_name);
    console_collect(state->console, &outcome.diagnostics, err, shown_name.c_str(), overflow);
    if (!fill_input_name(*state, input_name)) {
        refuse(closing, input_name, msg_input_name_too_long);
        return;
    }
    // A directory (., .., many/) is told as one, before its name is looked at.
    if (platform_file_kind(state->input_name, NameSource::command_line) == FileKind::directory) {
        refuse(closing, input_name, msg_input_is_a_directory);
        return;
    }
    const BatchOutputName output_name =
        batch_output_name(input_name, answers.output_dir, answers.gcode ? ngc_file_suffix : cl_file_suffix);
    if (output_name.naming != OutputNaming::named) {
        refuse(closing, input_name,
               output_name.naming == OutputNaming::too_long ? msg_output_name_too_long : msg_no_output_name);
        return;
    }
    std::FILE* input = platform_open_for_reading(state->input_name, NameSource::command_line);
    if (input == nullptr) {
        // Not a missing or unreadable file when the system had no room to open it.
        const int error = errno;
        if (error == ENOMEM) {
            work.memory_ran_out = true;
        } else if (too_many_open(error)) {
            refuse(closing, input_name, msg_input_not_readable, error);
            outcome.short_of_resources = true;
        } else {
            refuse(closing, input_name, why_not_opened(state->input_name));
        }
        return;
    }
    text_input_attach(state->input_file, input);
    std::memcpy(state->output_name, output_name.name.c_str(), output_name.name.size() + 1);
    // Written beside its name and renamed once complete: a file that is
    // refused or stopped leaves an earlier one as it was.
    FileReplacement& output = work.output;
    if (answers.gcode && foreign_gcode_file(state->output_name)) {
        refuse_output_for(closing, state->output_name, reason_not_written_by_nc2cl);
        text_input_close(state->input_file);
        return;
    }
    const ReplacementStart start =
        platform_begin_replacement(state->output_name, NameSource::command_line, "nc2cl", output);
    if (start != ReplacementStart::begun) {
        const int cause = errno;
        text_input_close(state->input_file);
        const bool system_refused =
            start == ReplacementStart::target_unwritable || start == ReplacementStart::temporary_refused;
        if (system_refused && cause == ENOMEM) {
            work.memory_ran_out = true;
            return;
        }
        refuse_output(closing, state->output_name, start, cause);
        outcome.short_of_resources = system_refused && too_many_open(cause);
        return;
    }
    // G-code takes the place of the cutter-location file, whose statements are then dropped.
    cl_output_attach(state->output_file, answers.gcode ? nullptr : output.file);
    work.replacing = true;
    work.gcode = answers.gcode;

    set_controller(*state, answers.controller);
    set_tool_name(*state, answers.tool);
    set_start_point(*state, answers.start_x, answers.start_y, answers.start_z);
    write_opening_statements(*state);

    BlockCount count{&blocks_done, 0, 0};
    const BlockWatch counting{&count, nullptr, count_block};
    // Judged in the same reading as it is converted: a pipe is read once.
    // The G-code judges what it writes itself, in the same words.
    auto judgement = std::make_unique<ProgramJudgement>();
    JudgingWatch judging{judgement.get(), &counting};
    const BlockWatch watch = judging_watch(judging);
    ProgramEnd end = ProgramEnd::written;
    bool gcode_refused = false;
    errno = 0;
    if (answers.gcode) {
        auto ngc = std::make_unique<NgcWatch>();
        ngc->state = state;
        ngc->program = shown_name;
        ngc->inner = &counting;
        ngc_begin(ngc->writer, output.file, input_name, *state);
        const BlockWatch ngc_watch = ngc_block_watch(*ngc);
        const bool read = convert_all_blocks(*state, &ngc_watch);
        text_input_close(state->input_file);
        const bool whole = read && ngc_end(ngc->writer);
        ngc_tell_notes(*ngc);
        gcode_refused = read && ngc->writer.refused;
        const bool closed = std::fclose(output.file) == 0;
        output.file = nullptr;
        end = !read ? ProgramEnd::read_failed : whole && closed ? ProgramEnd::written : ProgramEnd::write_failed;
    } else {
        end = convert_program(*state, &watch);
    }
    const int write_error = errno;
    blocks_done.fetch_add(count.pending, std::memory_order_relaxed);
    if (gcode_refused) {
        platform_abandon_replacement(output);
        work.replacing = false;
        refuse_output_for(closing, state->output_name, reason_blocks_unfit_for_gcode);
        return;
    }
    if (end != ProgramEnd::written) platform_abandon_replacement(output);
    output.sync_to_disk = answers.sync_to_disk;
    const bool in_place = end == ProgramEnd::written && platform_complete_replacement(output);
    const int cause = errno; // why the file could not take its name
    work.replacing = false;
    work.written = in_place;
    switch (end) {
    case ProgramEnd::written:
        if (!in_place) {
            refuse_output(closing, state->output_name, ReplacementStart::begun, cause);
            return;
        }
        break;
    case ProgramEnd::read_failed: refuse(closing, input_name, msg_input_read_error); return;
    case ProgramEnd::write_failed:
        refuse_output(closing, state->output_name, ReplacementStart::begun, write_error);
        return;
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
}

// Memory ran out during the conversion: whatever the file had open is
// closed and the output given up as after a failed read (an earlier file of
// its name stays). The record goes first, so that the closing line finds
// room; it is built aside and given whole or not at all. Why the file was
// not converted is told by the reporter, which needs no memory for it. A
// file already in its place was converted: only its closing line is at stake.
void give_up_for_memory(FileWork& work, const std::string& input_name)
{
    std::string output_name;
    bool block_messages = false;
    if (work.state) {
        cl_output_abandon(work.state->output_file);
        text_input_close(work.state->input_file);
        output_name = work.state->output_name;
        block_messages = work.state->block_messages != 0;
    }
    if (work.replacing && work.gcode && work.output.file != nullptr) std::fclose(work.output.file);
    if (work.replacing) platform_abandon_replacement(work.output);
    work.replacing = false;
    work.state.reset();
    FileOutcome& outcome = work.outcome;
    outcome.status = !work.written ? ExitStatus::failed : block_messages ? ExitStatus::findings : ExitStatus::clean;
    outcome.memory_ran_out = !work.written;
    outcome.short_of_resources = !work.written;
    outcome.closing.clear();
    try {
        std::string line;
        Console closing = work.closing;
        closing.collected = &line;
        if (work.written) {
            console_text(closing, text_on_one_line(msg_file_written_before_name));
            console_bytes(closing, name_on_one_line(output_name));
            console_text(closing, msg_file_written_after_name);
        } else {
            refuse(closing, output_name.empty() ? input_name : output_name, msg_output_not_written);
        }
        outcome.closing.swap(line);
    } catch (const std::bad_alloc&) {
        // The line does not fit: the status, and the reporter's line, tell of the file.
    }
}

} // namespace

FileOutcome convert_file(const std::string& input_name, const FileAnswers& answers, TextRecoder out, TextRecoder err,
                         std::atomic<long>& blocks_done, ConsoleOverflow overflow)
{
    FileWork work;
    work.outcome.status = ExitStatus::failed;
    console_collect(work.closing, &work.outcome.closing, out, nullptr);
    try {
        convert_in(work, input_name, answers, err, blocks_done, overflow);
        if (work.memory_ran_out) give_up_for_memory(work, input_name);
    } catch (const std::bad_alloc&) {
        give_up_for_memory(work, input_name);
    }
    return std::move(work.outcome);
}
