/*
 * Holds the fallback for chain points that the quick path declines, and the single copy of the
 * constants its two-lane form loads.
 */
#include "motion/chain_point.h"

#ifdef NC2CL_QUICK_SINE_COSINE_SSE2
// Initialised by position, so the order must follow the members of ChainLaneConstants.
const chain_point_detail::ChainLaneConstants chain_point_detail::chain_lane_constants = {
    {-0.0, -0.0},
    {0.005, 0.005},
    {100, 100},
    {0.5, 0.5},
    {1, 1},
    {number_text_detail::hundredths_slack, number_text_detail::hundredths_slack},
    {chain_shift_turn, chain_shift_turn},
    {number_text_detail::hundredths_limit, number_text_detail::hundredths_limit},
};
#endif

void write_library_chain_point(ClOutput& out, const ArcGeometry& arc, double t, double z)
{
    double x = 0;
    double y = 0;
    arc_chain_point(arc, t, x, y);
    write_point_statement(out, x, y, z);
}
