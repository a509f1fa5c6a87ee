#include "clfile/statements.h"

#include "base/checks.h"
#include "clfile/number_text.h"
#include "clfile/statement_texts.h"

namespace {

using statement_detail::finish_line;
using statement_detail::put_xy;

char* put_coordinates(char* at, double x, double y, double z)
{
    return put_fixed_in_room(put_xy(at, x, y), z, coordinate_decimals);
}

} // namespace

void write_header_statement(ClOutput& out)
{
    char* at = cl_reserve(out);
    finish_line(out, put_text(at, header_text));
}

void write_tool_statement(ClOutput& out, std::string_view tool_name)
{
    NC2CL_ASSERT(tool_word.size() + tool_name.size() + line_end.size() <= cl_statement_capacity);
    char* at = put_text(cl_reserve(out), tool_word);
    finish_line(out, put_text(at, tool_name));
}

// The word, then three numbers, each followed by a comma or the line end.
static_assert(start_word.size() + 3 * (number_text_capacity + 1) + line_end.size() <= cl_statement_capacity);

void write_start_statement(ClOutput& out, double x, double y, double z)
{
    char* at = put_text(cl_reserve(out), start_word);
    finish_line(out, put_coordinates(at, x, y, z));
}

void write_feed_statement(ClOutput& out, double feed)
{
    char* at = put_text(cl_reserve(out), feed_word);
    finish_line(out, put_fixed_in_room(at, feed, feed_decimals));
}

// The word, then the centre, the axis and the radius, each followed by a
// comma or the line end.
static_assert(circle_word.size() + 4 * (number_text_capacity + 1) + clockwise_axis_text.size() + 1 + line_end.size() <=
              cl_statement_capacity);
static_assert(counter_clockwise_axis_text.size() <= clockwise_axis_text.size());

void write_circle_statement(ClOutput& out, double centre_x, double centre_y, double z, bool clockwise, double radius)
{
    char* at = put_xy(put_text(cl_reserve(out), circle_word), centre_x, centre_y);
    // The circle's Z is the height of the points that follow: its text is
    // kept for them.
    at = statement_detail::put_point_z(out, at, z);
    *at++ = ',';
    at = put_text(at, clockwise ? clockwise_axis_text : counter_clockwise_axis_text);
    *at++ = ',';
    at = put_fixed_in_room(at, radius, clockwise ? clockwise_radius_decimals : counter_clockwise_radius_decimals);
    finish_line(out, at);
}

void write_end_statement(ClOutput& out)
{
    char* at = cl_reserve(out);
    cl_commit(out, put_text(at, end_text));
}
