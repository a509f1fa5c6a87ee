// Block interpretation: one line of the part program into the conversion
// state (increments, positions and their output form, absence flags, arc
// centre distances, feed word, modal G codes).
#pragma once

#include "driver/conversion_state.h"

// The value written for a position: moved 0.005 toward zero.
double output_form(double position);

// Reads the block's words into `state`. The line is consumed from its first G
// on: on return it ends where that G stood.
void interpret_block(ConversionState& state, char* block);
