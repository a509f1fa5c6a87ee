// An arc in the XY plane as a SURFACE statement of its circle and a chain of
// GOTO points no further than 0.02 mm from the arc, ending at the block's end
// point. A full circle is refused with a message and writes nothing.
#pragma once

#include "motion/arc_geometry.h"
#include "record/conversion_state.h"

void linearise_arc(ConversionState& state);

// The same with the arc's geometry, arc_geometry(state), known already.
void linearise_arc(ConversionState& state, const ArcGeometry& arc);
