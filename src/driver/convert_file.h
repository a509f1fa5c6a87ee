// One part program converted with the dialogue's answers given beforehand:
// the same file, byte for byte, that the dialogue writes for them, with its
// console collected as lines, ready to be shown with those of other files.
#pragma once

#include <atomic>
#include <string>

#include "base/exit_status.h"
#include "record/console.h"

struct FileAnswers {
    int controller;
    std::string tool; // cut by set_tool_name
    float start_x, start_y, start_z;
    std::string output_dir;   // empty: each output beside its input
    bool sync_to_disk = true; // each file on the disk before it takes its name
    bool gcode = false;       // NAME.ngc, RS274/NGC G-code, instead of the cutter-location file
};

struct FileOutcome {
    ExitStatus status = ExitStatus::clean; // clean, findings or failed
    std::string closing;                   // the line for standard output: written to disk, or why not
    std::string diagnostics;               // block messages for standard error, NAME:LINE[:COLUMN]: one per line
    bool memory_ran_out = false;           // not converted for want of memory: the reporter says so
    // Not converted for want of memory or of open files, nothing of it in
    // place: with fewer files converted at once it may well be.
    bool short_of_resources = false;
};

// Converts the part program `input_name` into the file its name gives
// (batch_output_name).
// `out` and `err` recode the converter's texts for the streams the lines
// will be shown on; `blocks_done` counts blocks as they are converted.
// The block messages are collected in `diagnostics`, handed to `overflow`
// as they grow.
FileOutcome convert_file(const std::string& input_name, const FileAnswers& answers, TextRecoder out, TextRecoder err,
                         std::atomic<long>& blocks_done, ConsoleOverflow overflow = {});
