// ncsplit: rewrites the arcs of a part program that cross an axis of their
// circle as one block per quadrant, which nc2cl and the controller follow.
#include <cstdio>
#include <string>

#include "base/exit_status.h"
#include "base/standard_streams.h"
#include "inspect/report_text.h"
#include "ncsplit/fixed_file.h"
#include "ncsplit/options.h"
#include "ncsplit/repair.h"
#include "ncsplit/report.h"

namespace {

// ncsplit's process statuses as they stand: a block left unchanged is 1,
// and an error of any kind (a file, the options) is 2.
int ncsplit_process_status(ExitStatus status)
{
    switch (status) {
    case ExitStatus::clean: return 0;
    case ExitStatus::findings: return 1;
    case ExitStatus::failed:
    case ExitStatus::usage: return 2;
    }
    return 2;
}

ExitStatus fail(const std::string& message)
{
    std::fflush(stdout);
    std::fprintf(stderr, "ncsplit: %s\n", printable(message).c_str());
    return ExitStatus::failed;
}

ExitStatus run_ncsplit(int argc, char** argv)
{
    SplitOptions options;
    std::string error;
    if (!parse_split_options(argc, argv, options, error)) {
        fail(error);
        std::fputs(split_usage_text, stderr);
        return ExitStatus::usage;
    }
    if (options.help) {
        std::fputs(split_help_text, stdout);
        return std::fflush(stdout) == 0 ? ExitStatus::clean : ExitStatus::failed;
    }
    if (!options.fixed.empty() && same_file(options.program, options.fixed)) {
        return fail(options.fixed + " is the part program itself; the repair goes to another file");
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
    if (!options.report_only && !options.fixed.empty() && !write_fixed(options.fixed, repair, error))
        return fail(error);
    return left_unrepaired(repair) ? ExitStatus::findings : ExitStatus::clean;
}

} // namespace

int main(int argc, char** argv)
{
    use_binary_standard_streams();
    return ncsplit_process_status(run_ncsplit(argc, argv));
}
