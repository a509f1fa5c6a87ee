// ncsplit: rewrites the arcs of a part program that cross an axis of their
// circle as one block per quadrant, which nc2cl and the controller follow.
#include <cstdio>
#include <string>

#include "base/exit_status.h"
#include "base/out_of_memory.h"
#include "base/standard_streams.h"
#include "inspect/report_text.h"
#include "ncsplit/fixed_file.h"
#include "ncsplit/fixed_target.h"
#include "ncsplit/options.h"
#include "ncsplit/repair.h"
#include "ncsplit/report.h"
#include "options/program_answers.h"
#include "options/usage_words.h"
#include "platform/arguments.h"
#include "platform/name_display.h"

namespace {

ExitStatus fail(const std::string& message)
{
    // Standard output goes first, so that text still waiting there is not overtaken by the message
    // when both streams end at one terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "ncsplit: %s\n", shown_name(message).c_str());
    return ExitStatus::failed;
}

// The checks on the names and the question about FIXED.TXT come before the program is read, so a
// refusal costs no repair work. `options` belongs to main, which passes its program name on as
// well.
ExitStatus run_ncsplit(const ProgramArguments& arguments, SplitOptions& options)
{
    std::string error;
    if (!parse_split_options(arguments.argc(), arguments.argv.data(), &arguments.expansions, options, error)) {
        return print_usage_error(printable(usage_line("ncsplit", error)));
    }
    if (options.help) return print_help(split_help_text);
    if (options.version) return print_version("ncsplit");
    // Must stand before fixed_may_replace: otherwise -f or a yes would let the repair through to
    // the program itself. With --report-only it still applies once a second name is given.
    if (!options.fixed.empty() && same_file(options.program, options.fixed)) {
        return fail(options.fixed + " is the part program itself; the repair goes to another file");
    }
    if (!options.report_only && !options.fixed.empty() && !fixed_may_replace(options.fixed, options.force, error)) {
        return fail(error);
    }

    ProgramRepair repair;
    if (!repair_program(options.program, repair, error)) return fail(error);
    // A program of another dialect is neither repaired nor copied: what it
    // means is not what nc2cl reads.
    if (dialect_foreign(repair.dialect)) {
        print_foreign(stderr, options.program, repair);
        return ExitStatus::findings;
    }
    print_repairs(stderr, options.program, repair);
    // The report is out before writing starts, so a failed write does not lose it. Blocks left
    // unchanged do not stop the file from being written.
    if (!options.report_only && !options.fixed.empty() && !write_fixed(options.fixed, repair, error))
        return fail(error);
    // One block left unchanged among many splits is enough for findings; a program in which no
    // block needed a repair gives clean.
    return left_unrepaired(repair) || holds_no_block(repair) ? ExitStatus::findings : ExitStatus::clean;
}

} // namespace

int main(int argc, char** argv)
{
    use_binary_standard_streams();
    SplitOptions options;
    const ExitStatus status =
        unless_memory_runs_out("ncsplit", "repairing", options.program, "nothing was written",
                               [&] { return run_ncsplit(platform_arguments(argc, argv), options); });
    return process_status(with_report_written(status, "ncsplit"));
}
