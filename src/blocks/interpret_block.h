// Block interpretation: one line of the part program into the conversion
// state (increments, positions and their output form, absence flags, arc
// centre distances, feed word, modal G codes).
#pragma once

#include "record/conversion_state.h"
#include "record/output_form.h"

// Reads the block's words into `state`. The line is consumed from its first G
// on: on return it ends where that G stood.
void interpret_block(ConversionState& state, char* block);
