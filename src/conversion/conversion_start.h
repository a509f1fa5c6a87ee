// The one start-up of the record: the modal codes a run begins with, and the
// start point copied into every position, for the converter, its checker and
// every in-process run alike.
#pragma once

#include "record/conversion_state.h"

// The initial modal values on a zero-filled record: straight moves in the XY
// plane, controller H33, no feed given, every axis present.
void init_conversion_state(ConversionState& state);

// The start point (single precision, as typed) into start_*, and widened to
// double into prev_*, pos_* and out_*.
void set_start_point(ConversionState& state, float x, float y, float z);
