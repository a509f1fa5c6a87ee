/*
 * Puts the outcome of a repair into words and prints it to the stream the caller gives.
 * run_ncsplit takes one of two ways: print_foreign when the dialect is another one, print_repairs
 * otherwise. The latter gets the wording of a block from repair_text and sets the place of the
 * block before it.
 */
#include "ncsplit/report.h"

#include "inspect/report_text.h"
#include "platform/name_display.h"
#include "record/source_location.h"

std::string repair_text(const BlockRepair& block)
{
    if (!block.split) {
        std::string text = "left unchanged: ";
        text += printable(block.reason);
        return text;
    }
    std::string text = "split into ";
    text += std::to_string(block.lines.size());
    text += " arcs at ";
    const std::size_t n = block.axis_degrees.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Angles 90, 180 and 270 give "90, 180 and 270": nothing before the first, " and " before
        // the last, a comma before those between.
        if (k > 0) text += k + 1 == n ? " and " : ", ";
        text += std::to_string(block.axis_degrees[k]);
    }
    text += " degrees";
    return text;
}

void print_repairs(std::FILE* out, const std::string& program, const ProgramRepair& repair)
{
    const std::string name = shown_name(program);
    for (const BlockRepair& block : repair.blocks) {
        const std::string line = located_message(name, block.line, block.column, repair_text(block));
        std::fprintf(out, "%s\n", line.c_str());
    }
    if (holds_no_block(repair)) {
        // Lines count from 1, so 0 is free to mean the program as a whole.
        std::fprintf(out, "%s not a single block in the part program: nc2cl writes a file without a move\n",
                     source_location(name, 0).c_str());
    }
}

void print_foreign(std::FILE* out, const std::string& program, const ProgramRepair& repair)
{
    const std::size_t kinds = dialect_kind_count(repair.dialect);
    std::fprintf(out, "%s not in the dialect nc2cl reads (H33/H55), nothing rewritten: %zu %s of another dialect\n",
                 source_location(shown_name(program), 0).c_str(), kinds,
                 kinds == 1 ? "kind of construct" : "kinds of construct");
    // Each line starts with the program's name, shown as a name; the rest
    // quotes the program's bytes.
    const std::string shown = shown_name(program);
    for (const std::string& line : dialect_lines(program, repair.dialect)) {
        // For the program A.TXT, a line "A.TXT:1: inch" is cut after the name and printed as the
        // shown name plus ":1: inch". A line that does not begin with the name goes through
        // printable whole.
        const bool named = line.compare(0, program.size(), program) == 0;
        std::fprintf(out, "%s%s\n", named ? shown.c_str() : "",
                     printable(named ? std::string_view(line).substr(program.size()) : line).c_str());
    }
}
