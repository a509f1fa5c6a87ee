// The batch form: every part program of the command line converted with the
// same answers, several at once, each exactly as on its own, and reported in
// the order given.
#pragma once

#include "driver/command_line.h"

// Converts the files of `line` and returns the run's exit status.
int run_batch(const CommandLine& line);
