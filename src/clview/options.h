// The command line of clview.
#pragma once

#include <string>

struct Options {
    bool help;
    std::string file;    // the cutter-location file
    std::string program; // --program: the part program it was converted from
    std::string svg;     // --svg: where the picture goes
    int controller;      // --controller 1|2; 0 when it is to be inferred
    bool start_given;    // --start x,y,z
    float start_x, start_y, start_z;
};

// False, with the reason in `error`, when the arguments make no sense.
bool parse_options(int argc, char** argv, Options& options, std::string& error);

extern const char* const usage_text;
extern const char* const help_text;
