/*
 * Prints a finished check as text, in a fixed order: dialect verdict, comparison with the file,
 * reported arcs, then blocks with words read otherwise. print_check only reads the ProgramCheck
 * and decides nothing about the program itself, apart from withholding the ncsplit hint when the
 * dialect is foreign. Names and program text go through printable or quoted_printable before they
 * reach the output. check_found_something condenses the same data to one yes or no.
 */
#include "clview/check_report.h"

#include "clview/dialect_report.h"
#include "inspect/arc_findings_text.h"
#include "inspect/report_text.h"
#include "record/source_location.h"

namespace {

// The name is made printable before the line and column are joined to it, because callers print
// the result as it stands.
std::string location(const std::string& program, const ReplayedBlock& block)
{
    return source_location(printable(program), static_cast<long>(block.line), static_cast<long>(block.column));
}

// `splits`: ncsplit would rewrite the block, which it does only in a program of the dialect.
void print_arc_findings(std::FILE* out, const ReplayedBlock& block, const BlockReport& report, bool splits)
{
    const ArcFindings& f = report.findings;
    const ArcGeometry& arc = block.arc;
    for (const std::string& text : arc_findings_texts(f, arc, block.start_x, block.start_y))
        std::fprintf(out, "    %s\n", text.c_str());
    // Without a centre there is no circle to describe, so the report of such a block ends with its
    // findings.
    if (f.without_centre) return;
    std::fprintf(out, "    circle   centre %s,%s, radius %s, %s; chain of %zu %s\n", fixed(arc.centre_x, 2).c_str(),
                 fixed(arc.centre_y, 2).c_str(), fixed(arc.radius, 2).c_str(),
                 arc.clockwise ? "clockwise (G02)" : "counter-clockwise (G03)", report.chain_points,
                 report.chain_points == 1 ? "point" : "points");
    if (splits) std::fprintf(out, "    ncsplit splits it into one block per quadrant of its circle\n");
}

void print_report(std::FILE* out, const std::string& program, const BlockReport& report, bool splits)
{
    const ReplayedBlock& block = report.block;
    const std::string where = location(program, block);
    const std::string text = printable(block.text);
    // Refused motions carry no findings, since take_piece calls check_arc for plain arcs only.
    // They get a fixed text here, and the default case prints what was found for a judged arc.
    switch (block.motion) {
    case ReplayedMotion::full_circle:
        std::fprintf(out, "%s block refused: %s\n", where.c_str(), text.c_str());
        std::fprintf(out, "    full circle: both X and Y increments are zero in arc mode; nothing is written for it\n");
        break;
    case ReplayedMotion::arc_xz:
    case ReplayedMotion::arc_yz:
        std::fprintf(out, "%s block refused: %s\n", where.c_str(), text.c_str());
        std::fprintf(
            out,
            "    arc in the %s plane (%s): nothing is written for it, and the converter warns that the file must not be used\n",
            block.motion == ReplayedMotion::arc_xz ? "XZ" : "YZ",
            block.motion == ReplayedMotion::arc_xz ? "G18" : "G19");
        break;
    default:
        std::fprintf(out, "%s arc definition error: %s\n", where.c_str(), text.c_str());
        // The hint needs both conditions: a program whose dialect is not foreign, and a block that
        // ncsplit would rewrite.
        print_arc_findings(out, block, report, splits && block.ncsplit_splits);
        break;
    }
}

} // namespace

// `statements` is printed only for a match, where the file and the conversion hold the same number
// of them.
void print_check(std::FILE* out, const std::string& program, std::size_t statements, const ProgramCheck& check)
{
    print_dialect(out, program, check.dialect);
    std::fprintf(out, "\nPart program %s, controller %s, start point %s,%s,%s %s\n", printable(program).c_str(),
                 check.controller_note.c_str(), fixed(check.start_x, 2).c_str(), fixed(check.start_y, 2).c_str(),
                 fixed(check.start_z, 2).c_str(), check.start_given ? "(given)" : "(from FROM)");
    if (check.matches) {
        std::fprintf(out, "  the file is exactly what nc2cl writes for this program: %zu statements from %zu blocks\n",
                     statements, check.blocks);
    } else {
        // Both end in FINI, and FINI stands last only: they differ before either ends.
        const std::size_t line = check.matching_lines;
        std::fprintf(out, "  MISMATCH: the file is not what nc2cl writes for this program\n");
        std::fprintf(out, "  first difference at line %zu:\n", line + 1);
        // The flags tell an absent statement from an empty one: a file that goes on after the
        // conversion's last statement sets only file_has_line.
        if (check.file_has_line) std::fprintf(out, "    file        %s\n", quoted_printable(check.file_line).c_str());
        if (check.conversion_has_line) {
            std::fprintf(out, "    conversion  %s\n", quoted_printable(check.conversion_line).c_str());
        }
    }

    std::fprintf(out, "\nArc check: %zu %s in arc mode, ", check.arc_blocks,
                 check.arc_blocks == 1 ? "block" : "blocks");
    if (check.reports.empty())
        std::fprintf(out, "none reported\n");
    else
        std::fprintf(out, "%zu reported\n", check.reports.size());
    // The verdict covers the whole program, so it is settled once and applies to each arc reported
    // below.
    const bool splits = !dialect_foreign(check.dialect);
    for (const BlockReport& report : check.reports) print_report(out, program, report, splits);

    const std::size_t blocks = check.blocks;
    std::fprintf(out, "\nWord check: %zu %s, ", blocks, blocks == 1 ? "block" : "blocks");
    if (check.word_reports.empty())
        std::fprintf(out, "none reported\n");
    else
        std::fprintf(out, "%zu reported\n", check.word_reports.size());
    // A block can stand in both lists, because take_piece judges its arc and its words separately.
    for (const ReplayedBlock& block : check.word_reports) {
        std::fprintf(out, "%s word read otherwise: %s\n", location(program, block).c_str(),
                     printable(block.text).c_str());
        for (const std::string& finding : block.word_findings)
            std::fprintf(out, "    %s\n", printable(finding).c_str());
    }
}

// The dialect counts by itself: a file that matches exactly, with both lists empty, still gives
// true when the verdict is foreign.
bool check_found_something(const ProgramCheck& check)
{
    return !check.matches || !check.reports.empty() || !check.word_reports.empty() || dialect_foreign(check.dialect);
}
