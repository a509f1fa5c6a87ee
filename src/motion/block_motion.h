// What an interpreted block does, decided once for everything that needs to
// know it: the motion dispatch acts on it, clview and the fuzz targets read it.
#pragma once

#include "record/conversion_state.h"

enum class BlockMotion {
    none,     // no coordinate word: at most a feed statement
    dwell,    // G4: the tool stays
    straight, // one GOTO
    arc_xy,   // SURFACE, chain and end point (or the full-circle refusal)
    arc_xz,   // arc mode in G18: warned about, nothing written
    arc_yz,   // arc mode in G19: warned about, nothing written
};

inline BlockMotion block_motion(const ConversionState& state)
{
    if (state.dwell_flag == code_dwell) return BlockMotion::dwell;
    if (state.no_x == 1 && state.no_y == 1 && state.no_z == 1) return BlockMotion::none;
    if (state.motion_mode == motion_straight) return BlockMotion::straight;
    if (state.plane == plane_xy) return BlockMotion::arc_xy;
    return state.plane == plane_xz ? BlockMotion::arc_xz : BlockMotion::arc_yz;
}
