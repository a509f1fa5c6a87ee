// The command line of ncsplit: ncsplit [-f] PART.TXT FIXED.TXT, ncsplit --report-only PART.TXT.
#pragma once

#include <string>

#include "options/option_table.h"

struct SplitOptions {
    bool help;
    bool version;
    bool report_only;
    bool force;          // -f: an existing FIXED.TXT is replaced without asking
    std::string program; // PART.TXT
    std::string fixed;   // FIXED.TXT; not needed with --report-only
};

extern const char* const split_help_text;

// False, with what is wrong in `error`, for a command line that is not one
// of the usages. `expansions`: what each file pattern of argv stands for,
// where the program expands them itself (Windows).
bool parse_split_options(int argc, const char* const* argv, const OperandExpansions* expansions, SplitOptions& options,
                         std::string& error);
