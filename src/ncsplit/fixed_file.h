// Writing the repaired program: every unchanged line byte for byte, the
// pieces of a split in place of their line with its line end. The file is
// written under a temporary name beside it and renamed at the end, so that
// FIXED.TXT is never seen half written.
#pragma once

#include <cstdio>
#include <string>

#include "ncsplit/repair.h"

// The repaired program into `file`: false when a write fails.
bool write_repaired_program(std::FILE* file, const ProgramRepair& repair);

// True when `fixed` names the part program itself, by any name or link.
bool same_file(const std::string& program, const std::string& fixed);

// False, with the reason in `error`, when the file cannot be written; then
// no temporary file is left behind and an earlier file stays as it was.
bool write_fixed(const std::string& fixed, const ProgramRepair& repair, std::string& error);
