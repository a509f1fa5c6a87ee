#include "options/program_answers.h"

#include <cstdio>

// The build gives the version; a build without it says so.
#ifndef NC2CL_VERSION
#define NC2CL_VERSION "unknown"
#endif

ExitStatus print_help(const char* text)
{
    std::fputs(text, stdout);
    return ExitStatus::clean;
}

ExitStatus print_version(const char* program)
{
    std::printf("%s %s\n", program, NC2CL_VERSION);
    return ExitStatus::clean;
}

ExitStatus print_usage_error(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    return ExitStatus::usage;
}
