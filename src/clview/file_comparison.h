// One conversion of the part program beside one more reading of the file:
// every statement the conversion writes is compared with the file's next,
// every arc block judged by the geometry the converter inferred for it. The
// steps the checks of check_program.h are made of.
#pragma once

#include <memory>
#include <string>

#include "clview/check_program.h"

// What one reading does besides comparing.
struct ComparisonPass {
    int controller; // the conversion's
    // Only whether the file matches counts: the conversion stops at the
    // first difference, and the reading there, its picture unfinished.
    bool stop_at_difference;
    PictureDraft* draft;              // begun: the file is drawn to its end, marked by the conversion
    SummaryDraft* summary;            // the file is summed up in the same reading
    const std::string* program_bytes; // null: the program is read from its name
};

enum class ReadingEnd {
    whole,       // to the file's end, without a fault
    stopped,     // where the comparison no longer needed the file
    fault,       // at a line that breaks a rule: `fault`
    unopened,    // the file could not be opened: `error`
    unconverted, // the part program could not be converted: `error`
};

struct Comparison {
    ProgramCheck check;
    ReadingEnd end;
    ClReadError fault;
    std::string error;
};

Comparison compare_with_conversion(const CheckRequest& request, const ComparisonPass& pass);

// A check as its readings go: the program's bytes, when they were read; the
// summary it makes; and whether a reading went to the file's end, after
// which a fault in a reading means that the file changed while it was read.
struct CheckRun {
    const CheckRequest* request;
    const std::string* program_bytes;      // the request's, or those read for the check
    std::unique_ptr<SummaryDraft> summary; // while the check sums the file up
    bool read_whole;
    bool failed; // `outcome` tells why
    CheckOutcome outcome;
};

CheckRun check_run(const CheckRequest& request);

// One comparison of the check under `controller`: the file summed up in it
// until a reading went to the end. With `run.failed` set, the comparison
// could not be made, and the run's outcome tells why.
Comparison run_comparison(CheckRun& run, int controller, bool stop_at_difference, PictureDraft* draft);

// A fresh picture for one conversion, when the request asks for one.
std::unique_ptr<PictureDraft> check_picture(const CheckRequest& request);

// The run's outcome with its check made: the start point and the summary the run made go with it.
CheckOutcome check_made(CheckRun& run, ProgramCheck check, std::unique_ptr<PictureDraft> picture);
