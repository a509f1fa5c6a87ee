// One whole conversion in-process, with the part program, the replies, the
// cutter-location file and the console all in memory: the run actions are
// handed a MemoryFiles record as their context, so that runs need no
// global state and can follow one another.
//
// The record plays the file system by the name typed: an empty input name or
// one that starts with '!' names no file, an output name that holds '@'
// cannot be created, and one that holds '#' lies on a full disk. `output`
// is the file being written, which takes its name only when kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "driver/run_conversion.h"

struct MemoryFiles {
    // The part program.
    std::string_view program;
    std::size_t read_piece = 0;              // most bytes one read hands out; 0: as many as asked
    std::size_t fail_at = std::string::npos; // a read fails once this many bytes are handed out
    // The cutter-location file.
    bool close_fails = false;     // its close reports an error
    bool output_is_input = false; // the output name leads to the part program
    bool rename_fails = false;    // the finished file cannot be put in place of its name
    // The replies are typed at a terminal: slips are asked again, the run
    // ends with a key press.
    bool typed_at_terminal = false;

    // What the run did.
    std::size_t program_read = 0;
    bool read_failed = false;
    bool program_closed = false;
    std::string output;
    bool output_refused = false; // a write was refused (full disk)
    bool output_closed = false;
    bool output_kept = false;     // put in place of its name, complete
    bool output_given_up = false; // removed, an earlier file of the name left as it was
    int input_opens = 0;
    int output_opens = 0;
    bool input_given = false;  // the part program was handed out
    bool output_given = false; // the cutter-location file was created
    int key_waits = 0;
    std::string input_name;  // as handed to open_input
    std::string output_name; // as handed to open_output

    bool output_full = false; // set by the naming rule above
};

RunActions memory_run_actions(MemoryFiles& files);

struct MemoryRun {
    int exit_status = -1;
    std::string console;
    std::string notes; // standard error: the piped replies a terminal would refuse
};

// Runs one conversion with `replies` as standard input.
MemoryRun run_in_memory(MemoryFiles& files, std::string_view replies);
