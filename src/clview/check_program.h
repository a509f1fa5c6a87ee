// A cutter-location file checked against its part program: the program is
// converted once more (under the controller given, or under both to infer
// it), compared with the file statement by statement, and every arc block is
// judged by the geometry the converter inferred for it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "clfile/cl_reader.h"
#include "clview/check_settings.h"
#include "clview/picture.h"
#include "clview/replay.h"
#include "clview/summary.h"
#include "inspect/arc_check.h"
#include "inspect/dialect.h"

struct CheckSettings {
    std::string program;
    int controller; // controller_h33, controller_h55 or controller_inferred
    bool start_given;
    float start_x, start_y, start_z; // instead of the file's FROM point
};

struct BlockReport {
    ReplayedBlock block;
    ArcFindings findings;
    std::size_t chain_points; // GOTOs the arc wrote before its end point
};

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
    std::vector<BlockReport> reports;
    std::vector<ReplayedBlock> word_reports; // blocks with words read otherwise than meant
    DialectVerdict dialect;
};

// Checks the file at `file` against its part program: the file is read
// once more beside each conversion, a statement at a time. `summary` gives
// the tool and the start point; it may be the file's first three statements
// alone when `whole_summary` is given: the file is then summed up in full
// there by the first conversion that reads it to its end, and `summed_up`
// tells whether one did, without a fault. With `draft` begun, the file's
// picture is drawn in the same pass, marked by the conversion.
bool check_program(const std::string& file, const ClSummary& summary, const CheckSettings& settings,
                   ProgramCheck& check, PictureDraft* draft, std::string& error, SummaryDraft* whole_summary = nullptr,
                   bool* summed_up = nullptr);
