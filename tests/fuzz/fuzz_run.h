// One whole conversion in-process for the fuzz targets: the replies and the
// part program come from byte strings through stdio streams of their own,
// the cutter-location file goes straight into the syntax check, and every
// rule of a run's outcome is checked afterwards. A broken rule is printed and
// aborts, so that the fuzzer keeps the input that broke it.
//
// The harness plays the file system by the name typed: an input name that
// starts with '!' does not exist, an output name that holds '@' cannot be
// created, and one that holds '#' lies on a full disk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/cl_syntax.h"
#include "support/console_syntax.h"

struct FuzzProgram {
    std::string_view bytes;
    std::size_t read_piece = 0;     // most bytes one read hands out; 0: as many as asked
    bool read_fails_at_end = false; // the read after the last byte fails instead of finding the end
};

struct FuzzRun {
    int exit_status = -1;
    ConsoleOutcome outcome = ConsoleOutcome::malformed;
    std::string console;
    std::string input_name;  // as handed to open_input, when the run got that far
    std::string output_name; // as handed to open_output, when the run got that far
    ClSyntaxCheck file;
};

// Runs the conversion, checks the outcome rules and returns what happened.
FuzzRun fuzz_run(std::string_view replies, const FuzzProgram& program);

// Prints `what` and the run and aborts when `holds` is false.
void fuzz_require(bool holds, const FuzzRun& run, const std::string& what);
