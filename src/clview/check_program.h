// A cutter-location file checked against its part program: the program is
// converted once more (under the controller given, or under both to infer
// it), compared with the file statement by statement, and every arc block is
// judged by the geometry the converter inferred for it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "clfile/cl_reader.h"
#include "clview/arc_check.h"
#include "clview/replay.h"

struct CheckSettings {
    std::string program;
    int controller; // 1 H33, 2 H55, 0: inferred from the file
    bool start_given;
    float start_x, start_y, start_z; // instead of the file's FROM point
};

struct BlockReport {
    std::size_t block; // index into the replay's blocks
    ArcFindings findings;
    std::size_t chain_points; // GOTOs the arc wrote before its end point
};

struct ProgramCheck {
    Replay replay;
    int controller; // the controller the file is compared with
    std::string controller_note;
    float start_x, start_y, start_z;
    bool start_given;
    bool matches;
    std::size_t matching_lines; // leading lines that file and conversion share
    std::size_t arc_blocks;     // blocks in arc mode that moved, refused ones included
    std::vector<BlockReport> reports;
    std::vector<std::size_t> word_reports; // blocks with words read otherwise than meant
};

bool check_program(const ClFile& cl, const CheckSettings& settings, ProgramCheck& check, std::string& error);

void print_check(std::FILE* out, const std::string& program, const ClFile& cl, const ProgramCheck& check);

// Whether the check found anything: a file that differs, a reported block
// or a word read otherwise than meant.
bool check_found_something(const ProgramCheck& check);
