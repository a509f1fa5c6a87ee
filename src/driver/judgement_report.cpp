/*
 * Feeds a ProgramJudgement while the block loop runs and prints what it gathered afterwards.
 * judging_watch ties three callbacks to one JudgingWatch: those for interpreted blocks and arcs
 * judge first and then pass the call to the optional next watch, while the one for emitted blocks
 * only passes it on. The two report functions read the filled judgement, one as ready-made lines,
 * the other kind by kind through the name switches.
 */
#include "driver/judgement_report.h"

#include <string_view>

#include "inspect/report_text.h"
#include "record/judgement_texts.h"

namespace {

// Judging comes before the hand-over, so a block is judged even when the next watch answers false.
// The result is that watch's own answer, or true when there is no next watch or it has no
// interpreted callback; the judgement never alters it.
bool judge_interpreted(void* context, const ConversionState& state)
{
    const JudgingWatch& watch = *static_cast<JudgingWatch*>(context);
    judge_block_words(*watch.judgement, state);
    const BlockWatch* then = watch.then;
    return then == nullptr || then->interpreted == nullptr || then->interpreted(then->context, state);
}

void judge_emitted(void* context, const ConversionState& state)
{
    const BlockWatch* then = static_cast<JudgingWatch*>(context)->then;
    if (then != nullptr && then->emitted != nullptr) then->emitted(then->context, state);
}

// A kind of the verdict by its Russian name; one without a name of its own
// is still told, by its words.
std::string_view foreign_name(ForeignKind kind)
{
    switch (kind) {
    case ForeignKind::o_word: return msg_foreign_o_word;
    case ForeignKind::subprogram: return msg_foreign_subprogram;
    case ForeignKind::homing: return msg_foreign_homing;
    case ForeignKind::millimetres: return msg_foreign_millimetres;
    case ForeignKind::lathe: return msg_foreign_lathe;
    case ForeignKind::tool_change: return msg_foreign_tool_change;
    case ForeignKind::extrusion: return msg_foreign_extrusion;
    case ForeignKind::absolute: return msg_foreign_absolute;
    case ForeignKind::non_motion_axes: return msg_foreign_non_motion_axes;
    case ForeignKind::decimal_point: return msg_foreign_decimal_point;
    case ForeignKind::inch: return msg_foreign_inch;
    case ForeignKind::parameters: return msg_foreign_parameters;
    case ForeignKind::probing: return msg_foreign_probing;
    case ForeignKind::extra_axes: return msg_foreign_extra_axes;
    case ForeignKind::cutter_compensation: return msg_foreign_cutter_compensation;
    case ForeignKind::feed_mode: return msg_foreign_feed_mode;
    case ForeignKind::canned_cycle: return msg_foreign_canned_cycle;
    case ForeignKind::diameter_mode: return msg_foreign_diameter_mode;
    case ForeignKind::block_delete: return msg_foreign_block_delete;
    case ForeignKind::polar: return msg_foreign_polar;
    case ForeignKind::spline: return msg_foreign_spline;
    case ForeignKind::helix_turns: return msg_foreign_helix_turns;
    case ForeignKind::semicolon_comment: return msg_foreign_semicolon_comment;
    case ForeignKind::lower_case: return msg_foreign_lower_case;
    // Because of this default a compiler's usual warning about unhandled enumerators stays silent:
    // a new kind without a case here gets the general text.
    default: break;
    }
    return msg_foreign_other;
}

std::string_view arc_name(ArcFindingKind kind)
{
    switch (kind) {
    case ArcFindingKind::without_centre: return msg_arc_without_centre;
    case ArcFindingKind::off_circle: return msg_arc_off_circle;
    case ArcFindingKind::ambiguous: return msg_arc_ambiguous;
    case ArcFindingKind::no_chain: return msg_arc_no_chain;
    case ArcFindingKind::outside_quadrant: return msg_arc_outside_quadrant;
    case ArcFindingKind::stops_short: return msg_arc_stops_short;
    default: break;
    }
    return msg_arc_other;
}

void judge_arc_block(void* context, const ConversionState& state, const ArcGeometry& arc)
{
    const JudgingWatch& watch = *static_cast<JudgingWatch*>(context);
    judge_arc(*watch.judgement, state, arc);
    const BlockWatch* then = watch.then;
    if (then != nullptr && then->arc != nullptr) then->arc(then->context, state, arc);
}

} // namespace

// The result holds the address of `watch`, so that object, its judgement and its next watch must
// outlive every use of the returned BlockWatch.
BlockWatch judging_watch(JudgingWatch& watch) { return {&watch, judge_interpreted, judge_emitted, judge_arc_block}; }

void report_judgement_lines(Console& console, const std::string& shown_name, const ProgramJudgement& judgement)
{
    for (const std::string& line : judgement_lines(shown_name, judgement)) {
        console_bytes(console, line);
        console_bytes(console, "\n");
    }
}

void report_judgement_russian(Console& console, const ProgramJudgement& judgement)
{
    for (const JudgedKind& kind : judged_kinds(judgement)) {
        console_text(console, msg_judged_before_line);
        console_bytes(console, std::to_string(kind.line));
        if (kind.column > 1) {
            console_text(console, msg_judged_column);
            console_bytes(console, std::to_string(kind.column));
        }
        console_bytes(console, ": ");
        // The arc flag decides which of the two kind fields is read; an example in brackets
        // follows only for kinds that are not arcs, and only when there is one.
        console_text(console, kind.arc ? arc_name(kind.arc_kind) : foreign_name(kind.kind));
        if (!kind.arc && !kind.example.empty()) {
            console_bytes(console, " (");
            console_bytes(console, printable(kind.example));
            console_bytes(console, ")");
        }
        console_text(console, msg_judged_blocks);
        console_bytes(console, std::to_string(kind.blocks));
        console_bytes(console, "\n");
    }
}
