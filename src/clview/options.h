// The command line of clview.
#pragma once

#include <string>

#include "clview/check_settings.h"
#include "options/option_table.h"

struct Options {
    bool help;
    bool version;
    std::string file;    // the cutter-location file
    std::string program; // --program: the part program it was converted from
    std::string svg;     // --svg: where the picture goes
    std::string html;    // --html: where the backplot page goes
    int controller;      // --controller H33|H55|1|2; controller_inferred without it
    bool start_given;    // --start x,y,z
    float start_x, start_y, start_z;
};

// False, with what is wrong in `error`, when the arguments make no sense.
// `expansions`: what each file pattern of argv stands for, where the program
// expands them itself (Windows).
bool parse_options(int argc, const char* const* argv, const OperandExpansions* expansions, Options& options,
                   std::string& error);

extern const char* const help_text;
