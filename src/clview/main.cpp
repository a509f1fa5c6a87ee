// clview: shows and checks a cutter-location file of nc2cl: a summary, a
// statement-by-statement comparison with a conversion of its part program,
// the arc blocks the converter writes without a word, and a picture.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/exit_status.h"
#include "base/out_of_memory.h"
#include "base/standard_streams.h"
#include "clfile/cl_reader.h"
#include "clview/check_program.h"
#include "clview/check_report.h"
#include "clview/check_settings.h"
#include "clview/options.h"
#include "clview/page_output.h"
#include "clview/picture.h"
#include "clview/picture_target.h"
#include "clview/replay.h"
#include "clview/summary.h"
#include "clview/svg_picture.h"
#include "clview/text_file.h"
#include "inspect/report_text.h"
#include "options/program_answers.h"
#include "options/usage_words.h"
#include "platform/arguments.h"
#include "platform/files.h"
#include "platform/name_display.h"
#include "record/source_location.h"

namespace {

// `message` may quote names and bytes of any kind: they are shown as names
// are, in the locale's characters, anything else escaped.
ExitStatus fail(const std::string& message, const std::string& excerpt = {})
{
    std::fflush(stdout);
    std::fprintf(stderr, "clview: %s\n", shown_name(message).c_str());
    if (!excerpt.empty()) std::fprintf(stderr, "    the line: %s\n", printable(excerpt).c_str());
    return ExitStatus::failed;
}

std::string read_error_text(const std::string& name, const ClReadError& read_error)
{
    return located_message(name, static_cast<long>(read_error.line), 1, read_error.message);
}

// The file is read a statement at a time, once for the summary and again
// for the check and the picture: nothing of it is kept but what they keep.
std::FILE* open_file(const std::string& name, std::string& error)
{
    if (platform_file_kind(name.c_str(), NameSource::command_line) == FileKind::directory) {
        error = name + " is a directory, not a cutter-location file";
        return nullptr;
    }
    std::FILE* file = platform_open_for_reading(name.c_str(), NameSource::command_line);
    if (file == nullptr) error = "cannot open " + name + ": " + std::strerror(errno);
    return file;
}

bool summarise_file(const std::string& name, ClSummary& summary, std::string& error, std::string& excerpt)
{
    std::FILE* file = open_file(name, error);
    if (file == nullptr) return false;
    auto reader = std::make_unique<ClReader>();
    cl_reader_attach(*reader, file);
    auto draft = std::make_unique<SummaryDraft>();
    summary_begin(*draft);
    ClStatement statement{};
    ClReadError read_error{};
    ClNext next = ClNext::statement;
    while ((next = cl_read_next(*reader, statement, read_error)) == ClNext::statement) {
        summary_take(*draft, statement, reader->line);
    }
    std::fclose(file);
    if (next == ClNext::end) {
        summary_end(*draft);
        summary = std::move(draft->summary);
        return true;
    }
    error = read_error_text(name, read_error);
    excerpt = read_error.excerpt;
    return false;
}

// The header, TOOLNO and FROM alone, which give a check its tool and start
// point. False when the file does not start with them: the whole summary
// then tells why.
bool summarise_head(const std::string& name, ClSummary& summary)
{
    std::string error;
    std::FILE* file = open_file(name, error);
    if (file == nullptr) return false;
    auto reader = std::make_unique<ClReader>();
    cl_reader_attach(*reader, file);
    auto draft = std::make_unique<SummaryDraft>();
    summary_begin(*draft);
    ClStatement statement{};
    ClReadError read_error{};
    std::size_t read = 0;
    while (read < 3 && cl_read_next(*reader, statement, read_error) == ClNext::statement) {
        summary_take(*draft, statement, reader->line);
        ++read;
    }
    std::fclose(file);
    summary_end(*draft);
    summary = std::move(draft->summary);
    return read == 3;
}

// The picture of a file no program was checked against, from one more reading.
bool draw_file(const std::string& name, PictureDraft& draft, std::string& error)
{
    std::FILE* file = open_file(name, error);
    if (file == nullptr) return false;
    auto reader = std::make_unique<ClReader>();
    cl_reader_attach(*reader, file);
    ClStatement statement{};
    ClReadError read_error{};
    ClNext next = ClNext::statement;
    while ((next = cl_read_next(*reader, statement, read_error)) == ClNext::statement) {
        picture_take_unchecked(draft, statement);
    }
    std::fclose(file);
    if (next == ClNext::end) return true;
    error = name + " changed while it was read: " + read_error_text(name, read_error);
    return false;
}

// The picture (or the page, `what`) must not take the place of a file it is
// drawn from, by whatever name, link or mount it is reached.
bool picture_is_an_input(const Options& options, const std::string& output, const char* what, std::string& error)
{
    FileIdentity picture{};
    if (!platform_file_identity(output.c_str(), NameSource::command_line, picture)) return false;
    const std::string* inputs[] = {&options.file, &options.program};
    for (const std::string* input : inputs) {
        FileIdentity identity{};
        if (input->empty() || !platform_file_identity(input->c_str(), NameSource::command_line, identity)) continue;
        if (identity == picture) {
            error = output + " is " + *input + ", an input of this run; the " + what + " goes to another file";
            return true;
        }
    }
    return false;
}

// The settings of the check: the options', and where they give none, the
// file's tool and FROM.
CheckSettings check_settings(const Options& options, const ClSummary& summary)
{
    CheckSettings settings{options.controller, summary.tool,    options.start_x,
                           options.start_y,    options.start_z, options.start_given};
    if (!options.start_given) start_from_file(summary.start_text, settings.start_x, settings.start_y, settings.start_z);
    return settings;
}

// The picture of the file and its page, marked by the check when there was one.
ExitStatus write_picture(const Options& options, PictureDraft& draft, const PageRequest& page, ExitStatus status)
{
    std::string error;
    picture_finish(draft);
    if (!options.svg.empty()) {
        if (!write_text_file(options.svg, svg_document(draft.picture), error)) return fail(error);
        std::printf("\nPicture written to %s\n", shown_name(options.svg).c_str());
    }
    if (!options.html.empty()) {
        if (!write_backplot_page(page, *draft.page, error)) return fail(error);
        std::printf("\nPage written to %s\n", shown_name(options.html).c_str());
    }
    return status;
}

bool wants_picture(const Options& options) { return !options.svg.empty() || !options.html.empty(); }

// The summary of a file no program is checked against, and its picture.
ExitStatus show_file(const Options& options)
{
    ClSummary summary{};
    std::string error, excerpt;
    if (!summarise_file(options.file, summary, error, excerpt)) return fail(error, excerpt);
    print_summary(stdout, options.file, summary);
    if (!wants_picture(options)) return ExitStatus::clean;
    auto draft = std::make_unique<PictureDraft>();
    picture_begin(*draft, options.file, summary, false, !options.svg.empty(), !options.html.empty());
    if (!draw_file(options.file, *draft, error)) return fail(error);
    const PageRequest page{options.file, options.html, {}, nullptr, &summary, nullptr};
    return write_picture(options, *draft, page, ExitStatus::clean);
}

// The summary of a file and its check against the part program. Without a
// picture the check sums the file up in its own reading, from the tool and
// start point of the file's first three statements; a picture needs the
// page the whole summary gives, which is made first. Whatever is wrong with
// the file is told as its summary tells it, before anything of the program.
ExitStatus check_file(const Options& options)
{
    std::string error, excerpt;
    ClSummary summary{};
    bool summed = false;
    if (wants_picture(options) || !summarise_head(options.file, summary)) {
        if (!summarise_file(options.file, summary, error, excerpt)) return fail(error, excerpt);
        summed = true;
        print_summary(stdout, options.file, summary);
    }
    // The page shows the program's text: it is read once, for the check too.
    std::string program_bytes;
    const bool program_read = !options.html.empty() && read_part_program(options.program, program_bytes, error);
    const CheckRequest request{.file = options.file,
                               .program = options.program,
                               .program_bytes = program_read ? &program_bytes : nullptr,
                               .settings = check_settings(options, summary),
                               .summary = summed ? &summary : nullptr,
                               .picture = !options.svg.empty(),
                               .page = !options.html.empty()};
    CheckOutcome outcome = check_program(request);
    if (outcome.end == CheckEnd::file_refused)
        return fail(read_error_text(options.file, outcome.fault), outcome.fault.excerpt);
    // Without its program the check may have stopped before the file's end:
    // the file's summary is then made in a reading of its own.
    if (outcome.end == CheckEnd::program_unread && !summed) {
        if (!summarise_file(options.file, summary, error, excerpt)) return fail(error, excerpt);
        print_summary(stdout, options.file, summary);
    }
    if (outcome.end != CheckEnd::made) return fail(outcome.error);
    if (!summed) {
        summary = std::move(outcome.summary);
        print_summary(stdout, options.file, summary);
    }
    const ProgramCheck& check = outcome.check;
    print_check(stdout, options.program, statement_count(summary), check);
    const ExitStatus status = check_found_something(check) ? ExitStatus::findings : ExitStatus::clean;
    if (outcome.picture == nullptr) return status;
    picture_note_check(outcome.picture->picture, options.program, check);
    const PageRequest page{options.file, options.html, options.program, program_read ? &program_bytes : nullptr,
                           &summary,     &check};
    return write_picture(options, *outcome.picture, page, status);
}

ExitStatus run_clview(const ProgramArguments& arguments, Options& options)
{
    std::string error;
    if (!parse_options(arguments.argc(), arguments.argv.data(), &arguments.expansions, options, error)) {
        return print_usage_error(printable(usage_line("clview", error)));
    }
    if (options.help) return print_help(help_text);
    if (options.version) return print_version("clview");
    if (!options.svg.empty() && picture_is_an_input(options, options.svg, "picture", error)) return fail(error);
    if (!options.html.empty() && picture_is_an_input(options, options.html, "page", error)) return fail(error);
    if (!options.svg.empty() && !picture_may_replace(options.svg, error)) return fail(error);
    if (!options.html.empty() && !page_may_replace(options.html, error)) return fail(error);
    // A pipe is there to be read once; a check and a picture read the file
    // again, and would wait for ever at the second reading, or take an empty
    // pipe for an empty file.
    const bool read_again = !options.program.empty() || wants_picture(options);
    if (read_again && platform_file_kind(options.file.c_str(), NameSource::command_line) == FileKind::other) {
        return fail(
            options.file +
            " is a pipe, which is read only once: --program, --svg and --html read the file more than once; save it "
            "to a file first");
    }
    return options.program.empty() ? show_file(options) : check_file(options);
}

} // namespace

int main(int argc, char** argv)
{
    use_binary_standard_streams();
    Options options{};
    const ExitStatus status = unless_memory_runs_out("clview", "reading", options.file, "nothing more was done", [&] {
        return run_clview(platform_arguments(argc, argv), options);
    });
    return process_status(with_report_written(status, "clview"));
}
