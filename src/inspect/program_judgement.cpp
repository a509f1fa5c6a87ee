/*
 * Gathers the findings of a program block by block into one ProgramJudgement and later turns them
 * into report lines. judge_block_words feeds the dialect verdict and judge_arc the arc tallies;
 * judged_kinds merges both, and judgement_lines words the result. Blocks must come in program
 * order, because the carry links the blocks of a long line and each arc tally keeps the place of
 * the first block given. The counters have no initialisers, so a judgement has to start
 * value-initialised.
 */
#include "inspect/program_judgement.h"

#include <string_view>

#include "inspect/arc_check.h"
#include "inspect/plain_block.h"
#include "inspect/report_text.h"
#include "motion/arc_geometry.h"
#include "record/source_location.h"

namespace {

void take_arc(ProgramJudgement& judgement, const ConversionState& state, const ArcGeometry& arc)
{
    // A full circle is refused with a block message of the converter's own.
    if (arc.full_circle) return;
    const ArcFindings findings = check_arc(arc, state.prev_x, state.prev_y);
    if (!has_findings(findings)) return;
    for (const ArcFindingKind kind : arc_finding_kinds_of(findings, arc)) {
        ArcKindTally& tally = judgement.arcs[static_cast<std::size_t>(kind)];
        // Each block is counted, but only the first goes on to store its place and build its text.
        // A block with several kinds adds to the tally of each.
        if (tally.blocks++ != 0) continue;
        tally.line = static_cast<std::size_t>(state.block_line);
        tally.column = static_cast<std::size_t>(state.block_column);
        tally.text = arc_finding_text(kind, findings, arc, state.prev_x, state.prev_y);
    }
}

// The verdict's part of a block.
void take_words(ProgramJudgement& judgement, const ConversionState& state)
{
    std::string_view text(state.block_text);
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    // Most blocks of a program in the converter's dialect need no reading.
    if (state.block_column == 1) judgement.carry = LineCarry{};
    const bool carried = judgement.carry.in_comment || judgement.carry.in_semicolon;
    const bool arc_mode = state.motion_mode == motion_clockwise || state.motion_mode == motion_counter_clockwise;
    // Skipping the reading leaves the carry right, because a plain block holds no byte that opens
    // or closes a comment, a quote or a line of other text.
    if (!carried && plain_block(text, arc_mode)) return;
    const LineReading reading = read_line(text, static_cast<std::size_t>(state.block_column), judgement.carry);
    dialect_take(judgement.dialect, static_cast<std::size_t>(state.block_line),
                 static_cast<std::size_t>(state.block_column), block_dialect(reading, state.motion_mode));
}

} // namespace

void judge_block_words(ProgramJudgement& judgement, const ConversionState& state) { take_words(judgement, state); }

void judge_arc(ProgramJudgement& judgement, const ConversionState& state, const ArcGeometry& arc)
{
    take_arc(judgement, state, arc);
}

// Stops at the first sign of either sort, without building the list of kinds.
bool judgement_found(const ProgramJudgement& judgement)
{
    if (dialect_foreign(judgement.dialect)) return true;
    for (const ArcKindTally& tally : judgement.arcs) {
        if (tally.blocks != 0) return true;
    }
    return false;
}

std::vector<JudgedKind> judged_kinds(const ProgramJudgement& judgement)
{
    std::vector<JudgedKind> kinds;
    for (const DialectFinding& found : dialect_findings(judgement.dialect)) {
        const KindTally& t = *found.tally;
        // The arc kind is only a filler here, as ForeignKind{} is below; `arc` tells which of the
        // two to read.
        kinds.push_back({false, found.kind, ArcFindingKind::other, t.line, t.column, t.blocks, t.example, found.text});
    }
    // The index is the value of the kind, as in take_arc, so the arc findings come in the order of
    // the enumeration.
    for (std::size_t k = 0; k < arc_finding_kinds; ++k) {
        const ArcKindTally& t = judgement.arcs[k];
        // Without a block the place and the text were never set.
        if (t.blocks == 0) continue;
        kinds.push_back({true,
                         ForeignKind{},
                         static_cast<ArcFindingKind>(k),
                         t.line,
                         t.column,
                         t.blocks,
                         {},
                         "arc definition error: " + t.text});
    }
    return kinds;
}

std::vector<std::string> judgement_lines(const std::string& name, const ProgramJudgement& judgement)
{
    std::vector<std::string> lines;
    for (const JudgedKind& kind : judged_kinds(judgement)) {
        // Only the text goes through printable here; it may quote the program's own bytes.
        lines.push_back(source_location(name, static_cast<long>(kind.line), static_cast<long>(kind.column)) + " " +
                        printable(kind.text) + "; in " + std::to_string(kind.blocks) +
                        (kind.blocks == 1 ? " block" : " blocks"));
    }
    return lines;
}
