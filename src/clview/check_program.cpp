#include "clview/check_program.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "clfile/statement_texts.h"
#include "clview/report_text.h"

namespace {

const char* controller_name(int controller) { return controller == 1 ? "H33" : "H55"; }

std::size_t matching_lines(const ClFile& cl, const Replay& replay)
{
    const std::size_t n = std::min(cl.statements.size(), replay_line_count(replay));
    std::size_t i = 0;
    while (i < n && cl_line_text(cl, i) == replay_line(replay, i)) ++i;
    return i;
}

bool all_match(const ClFile& cl, const Replay& replay, std::size_t matching)
{
    return matching == cl.statements.size() && matching == replay_line_count(replay);
}

// The start point as the operator typed it, as far as the file tells: the
// FROM numbers, rounded to single precision as the dialogue rounds a reply.
void start_from_file(const ClFile& cl, ReplaySettings& settings)
{
    const std::string values(cl_line_text(cl, 2).substr(start_word.size()));
    const char* at = values.c_str();
    char* end = nullptr;
    settings.start_x = std::strtof(at, &end);
    settings.start_y = std::strtof(end + 1, &end);
    settings.start_z = std::strtof(end + 1, &end);
}

bool is_arc_mode(ReplayedMotion motion)
{
    return motion == ReplayedMotion::arc || motion == ReplayedMotion::full_circle || motion == ReplayedMotion::arc_xz ||
           motion == ReplayedMotion::arc_yz;
}

std::size_t chain_points_of(const Replay& replay, const ReplayedBlock& block)
{
    std::size_t points = 0;
    for (std::size_t k = 0; k < block.statement_count; ++k) {
        if (replay_line(replay, block.first_statement + k).substr(0, point_word.size()) == point_word) ++points;
    }
    return points == 0 ? 0 : points - 1;
}

void judge_blocks(ProgramCheck& check)
{
    for (std::size_t i = 0; i < check.replay.blocks.size(); ++i) {
        const ReplayedBlock& block = check.replay.blocks[i];
        if (!is_arc_mode(block.motion)) continue;
        ++check.arc_blocks;
        BlockReport report{};
        report.block = i;
        if (block.motion == ReplayedMotion::arc) {
            report.findings = check_arc(block);
            report.chain_points = chain_points_of(check.replay, block);
            if (!has_findings(report.findings)) continue;
        }
        check.reports.push_back(report);
    }
    for (std::size_t i = 0; i < check.replay.blocks.size(); ++i) {
        if (!check.replay.blocks[i].word_findings.empty()) check.word_reports.push_back(i);
    }
}

std::string location(const std::string& program, const ReplayedBlock& block)
{
    std::string text = printable(program) + ":" + std::to_string(block.line) + ":";
    if (block.column > 1) text += std::to_string(block.column) + ":";
    return text;
}

void print_arc_findings(std::FILE* out, const ReplayedBlock& block, const BlockReport& report)
{
    const ArcFindings& f = report.findings;
    const ArcGeometry& arc = block.arc;
    if (f.without_centre) {
        std::fprintf(out, "    no I and J: the circle has radius 0 and the arc is written as one straight move\n");
        return;
    }
    if (f.off_circle) {
        std::fprintf(out, "    end point %s mm off the circle: %s mm from the centre, the radius is %s\n",
                     fixed(f.off_by, 2).c_str(), fixed(f.end_distance, 2).c_str(), fixed(arc.radius, 2).c_str());
    }
    if (f.stops_short) {
        std::string why;
        if (arc.chain_bounded) {
            why = "no chain is written for a radius this size";
        } else if (f.outside_quadrant) {
            why = "end point outside the quadrant of the start (at " + fixed(f.end_degrees, 1) +
                  " degrees; the chain runs to " + fixed(f.chain_end_degrees, 1) + ")";
        } else {
            why = "the chain stops short";
        }
        std::fprintf(out,
                     "    %s: the chain covers %s of the %s degrees, the other %s degrees are one chord, up to %s mm "
                     "off the arc\n",
                     why.c_str(), fixed(f.covered_degrees, 1).c_str(), fixed(f.sweep_degrees, 1).c_str(),
                     fixed(f.lost_degrees, 1).c_str(), fixed(f.chord_deviation, 2).c_str());
    }
    std::fprintf(out, "    circle   centre %s,%s, radius %s, %s; chain of %zu %s\n", fixed(arc.centre_x, 2).c_str(),
                 fixed(arc.centre_y, 2).c_str(), fixed(arc.radius, 2).c_str(),
                 arc.clockwise ? "clockwise (G02)" : "counter-clockwise (G03)", report.chain_points,
                 report.chain_points == 1 ? "point" : "points");
    if (f.stops_short && f.outside_quadrant && !arc.chain_bounded) {
        std::fprintf(out, "    ncsplit splits it into one block per quadrant of its circle\n");
    }
}

void print_report(std::FILE* out, const std::string& program, const ProgramCheck& check, const BlockReport& report)
{
    const ReplayedBlock& block = check.replay.blocks[report.block];
    const std::string where = location(program, block);
    const std::string text = printable(block.text);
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
        print_arc_findings(out, block, report);
        break;
    }
}

} // namespace

