// The command line of ncsplit: ncsplit [--report-only] PART.TXT FIXED.TXT.
#pragma once

#include <string>

struct SplitOptions {
    bool help;
    bool report_only;
    std::string program; // PART.TXT
    std::string fixed;   // FIXED.TXT; not needed with --report-only
};

extern const char* const split_usage_text;
extern const char* const split_help_text;

// False, with the reason in `error`, for a command line that is not one of the usages.
bool parse_split_options(int argc, char** argv, SplitOptions& options, std::string& error);
