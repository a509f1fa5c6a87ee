// What nc2cl, clview and ncsplit answer before any work: the help, the
// version, and the line of a command line that cannot be run, written alike
// by the three.
#pragma once

#include <string>

#include "base/exit_status.h"

// The help text on standard output.
ExitStatus print_help(const char* text);

// "PROGRAM VERSION" on standard output: the version of this build.
ExitStatus print_version(const char* program);

// The line of a usage error (see usage_words.h), as the caller made it, on
// standard error.
ExitStatus print_usage_error(const std::string& line);
