/*
 * Keeps the chain-rounding constants laid out for two lanes, and writes the chain points whose
 * quick coordinates are not proven to round like the library's.
 */
#include "motion/chain_point.h"

#ifdef NC2CL_SSE2
constinit const ChainRule<DoubleLanes> chain_rule_lanes = {
    both_lanes_constant(chain_rule.sign_bit),
    both_lanes_constant(chain_rule.shift_step),
    both_lanes_constant(chain_rule.turn),
    in_both_lanes(chain_rule.clear),
};
#endif

void write_library_chain_point(ClOutput& out, const ArcGeometry& arc, double t, double z)
{
    double x = 0;
    double y = 0;
    arc_chain_point(arc, t, x, y);
    write_point_statement(out, x, y, z);
}
