// Feed codes of the "H33" controller: the F word holds a code that fixed
// bands decode into a feed rate.
#pragma once

#include "record/conversion_state.h"

// Decodes `code` by the bands; true when a band applies (code 0 counts as one).
// Otherwise `rate` is the code itself.
bool decode_feed_code(double code, double& rate);

// Writes the decoded feed statement, printing the bad-code message when no
// band applies. Returns the value written.
double write_coded_feed(ConversionState& state, double code);
