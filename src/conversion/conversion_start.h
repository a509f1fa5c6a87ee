// The one start of a conversion: the record's initial values, the controller
// with the scale of its words, the tool placed at its start point and the
// opening statements of the file. The converter's dialogue, its batch form,
// its checker, the repair tool, the tests, the fuzz targets and the
// benchmarks all start a conversion through these.
#pragma once

#include <string_view>

#include "record/conversion_state.h"

// The initial modal values on a zero-filled record: straight moves in the XY
// plane, controller H33, no feed given, every axis present.
void init_conversion_state(ConversionState& state);

// The controller the part program is written for, and with it the scale of
// its words: hundredths of a millimetre on both.
void set_controller(ConversionState& state, int controller);

// The tool name of the TOOLNO/ statement: its first tool_name_limit bytes
// (in code page 866), as the dialogue takes it; a longer name is cut.
void set_tool_name(ConversionState& state, std::string_view name);

// The start point (single precision, as typed) into start_*, and the tool
// placed there.
void set_start_point(ConversionState& state, float x, float y, float z);

// The tool at (x, y, z), in millimetres: the current position, its written
// form and the start of the next arc, as after a straight move there.
void place_tool(ConversionState& state, double x, double y, double z);

// The opening statements of the cutter-location file, from the record's tool
// name and start point.
void write_opening_statements(ConversionState& state);
