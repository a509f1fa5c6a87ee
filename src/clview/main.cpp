// clview: shows and checks a cutter-location file of nc2cl: a summary, a
// statement-by-statement comparison with a conversion of its part program,
// the arc blocks the converter writes without a word, and a picture.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/exit_status.h"
#include "base/standard_streams.h"
#include "clfile/cl_reader.h"
#include "clview/check_program.h"
#include "clview/check_report.h"
#include "clview/options.h"
#include "clview/picture.h"
#include "clview/picture_target.h"
#include "clview/summary.h"
#include "clview/svg_picture.h"
#include "clview/text_file.h"
#include "inspect/report_text.h"
#include "options/usage_words.h"
#include "platform/arguments.h"
#include "platform/files.h"
#include "platform/name_display.h"
#include "record/source_location.h"

#ifndef NC2CL_VERSION
#define NC2CL_VERSION "unknown"
#endif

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

// A check without a picture sums the file up in the reading beside its
// conversion: the file is read once. Whatever goes wrong there is told as
// the summary and the check, each in its own reading, tell it.
bool check_in_one_reading(const Options& options, ExitStatus& status)
{
    ClSummary head{};
    if (!summarise_head(options.file, head)) return false;
    CheckSettings settings{options.program, options.controller, options.start_given,
                           options.start_x, options.start_y,    options.start_z};
    auto check = std::make_unique<ProgramCheck>();
    auto draft = std::make_unique<SummaryDraft>();
    std::string error;
    bool summed_up = false;
    if (!check_program(options.file, head, settings, *check, nullptr, error, draft.get(), &summed_up) || !summed_up) {
        return false;
    }
    const ClSummary& summary = summary_end(*draft);
    print_summary(stdout, options.file, summary);
    std::size_t statements = 0;
    for (std::size_t n : summary.count) statements += n;
    print_check(stdout, options.program, statements, *check);
    status = check_found_something(*check) ? ExitStatus::findings : ExitStatus::clean;
    return true;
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

// The picture must not take the place of a file it is drawn from, by
// whatever name, link or mount it is reached.
bool picture_is_an_input(const Options& options, std::string& error)
{
    FileIdentity picture{};
    if (!platform_file_identity(options.svg.c_str(), NameSource::command_line, picture)) return false;
    const std::string* inputs[] = {&options.file, &options.program};
    for (const std::string* input : inputs) {
        FileIdentity identity{};
        if (input->empty() || !platform_file_identity(input->c_str(), NameSource::command_line, identity)) continue;
        if (identity == picture) {
            error = options.svg + " is " + *input + ", an input of this run; the picture goes to another file";
            return true;
        }
    }
    return false;
}

ExitStatus run_clview(const ProgramArguments& arguments)
{
    Options options{};
    std::string error;
    if (!parse_options(arguments.argc(), arguments.argv.data(), &arguments.expansions, options, error)) {
        std::fprintf(stderr, "%s\n", printable(usage_line("clview", error)).c_str());
        return ExitStatus::usage;
    }
    if (options.help) {
        std::fputs(help_text, stdout);
        return ExitStatus::clean;
    }
    if (options.version) {
        std::printf("clview %s\n", NC2CL_VERSION);
        return ExitStatus::clean;
    }

    if (!options.svg.empty() && picture_is_an_input(options, error)) return fail(error);
    if (!options.svg.empty() && !picture_may_replace(options.svg, error)) return fail(error);
    ExitStatus checked = ExitStatus::clean;
    if (!options.program.empty() && options.svg.empty() && check_in_one_reading(options, checked)) return checked;

    ClSummary summary{};
    std::string excerpt;
    if (!summarise_file(options.file, summary, error, excerpt)) return fail(error, excerpt);
    print_summary(stdout, options.file, summary);
    std::size_t statements = 0;
    for (std::size_t n : summary.count) statements += n;

    // The picture is drawn in the check's own pass over the file, or in one of its own.
    std::unique_ptr<PictureDraft> draft;
    if (!options.svg.empty()) {
        draft = std::make_unique<PictureDraft>();
        picture_begin(*draft, options.file, summary, !options.program.empty());
    }

    ExitStatus status = ExitStatus::clean;
    if (!options.program.empty()) {
        CheckSettings settings{options.program, options.controller, options.start_given,
                               options.start_x, options.start_y,    options.start_z};
        auto check = std::make_unique<ProgramCheck>();
        if (!check_program(options.file, summary, settings, *check, draft.get(), error)) return fail(error);
        print_check(stdout, options.program, statements, *check);
        if (check_found_something(*check)) status = ExitStatus::findings;
        if (draft) picture_note_check(draft->picture, options.program, *check);
    } else if (draft && !draw_file(options.file, *draft, error)) {
        return fail(error);
    }

    if (draft) {
        picture_finish(*draft);
        if (!write_text_file(options.svg, svg_document(draft->picture), error)) return fail(error);
        std::printf("\nPicture written to %s\n", shown_name(options.svg).c_str());
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    use_binary_standard_streams();
    return process_status(with_report_written(run_clview(platform_arguments(argc, argv)), "clview"));
}
