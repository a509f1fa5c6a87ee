// The findings of the arc check told apart by kind, each with its words: the
// checker lists them under every block it reports, the converter counts the
// blocks of each kind. A new finding of the arc check is one more kind here.
#pragma once

#include <cstddef>
#include <string>

#include "inspect/arc_check.h"
#include "inspect/small_list.h"

enum class ArcFindingKind {
    without_centre,   // no I and J: written as one straight move
    off_circle,       // the end point off the inferred circle
    ambiguous,        // the end point on more than one of the circles I and J allow
    no_chain,         // a radius too large for a chain: one chord stands for the arc
    outside_quadrant, // the end outside the quadrant of the start: the chain stops there
    stops_short,      // the chain stops short for another reason
    // A finding the arc check reports that no kind above names.
    other,
};
inline constexpr std::size_t arc_finding_kinds = static_cast<std::size_t>(ArcFindingKind::other) + 1;

using ArcFindingKinds = SmallList<ArcFindingKind, arc_finding_kinds>;

// The kinds of what the check found for `arc`, in the order they are told.
ArcFindingKinds arc_finding_kinds_of(const ArcFindings& findings, const ArcGeometry& arc);

// What a finding of one kind says of its block, whose move starts at
// (start_x, start_y), not yet printable:
// "end point 12.00 mm off the circle: 17.00 mm from the centre, the radius is 5.00".
std::string arc_finding_text(ArcFindingKind kind, const ArcFindings& findings, const ArcGeometry& arc, double start_x,
                             double start_y);
