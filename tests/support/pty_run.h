// Runs a real binary the way an operator does: at a terminal. The child gets
// a fresh pseudo-terminal as its controlling terminal and, unless a pipe is
// asked for, as its standard streams; the test types into it and reads what
// the terminal shows.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PtyOptions {
    std::vector<std::string> args;        // after the program's name
    std::vector<std::string> environment; // NAME=value; LANG and LC_* are taken from here only
    // When set, standard input is a pipe that delivers these bytes and is
    // then closed; the terminal stays the controlling terminal.
    std::optional<std::string> piped_input;
    // When set, standard output is a pipe that the test reads (as in
    // `nc2cl | tee log`); the terminal stays standard input and the
    // controlling terminal.
    bool output_to_pipe = false;
    // When set, standard error goes to the terminal too (default); otherwise
    // it is discarded.
    bool stderr_to_terminal = true;
    // The terminal takes a typed CR for a line end (ICRNL), as a shell's
    // does; a program that reads keys itself gets CR as it is without.
    bool carriage_return_ends_lines = true;
};

struct PtyRun {
    pid_t child = -1;
    int master = -1;
    std::string shown;    // everything the terminal received so far, as bytes
    int output = -1;      // the reading end of the output pipe, when asked for
    std::string piped;    // everything that came through the output pipe so far
    int exit_status = -2; // set once the child has been reaped; -1 when it did not exit normally
    int stop_signal = 0;  // the signal that ended the child, once reaped; 0 when it exited
};

// Starts `binary` in `cwd`. The terminal neither echoes nor translates line
// ends, so `shown` holds exactly the bytes the program wrote.
PtyRun pty_start(const std::filesystem::path& cwd, const char* binary, const PtyOptions& options = {});

// Reads until `shown` contains `text` (true) or the child closes the
// terminal or `timeout_ms` passes (false).
bool pty_wait_for(PtyRun& run, std::string_view text, int timeout_ms = 10000);

// Reads the output pipe until `piped` contains `text` (true), or the pipe
// is closed or `timeout_ms` passes (false). Only with output_to_pipe.
bool pty_wait_for_output(PtyRun& run, std::string_view text, int timeout_ms = 10000);

// Types `keys` at the terminal.
void pty_type(PtyRun& run, std::string_view keys);

// True when the child ends within `timeout_ms`; reads what it shows meanwhile.
bool pty_exits_within(PtyRun& run, int timeout_ms);

// Waits for the child to end (killing it after `timeout_ms`), reads the rest
// of what it shows, and returns its exit status.
int pty_finish(PtyRun& run, int timeout_ms = 10000);
