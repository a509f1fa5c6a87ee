#include "ncsplit/converter_check.h"

#include <cmath>
#include <cstring>

#include "blocks/interpret_block.h"
#include "clview/arc_check.h"
#include "conversion/block_loop.h"
#include "conversion/conversion_start.h"
#include "motion/arc_geometry.h"
#include "motion/block_motion.h"

namespace {

// Positions are sums of single-precision words times 0.01: a centre on the
// grid comes out within far less than this of where it is meant.
constexpr double centre_slack = 1e-6;

} // namespace

void start_probe(PieceProbe& probe, const ConversionState& state)
{
    probe.record = std::make_unique<ConversionState>();
    ConversionState& r = *probe.record;
    init_conversion_state(r);
    r.unit_scale = part_program_unit;
    r.motion_mode = state.motion_mode;
    r.plane = state.plane;
    r.word_g = state.word_g;
    r.prev_x = r.pos_x = r.out_x = state.prev_x;
    r.prev_y = r.pos_y = r.out_y = state.prev_y;
    r.prev_z = r.pos_z = r.out_z = state.prev_z;
}

bool converter_follows(PieceProbe& probe, const std::string& line, double centre_x, double centre_y)
{
    ConversionState& r = *probe.record;
    // The converter cuts a longer line into pieces of blocks of their own.
    if (line.size() + 1 > line_piece_limit) return false;
    char text[line_capacity];
    std::memcpy(text, line.c_str(), line.size());
    text[line.size()] = '\n';
    text[line.size() + 1] = '\0';

    clear_block_fields(r);
    interpret_block(r, text);
    bool follows = block_motion(r) == BlockMotion::arc_xy;
    if (follows) {
        ReplayedBlock block{};
        block.arc = arc_geometry(r);
        block.start_x = r.prev_x;
        block.start_y = r.prev_y;
        const ArcFindings f = check_arc(block);
        follows = !block.arc.full_circle && !f.without_centre && !f.outside_quadrant && !f.stops_short &&
                  std::fabs(block.arc.centre_x - centre_x) < centre_slack &&
                  std::fabs(block.arc.centre_y - centre_y) < centre_slack;
    }
    // As the motion dispatch leaves the record after an arc.
    r.centre_i = 0;
    r.centre_j = 0;
    r.prev_x = r.pos_x;
    r.prev_y = r.pos_y;
    r.prev_z = r.pos_z;
    return follows;
}
