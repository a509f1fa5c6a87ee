// The batch form: every part program of the command line converted with the
// same answers, several at once, each exactly as on its own, and reported in
// the order given.
#pragma once

#include "base/exit_status.h"
#include "driver/command_line.h"

// Converts the files of `line` and returns how the run ended.
ExitStatus run_batch(const CommandLine& line);
