// The words the three programs use for the same faults of a command line, so
// that nc2cl, clview and ncsplit say them alike: one line on standard error,
//   PROGRAM: what is wrong; see PROGRAM --help
#pragma once

#include <string>
#include <string_view>

#include "options/option_table.h"

// The line of a usage error, without its line end.
std::string usage_line(std::string_view program, std::string_view what);

// What is wrong with an argument the option table could not take: an
// unknown option, a value missing or given to an option that takes none.
std::string argument_fault(const Argument& argument);

// A value an option refuses: "--controller takes H33, H55, 1 or 2, not '3'".
std::string value_refused(const OptionName& option, std::string_view takes, std::string_view given);

// What --controller and --start take, in the words of every program.
inline constexpr std::string_view controller_values = "H33, H55, 1 or 2";
inline constexpr std::string_view start_point_values = "X,Y,Z, three numbers";
