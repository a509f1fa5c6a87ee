// Every piece of a split is put to the converter before it is written: its
// line goes through the converter's own block conversion on a record that
// stands where the converter's would, its statements and messages dropped,
// and its circle and chain are taken from the converter's own arc inference
// and judged as clview judges them.
#pragma once

#include <memory>
#include <string>

#include "record/conversion_state.h"

struct PieceProbe {
    std::unique_ptr<ConversionState> record; // large: on the heap, zero-filled
};

// A probe standing at the start of the block that `state` has just read,
// in its motion mode and plane.
void start_probe(PieceProbe& probe, const ConversionState& state);

// Converts `line` (without line end) as the converter would, which moves the
// probe to its end. True when the converter takes it as an arc in the XY
// plane around (centre_x, centre_y), in millimetres, with a chain that
// covers its whole sweep.
bool converter_follows(PieceProbe& probe, const std::string& line, double centre_x, double centre_y);
