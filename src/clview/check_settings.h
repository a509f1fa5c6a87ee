// What a check of a cutter-location file against its part program is told:
// the controller of the conversion, or that the file is to tell it; the tool;
// and the start point, typed for the check or read from the file's FROM.
#pragma once

#include <string>
#include <string_view>

// The controller left to the check, which infers it from the file.
constexpr int controller_inferred = 0;

struct CheckSettings {
    int controller; // controller_h33, controller_h55 or controller_inferred
    std::string tool;
    float start_x, start_y, start_z;
    bool start_given; // typed for the check, not read from the file's FROM
};

// The start point as the operator typed it, as far as the file tells: the
// FROM numbers `from` (its values, as the summary keeps them), rounded to
// single precision as the dialogue rounds a reply.
void start_from_file(std::string_view from, float& x, float& y, float& z);
