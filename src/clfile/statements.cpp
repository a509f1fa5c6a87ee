#include "clfile/statements.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "clfile/number_text.h"
#include "clfile/statement_texts.h"

namespace {

// "x,y," of a statement's coordinates; inline in every writer, as most of
// the converter's time is spent here.
[[gnu::always_inline]] inline char* put_xy(char* at, double x, double y)
{
    at = put_fixed_in_room(at, x, coordinate_decimals);
    *at++ = ',';
    at = put_fixed_in_room(at, y, coordinate_decimals);
    *at++ = ',';
    return at;
}

char* put_coordinates(char* at, double x, double y, double z)
{
    return put_fixed_in_room(put_xy(at, x, y), z, coordinate_decimals);
}

// A point's coordinates, with the text of an unchanged Z taken from the last one.
char* put_point_coordinates(ClOutput& out, char* at, double x, double y, double z)
{
    at = put_xy(at, x, y);
    const auto z_bits = std::bit_cast<std::uint64_t>(z);
    if (out.z_length == 0 || out.z_bits != z_bits) {
        out.z_length = static_cast<std::size_t>(put_fixed_in_room(out.z_text, z, coordinate_decimals) - out.z_text);
        out.z_bits = z_bits;
    }
    // The statement's reserved room takes a fixed copy of a short text.
    constexpr std::size_t short_text = 16;
    if (out.z_length <= short_text) std::memcpy(at, out.z_text, short_text);
    else std::memcpy(at, out.z_text, out.z_length);
    return at + out.z_length;
}

void finish_line(ClOutput& out, char* at) { cl_commit(out, put_text(at, line_end)); }

} // namespace

void write_header_statement(ClOutput& out)
{
    char* at = cl_reserve(out);
    finish_line(out, put_text(at, header_text));
}

void write_tool_statement(ClOutput& out, std::string_view tool_name)
{
    char* at = put_text(cl_reserve(out), tool_word);
    finish_line(out, put_text(at, tool_name));
}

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

void write_point_statement(ClOutput& out, double x, double y, double z)
{
    char* at = put_text(cl_reserve(out), point_word);
    finish_line(out, put_point_coordinates(out, at, x, y, z));
}

void write_circle_statement(ClOutput& out, double centre_x, double centre_y, double z, bool clockwise,
                            double radius)
{
    char* at = put_text(cl_reserve(out), circle_word);
    at = put_coordinates(at, centre_x, centre_y, z);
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
