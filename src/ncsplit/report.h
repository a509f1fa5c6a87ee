// The report of a repair, one line per split or unrepaired block, in the
// style of clview's: the program, the line (and the column of the rest of a
// long line), and what was done.
#pragma once

#include <cstdio>
#include <string>

#include "ncsplit/repair.h"

// "split into 3 arcs at 90 and 180 degrees", or "left unchanged: " and why.
std::string repair_text(const BlockRepair& block);

// Also names a program without a single block, as nc2cl does.
void print_repairs(std::FILE* out, const std::string& program, const ProgramRepair& repair);

// A program of another dialect: the verdict, and that nothing is rewritten.
void print_foreign(std::FILE* out, const std::string& program, const ProgramRepair& repair);
