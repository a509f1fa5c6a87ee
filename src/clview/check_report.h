// The report of a check: how the file compares with the conversion, the arc
// blocks reported and the words read otherwise than meant, each pointed at
// by its place in the part program.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "clview/check_program.h"

void print_check(std::FILE* out, const std::string& program, std::size_t statements, const ProgramCheck& check);

// Whether the check found anything: a file that differs, a reported block,
// a word read otherwise than meant, a program in another dialect, or one
// without a single block (nc2cl names it, and the file has no move).
bool check_found_something(const ProgramCheck& check);
