#include "motion/chain_point.h"

void write_library_chain_point(ClOutput& out, const ArcGeometry& arc, double t, double z)
{
    double x = 0;
    double y = 0;
    arc_chain_point(arc, t, x, y);
    write_point_statement(out, x, y, z);
}
