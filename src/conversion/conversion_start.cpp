/*
 * Fills the conversion record before the first block is read, then writes the file's opening
 * statements from it. The start statement is taken from prev_x, prev_y and prev_z, so the tool
 * must be named and placed before write_opening_statements runs.
 */
#include "conversion/conversion_start.h"

#include <cstring>

#include "clfile/statements.h"

void init_conversion_state(ConversionState& state)
{
    state.motion_mode = motion_straight;
    state.feed_given = 0;
    state.no_x = 0;
    state.no_y = 0;
    state.no_z = 0;
    state.controller = controller_h33;
    state.plane = plane_xy;
    state.name_index = 0;
}

void set_controller(ConversionState& state, int controller)
{
    state.controller = controller;
    // init_conversion_state sets a controller but no scale, so this call is needed even for
    // controller_h33.
    state.unit_scale = part_program_unit;
}

void set_tool_name(ConversionState& state, std::string_view name)
{
    const std::size_t kept = name.size() < tool_name_limit ? name.size() : tool_name_limit;
    std::memcpy(state.tool_name, name.data(), kept);
    // The terminator lands at index tool_name_limit for a cut name, so the field needs one byte
    // more than the limit.
    state.tool_name[kept] = '\0';
}

void set_start_point(ConversionState& state, float x, float y, float z)
{
    state.start_x = x;
    state.start_y = y;
    state.start_z = z;
    place_tool(state, static_cast<double>(x), static_cast<double>(y), static_cast<double>(z));
}

void place_tool(ConversionState& state, double x, double y, double z)
{
    state.prev_x = x;
    state.prev_y = y;
    state.prev_z = z;
    state.pos_x = state.out_x = x;
    state.pos_y = state.out_y = y;
    state.pos_z = state.out_z = z;
}

void write_opening_statements(ConversionState& state)
{
    ClOutput& out = state.output_file;
    write_header_statement(out);
    write_tool_statement(out, state.tool_name);
    write_start_statement(out, state.prev_x, state.prev_y, state.prev_z);
}
