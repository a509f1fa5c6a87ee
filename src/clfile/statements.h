// Writers of the statements of the cutter-location file. Each writes one whole
// statement with its line end, except the end statement, after which the file
// holds nothing more.
#pragma once

#include <string_view>

#include "clfile/cl_output.h"
#include "clfile/number_text.h"

void write_header_statement(ClOutput& out);
void write_tool_statement(ClOutput& out, std::string_view tool_name);
void write_start_statement(ClOutput& out, double x, double y, double z);
void write_feed_statement(ClOutput& out, double feed);
// Inline: an arc's chain is written by it point after point.
inline void write_point_statement(ClOutput& out, double x, double y, double z);
// The same with X and Y already rounded, as they would be written.
inline void write_point_statement(ClOutput& out, HundredthsPair xy, double z);
// `clockwise` selects the axis text and the radius decimals of a G02 circle.
void write_circle_statement(ClOutput& out, double centre_x, double centre_y, double z, bool clockwise, double radius);
void write_end_statement(ClOutput& out);

#include "clfile/statements_inline.h"
