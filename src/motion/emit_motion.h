// Motion dispatch: what one interpreted block writes to the cutter-location
// file (its feed statement, then a point, an arc or nothing).
#pragma once

#include "record/conversion_state.h"

void emit_motion(ConversionState& state);

// One GOTO statement of the current output point.
void write_goto_point(ConversionState& state);
