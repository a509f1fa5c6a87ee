// Whether ncsplit rewrites an arc block as one block per quadrant of its
// circle, and if not, why: decided here for ncsplit, which does it, and for
// the checks that tell where it would.
#pragma once

#include <string>
#include <vector>

#include "inspect/arc_check.h"
#include "motion/arc_geometry.h"
#include "record/conversion_state.h"

struct ArcSplit {
    bool split;                     // false: left as it is
    std::vector<int> axis_degrees;  // where the split cuts the arc
    std::vector<std::string> lines; // the lines that replace the block, without line ends
    std::string reason;             // why it is left
};

// An arc block in the XY plane that `state` has just read, which the
// converter does not follow as it means (`findings`, from check_arc), given
// as `line`: its whole line, without the line end.
ArcSplit split_arc_block(const ConversionState& state, const ArcGeometry& arc, const ArcFindings& findings,
                         const std::string& line);

// Whether the block `state` has just read is a whole line of its own, as
// far as the block loop tells: not the rest of a long line, nor a piece of
// one cut short.
bool block_is_whole_line(const ConversionState& state);
