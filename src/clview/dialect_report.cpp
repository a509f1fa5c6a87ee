/*
 * Prints one line for a program in the accepted dialect, or a headline with the number of foreign
 * kinds followed by the lines of dialect_lines.
 */
#include "clview/dialect_report.h"

#include "inspect/report_text.h"
#include "platform/name_display.h"

void print_dialect(std::FILE* out, const std::string& program, const DialectVerdict& verdict)
{
    if (!dialect_foreign(verdict)) {
        std::fprintf(out, "\nDialect: %s is in the dialect nc2cl reads (H33/H55): no construct of another dialect\n",
                     shown_name(program).c_str());
        return;
    }
    const std::size_t kinds = dialect_kind_count(verdict);
    std::fprintf(out, "\nDialect: FOREIGN: %s is not in the dialect nc2cl reads (H33/H55): %zu %s of another dialect\n",
                 shown_name(program).c_str(), kinds, kinds == 1 ? "kind of construct" : "kinds of construct");
    // Each line starts with the program's name, shown as a name; the rest
    // quotes the program's bytes.
    const std::string shown = shown_name(program);
    for (const std::string& line : dialect_lines(program, verdict)) {
        // A leading program name is cut off and shown by shown_name, the rest by printable: for
        // program "a.nc", the line "a.nc rest" splits into "a.nc" and " rest". A line without that
        // start goes whole through printable.
        const bool named = line.compare(0, program.size(), program) == 0;
        std::fprintf(out, "%s%s\n", named ? shown.c_str() : "",
                     printable(named ? std::string_view(line).substr(program.size()) : line).c_str());
    }
}
