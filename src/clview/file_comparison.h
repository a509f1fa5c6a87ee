// One conversion of the part program beside one more reading of the file:
// every statement the conversion writes is compared with the file's next,
// every arc block judged by the geometry the converter inferred for it.
#pragma once

#include <string>

#include "clview/check_program.h"

// Converts `program` under `settings.controller` and compares the file at
// `file` with it as it comes, into `check`; with `draft` the file is drawn to
// its end, marked by the conversion. With `stop_at_difference` only whether
// the file matches counts, and the conversion stops at the first difference,
// the picture left unfinished there. With `summary` the file is summed up
// in the same reading, and `summed_up` tells whether it was read whole
// without a fault. False, with the reason in `error`, when a file cannot be
// read. With `program_bytes` the program is converted from those bytes,
// read from `program` before.
bool compare_with_conversion(const std::string& file, const ReplaySettings& settings, ProgramCheck& check,
                             PictureDraft* draft, bool stop_at_difference, const std::string& program,
                             const std::string* program_bytes, std::string& error, SummaryDraft* summary = nullptr,
                             bool* summed_up = nullptr);
