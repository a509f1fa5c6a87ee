#include "inspect/converter_check.h"

#include <cmath>
#include <cstring>

#include "conversion/block_loop.h"
#include "conversion/conversion_start.h"
#include "inspect/arc_check.h"
#include "motion/arc_geometry.h"
#include "motion/block_motion.h"

namespace {

// Positions are sums of single-precision words times 0.01: a centre on the
// grid comes out within far less than this of where it is meant.
constexpr double centre_slack = 1e-6;

// The piece as the converter sees it, judged once its words are read and
// before its statements are written.
struct PieceVerdict {
    double centre_x, centre_y;
    bool follows;
};

bool judge_piece(void* context, const ConversionState& state)
{
    PieceVerdict& verdict = *static_cast<PieceVerdict*>(context);
    verdict.follows = block_motion(state) == BlockMotion::arc_xy;
    if (verdict.follows) {
        const ArcGeometry arc = arc_geometry(state);
        const ArcFindings f = check_arc(arc, state.prev_x, state.prev_y);
        verdict.follows = !arc.full_circle && !f.without_centre && !f.outside_quadrant && !f.stops_short &&
                          std::fabs(arc.centre_x - verdict.centre_x) < centre_slack &&
                          std::fabs(arc.centre_y - verdict.centre_y) < centre_slack;
    }
    return true;
}

} // namespace

void start_probe(PieceProbe& probe, const ConversionState& state)
{
    probe.record = std::make_unique<ConversionState>();
    ConversionState& r = *probe.record;
    init_conversion_state(r);
    set_controller(r, controller_h33);
    r.motion_mode = state.motion_mode;
    r.plane = state.plane;
    r.word_g = state.word_g;
    place_tool(r, state.prev_x, state.prev_y, state.prev_z);
    // What the converter would write and say for a piece is not wanted.
    cl_output_attach(r.output_file, nullptr);
    console_attach(r.console, nullptr);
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
    PieceVerdict verdict{centre_x, centre_y, false};
    const BlockWatch watch{&verdict, judge_piece, nullptr};
    convert_block(r, text, &watch);
    return verdict.follows;
}