bool check_program(const ClFile& cl, const CheckSettings& settings, ProgramCheck& check, std::string& error)
{
    check = ProgramCheck{};
    ReplaySettings replay_settings{};
    replay_settings.tool = std::string(cl_line_text(cl, 1).substr(tool_word.size()));
    if (settings.start_given) {
        replay_settings.start_x = settings.start_x;
        replay_settings.start_y = settings.start_y;
        replay_settings.start_z = settings.start_z;
    } else {
        start_from_file(cl, replay_settings);
    }
    check.start_x = replay_settings.start_x;
    check.start_y = replay_settings.start_y;
    check.start_z = replay_settings.start_z;
    check.start_given = settings.start_given;

    if (settings.controller != 0) {
        replay_settings.controller = settings.controller;
        if (!replay_program(settings.program, replay_settings, check.replay, error)) return false;
        check.controller = settings.controller;
        check.controller_note = std::string(controller_name(settings.controller)) + " (given)";
        check.matching_lines = matching_lines(cl, check.replay);
    } else {
        // The controller only decides the feed statements: a file is tried
        // against both, and the one that gives it (or comes closer) is taken.
        Replay h55;
        replay_settings.controller = 1;
        if (!replay_program(settings.program, replay_settings, check.replay, error)) return false;
        replay_settings.controller = 2;
        if (!replay_program(settings.program, replay_settings, h55, error)) return false;
        const std::size_t h33_lines = matching_lines(cl, check.replay);
        const std::size_t h55_lines = matching_lines(cl, h55);
        const bool h33_gives = all_match(cl, check.replay, h33_lines);
        const bool h55_gives = all_match(cl, h55, h55_lines);
        check.controller = 1;
        check.matching_lines = h33_lines;
        if (h33_gives && h55_gives) {
            check.controller_note = "H33 or H55 (both give this file)";
        } else if (h33_gives) {
            check.controller_note = "H33 (inferred from the file)";
        } else if (h55_gives || h55_lines > h33_lines) {
            check.controller = 2;
            check.matching_lines = h55_lines;
            check.replay = std::move(h55);
            check.controller_note = h55_gives ? "H55 (inferred from the file)"
                                              : "H55 (neither controller gives this file; H55 comes closer)";
        } else {
            check.controller_note = "H33 (neither controller gives this file; H33 comes closer)";
        }
    }
    check.matches = all_match(cl, check.replay, check.matching_lines);
    judge_blocks(check);
    return true;
}

void print_check(std::FILE* out, const std::string& program, const ClFile& cl, const ProgramCheck& check)
{
    std::fprintf(out, "\nPart program %s, controller %s, start point %s,%s,%s %s\n", printable(program).c_str(),
                 check.controller_note.c_str(), fixed(check.start_x, 2).c_str(), fixed(check.start_y, 2).c_str(),
                 fixed(check.start_z, 2).c_str(), check.start_given ? "(given)" : "(from FROM)");
    if (check.matches) {
        std::fprintf(out, "  the file is exactly what nc2cl writes for this program: %zu statements from %zu blocks\n",
                     cl.statements.size(), check.replay.blocks.size());
    } else {
        // Both end in FINI, and FINI stands last only: they differ before either ends.
        const std::size_t line = check.matching_lines;
        std::fprintf(out, "  MISMATCH: the file is not what nc2cl writes for this program\n");
        std::fprintf(out, "  first difference at line %zu:\n", line + 1);
        if (line < cl.statements.size()) {
            std::fprintf(out, "    file        %s\n", quoted_printable(cl_line_text(cl, line)).c_str());
        }
        if (line < replay_line_count(check.replay)) {
            std::fprintf(out, "    conversion  %s\n", quoted_printable(replay_line(check.replay, line)).c_str());
        }
    }

    std::fprintf(out, "\nArc check: %zu %s in arc mode, ", check.arc_blocks,
                 check.arc_blocks == 1 ? "block" : "blocks");
    if (check.reports.empty())
        std::fprintf(out, "none reported\n");
    else
        std::fprintf(out, "%zu reported\n", check.reports.size());
    for (const BlockReport& report : check.reports) print_report(out, program, check, report);

    const std::size_t blocks = check.replay.blocks.size();
    std::fprintf(out, "\nWord check: %zu %s, ", blocks, blocks == 1 ? "block" : "blocks");
    if (check.word_reports.empty())
        std::fprintf(out, "none reported\n");
    else
        std::fprintf(out, "%zu reported\n", check.word_reports.size());
    for (std::size_t index : check.word_reports) {
        const ReplayedBlock& block = check.replay.blocks[index];
        std::fprintf(out, "%s word read otherwise: %s\n", location(program, block).c_str(),
                     printable(block.text).c_str());
        for (const std::string& finding : block.word_findings)
            std::fprintf(out, "    %s\n", printable(finding).c_str());
    }
}

bool check_found_something(const ProgramCheck& check)
{
    return !check.matches || !check.reports.empty() || !check.word_reports.empty();
}
