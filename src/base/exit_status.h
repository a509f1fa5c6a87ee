// How a run of one of the programs ended, as the process reports it: the
// same meanings for nc2cl, clview and ncsplit.
#pragma once

enum class ExitStatus {
    clean = 0,    // done, with nothing to report
    failed = 1,   // could not do its work: a file that cannot be read or written, input that ended early
    usage = 2,    // a command line that cannot be run
    findings = 3, // done, but something was reported (block messages, findings): look before using the result
};

// The status handed to the system when the process ends.
constexpr int process_status(ExitStatus status) { return static_cast<int>(status); }
