// The summary of a cutter-location file: its statements by kind, the tool,
// the start point, the feed rates, the length and extent of the path.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "clfile/cl_reader.h"

struct ClSummary {
    std::size_t count[7]; // by ClKind
    std::string tool;
    double start_x, start_y, start_z;
    std::vector<std::string> feeds;                  // the feed texts, each once, in the order of first use
    std::size_t moves;                               // GOTO statements
    double path_length;                              // from the start point through every GOTO, in space
    double min_x, max_x, min_y, max_y, min_z, max_z; // over the start point and every GOTO
};

ClSummary summarise(const ClFile& cl);

void print_summary(std::FILE* out, const std::string& name, const ClSummary& summary);
