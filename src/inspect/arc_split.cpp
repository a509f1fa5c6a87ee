/*
 * Decides whether an arc block can be replaced by one block per quadrant, and builds those blocks.
 * The line's words give a circle on the grid of hundredths, the circle is cut at its axes, and the
 * pieces are written as lines and tried on a probe of the converter. Only a split whose pieces all
 * pass is handed back; otherwise the result holds the reason.
 */
#include "inspect/arc_split.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "inspect/block_words.h"
#include "inspect/converter_check.h"
#include "inspect/intended_circle.h"
#include "inspect/quadrant_split.h"
#include "inspect/report_text.h"

namespace {

// Decides one arc block in the XY plane; false with `reason` when it is left.
bool split_block(const ConversionState& state, const ArcGeometry& arc, const ArcFindings& findings,
                 const std::string& line, ArcSplit& r)
{
    MotionWords words;
    if (words_read_from_comment(line, r.reason)) return false;
    if (!find_motion_words(line, words, r.reason)) return false;
    const long long i = std::llabs(words.words[letter_i].value);
    const long long j = std::llabs(words.words[letter_j].value);
    if (i == 0 && j == 0) {
        r.reason = "no I and J: no circle to follow";
        return false;
    }
    const GridArc grid{words.words[letter_x].value, words.words[letter_y].value, i, j, arc.clockwise};
    const IntendedCircle circle = intended_circle(grid);
    if (circle.choice == CircleChoice::none) {
        r.reason = "end point on none of the circles that I and J allow (";
        r.reason += fixed(circle.nearest_off / 100, 2);
        r.reason += " mm off the nearest)";
        return false;
    }
    if (circle.choice == CircleChoice::ambiguous) {
        r.reason = fitting_circles_text(findings, arc, state.prev_x, state.prev_y);
        return false;
    }
    // The chosen centre is counted in hundredths from the start: 500 from a start at 2.00 mm gives
    // 7.00 mm.
    const double centre_x = state.prev_x + static_cast<double>(circle.centre.x) * part_program_unit;
    const double centre_y = state.prev_y + static_cast<double>(circle.centre.y) * part_program_unit;
    std::string refused;
    // The second rounding is tried only when the converter would not follow a piece of the first.
    for (bool other_rounding : {false, true}) {
        const QuadrantSplit split = split_at_axes(grid, circle.centre, words.words[letter_z].value, other_rounding);
        if (split.on_start_ray) {
            r.reason = "end point on the ray of its start: a full turn or none, centre ambiguous";
            return false;
        }
        if (split.axis_degrees.empty()) {
            r.reason = "the converter misses its circle, and it crosses no axis of it to split at";
            return false;
        }
        std::vector<std::string> lines = split_block_lines(line, words, split);
        // A new probe for each rounding starts from the block's own state, so nothing of a refused
        // attempt carries over.
        PieceProbe probe;
        start_probe(probe, state);
        bool follows = true;
        for (const std::string& piece : lines) {
            if (follows && !converter_follows(probe, piece, centre_x, centre_y)) {
                follows = false;
                // Keeps the first piece refused, so when both roundings fail the reason quotes the
                // one from the first.
                if (refused.empty()) refused = piece;
            }
        }
        if (follows) {
            r.axis_degrees = split.axis_degrees;
            r.lines = std::move(lines);
            return true;
        }
    }
    r.reason = "the converter would not follow its pieces either: ";
    r.reason += refused;
    return false;
}

} // namespace

ArcSplit split_arc_block(const ConversionState& state, const ArcGeometry& arc, const ArcFindings& findings,
                         const std::string& line)
{
    ArcSplit r{};
    // More than one circle fits: the block does not say which to split,
    // even where the converter follows one of them.
    if (findings.ambiguous) {
        r.reason = fitting_circles_text(findings, arc, state.prev_x, state.prev_y);
        return r;
    }
    // split_block fills either the reason or the lines and axes of `r`, and its return value says
    // which.
    r.split = split_block(state, arc, findings, line, r);
    return r;
}

bool block_is_whole_line(const ConversionState& state)
{
    // A block that begins further along is the rest of a longer line.
    if (state.block_column != 1) return false;
    const std::size_t length = std::strlen(state.block_text);
    // A piece without its line feed is cut short, unless nothing follows it.
    return (length > 0 && state.block_text[length - 1] == '\n') || state.next_block == nullptr;
}
