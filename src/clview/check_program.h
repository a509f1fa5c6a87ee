// A cutter-location file checked against its part program: the program is
// converted once more (under the controller given, or under both to infer
// it), compared with the file statement by statement, and every arc block is
// judged by the geometry the converter inferred for it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "clfile/cl_reader.h"
#include "clview/check_settings.h"
#include "clview/picture.h"
#include "clview/replay.h"
#include "clview/summary.h"
#include "inspect/arc_check.h"
#include "inspect/dialect.h"

struct BlockReport {
    ReplayedBlock block;
    ArcFindings findings;
    std::size_t chain_points; // GOTOs the arc wrote before its end point
};

// The reported blocks listed of each kind; a report longer than that is not
// read to its end, and each listed block costs about a kilobyte.
constexpr std::size_t reports_kept = 1000;

// Only what is reported is kept: the blocks and the first difference.
struct ProgramCheck {
    int controller; // the controller the file is compared with
    std::string controller_note;
    float start_x, start_y, start_z;
    bool start_given;
    bool matches;
    std::size_t matching_lines; // leading lines that file and conversion share
    // Where they part, the statement of each that stands there, if it has one.
    bool file_has_line, conversion_has_line;
    std::string file_line, conversion_line;
    std::size_t blocks;     // blocks of the program
    std::size_t arc_blocks; // blocks in arc mode that moved, refused ones included
    // The first `reports_kept` of each list, and how many there were in all:
    // a program whose every block is reported keeps memory flat.
    std::vector<BlockReport> reports;
    std::vector<ReplayedBlock> word_reports; // blocks with words read otherwise than meant
    std::size_t reported_arcs = 0;           // blocks of `reports` kind, listed or not
    std::size_t reported_words = 0;          // blocks of `word_reports` kind, listed or not
    DialectVerdict dialect;
};

// Everything a check is made from.
struct CheckRequest {
    std::string file;    // the cutter-location file, read once more beside each conversion
    std::string program; // the part program's name, as the report gives it
    // The part program read before. Null: the check reads it from
    // `program`, once: a conversion of its own reads it as it goes, and
    // conversions under both controllers are of the bytes read once, so that
    // a program on a pipe or one that changes is the same for both.
    const std::string* program_bytes;
    CheckSettings settings;
    // The file summed up before the check: the page of its picture. Null:
    // the check sums the file up in its first reading that goes to the end.
    const ClSummary* summary;
    bool picture;      // the file drawn in the check's reading, marked by the conversion (needs `summary`)
    bool page = false; // the backplot page's path kept in the same reading (needs `summary`)
};

enum class CheckEnd {
    made,
    // A line of the file breaks a rule, found before any reading went to
    // the file's end: `fault` tells it, as the file's summary would.
    file_refused,
    // The part program could not be read: `error` tells why. The file may
    // not have been read to its end.
    program_unread,
    // `error` tells why: the file could not be opened, or it changed while
    // it was read.
    failed,
};

struct CheckOutcome {
    CheckEnd end;
    std::string error;
    ClReadError fault;
    ProgramCheck check;
    ClSummary summary;                     // the file summed up by the check, when the request brought none
    std::unique_ptr<PictureDraft> picture; // the file drawn, when the request asked for it
};

// The check, under the controller the settings give or with the controller
// inferred from the file.
CheckOutcome check_program(const CheckRequest& request);

// The file compared with the conversion under `controller`.
CheckOutcome check_with_controller(const CheckRequest& request, int controller);

// The file compared with the conversions under both controllers: the one that
// gives it, or else comes closer, is the check's.
CheckOutcome check_inferring_controller(const CheckRequest& request);
