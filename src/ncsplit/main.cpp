// ncsplit: rewrites the arcs of a part program that cross an axis of their
// circle as one block per quadrant, which nc2cl and the controller follow.
#include <cstdio>
#include <string>

#include "inspect/report_text.h"
#include "ncsplit/fixed_file.h"
#include "ncsplit/options.h"
#include "ncsplit/repair.h"
#include "ncsplit/report.h"

namespace {

constexpr int status_repaired = 0;
constexpr int status_left = 1;
constexpr int status_error = 2;

int fail(const std::string& message)
{
    std::fflush(stdout);
    std::fprintf(stderr, "ncsplit: %s\n", printable(message).c_str());
    return status_error;
}

} // namespace

int main(int argc, char** argv)
{
    SplitOptions options;
    std::string error;
    if (!parse_split_options(argc, argv, options, error)) {
        fail(error);
        std::fputs(split_usage_text, stderr);
        return status_error;
    }
    if (options.help) {
        std::fputs(split_help_text, stdout);
        return std::fflush(stdout) == 0 ? status_repaired : status_error;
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
        return status_left;
    }
    print_repairs(stderr, options.program, repair);
    if (!options.report_only && !options.fixed.empty() && !write_fixed(options.fixed, repair, error))
        return fail(error);
    return left_unrepaired(repair) ? status_left : status_repaired;
}
