#include "conversion/conversion_start.h"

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

void set_start_point(ConversionState& state, float x, float y, float z)
{
    state.start_x = x;
    state.start_y = y;
    state.start_z = z;
    state.prev_x = static_cast<double>(x);
    state.prev_y = static_cast<double>(y);
    state.prev_z = static_cast<double>(z);
    state.pos_x = state.out_x = state.prev_x;
    state.pos_y = state.out_y = state.prev_y;
    state.pos_z = state.out_z = state.prev_z;
}
