// Motion dispatch: what one interpreted block writes to the cutter-location
// file (its feed statement, then a point, an arc or nothing).
#pragma once

#include "motion/arc_geometry.h"
#include "record/conversion_state.h"

// `arc`: the geometry of the block's arc, when it is known already.
void emit_motion(ConversionState& state, const ArcGeometry* arc = nullptr);

// One GOTO statement of the current output point.
void write_goto_point(ConversionState& state);
