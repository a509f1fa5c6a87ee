/*
 * Prints the dialect verdict as one headline, followed, for a foreign program, by the lines
 * dialect_lines makes of it.
 */
#include "clview/dialect_report.h"

#include "inspect/report_text.h"

void print_dialect(std::FILE* out, const std::string& program, const DialectVerdict& verdict)
{
    if (!dialect_foreign(verdict)) {
        std::fprintf(out, "\nDialect: %s is in the dialect nc2cl reads (H33/H55): no construct of another dialect\n",
                     printable(program).c_str());
        return;
    }
    const std::size_t kinds = dialect_kind_count(verdict);
    std::fprintf(out, "\nDialect: FOREIGN: %s is not in the dialect nc2cl reads (H33/H55): %zu %s of another dialect\n",
                 printable(program).c_str(), kinds, kinds == 1 ? "kind of construct" : "kinds of construct");
    // The line goes in as an argument of %s, so a percent sign in it prints as itself.
    for (const std::string& line : dialect_lines(program, verdict)) std::fprintf(out, "%s\n", printable(line).c_str());
}
