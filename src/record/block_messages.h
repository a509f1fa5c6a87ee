// The messages of single blocks: a block the converter cannot follow is
// reported on the console and the conversion goes on with the next block.
// Every such message is built here.
#pragma once

struct ConversionState;

// An arc outside the XY plane (plane_xz or plane_yz): the file must not be used.
void report_arc_outside_xy(ConversionState& state);

// A feed code that fits no band of the H33 controller.
void report_bad_feed_code(ConversionState& state);

// Both increments zero in arc mode: a full circle, refused with its block text.
void report_full_circle(ConversionState& state);
