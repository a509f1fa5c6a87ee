// An arc in the XY plane as a SURFACE statement of its circle and a chain of
// GOTO points no further than 0.02 mm from the arc, ending at the block's end
// point. A full circle is refused with a message and writes nothing.
#pragma once

#include "record/conversion_state.h"

void linearise_arc(ConversionState& state);
