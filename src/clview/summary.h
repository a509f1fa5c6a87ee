// The summary of a cutter-location file: its statements by kind, the tool,
// the start point, the feed rates, the length and extent of the path, and
// the time the moves take at the programmed feeds.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "clfile/cl_reader.h"

struct ClSummary {
    std::size_t count[7]; // by ClKind
    std::string tool;
    double start_x, start_y, start_z;
    std::string start_text;         // the FROM numbers as they stand
    std::vector<std::string> feeds; // the feed texts, each once, in the order of first use
    std::size_t moves;              // GOTO statements
    double path_length;             // from the start point through every GOTO, in space
    // The machining time: each move's length over the FEDRAT in force, in
    // minutes for feeds in mm/min; moves before any FEDRAT, or at a feed of
    // 0 or less, are measured apart and not timed.
    double timed_length, minutes;
    double before_feed_length, without_feed_length;
    double min_x, max_x, min_y, max_y, min_z, max_z; // over the start point and every GOTO
};

// The summary as the statements come, one at a time in file order.
struct SummaryDraft {
    ClSummary summary;
    std::unordered_set<std::string> seen_feeds;
    bool started; // the FROM point was read: moves are measured from here
    bool feed_given;
    double feed; // the FEDRAT in force
    double last_x, last_y, last_z;
    // The moves after the start point are measured some at a time, in file
    // order: the square roots and divisions of one move then overlap with
    // the next one's, and every sum is added up as one at a time would.
    static constexpr std::size_t batch = 64;
    std::size_t waiting;
    double waiting_x[batch], waiting_y[batch], waiting_z[batch];
};

void summary_begin(SummaryDraft& draft);

// The next statement and its line's text, without its line end.
void summary_take(SummaryDraft& draft, const ClStatement& statement, std::string_view text);

// The summary of the statements taken: the moves still waiting measured.
const ClSummary& summary_end(SummaryDraft& draft);

// The statements of the file, of every kind.
std::size_t statement_count(const ClSummary& summary);

void print_summary(std::FILE* out, const std::string& name, const ClSummary& summary);
