// The part program converted once more, in memory, with the converter's own
// block reading, block interpretation, arc geometry and statement writers,
// so that every statement of the result is known by the block that wrote it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "motion/arc_geometry.h"

// What a block did: the converter's motion dispatch, with the refused full
// circle told apart from the arcs it follows.
enum class ReplayedMotion {
    none,        // no coordinate word: at most a feed statement
    dwell,       // G4: the tool stays
    straight,    // one GOTO
    arc,         // SURFACE, chain and end point
    full_circle, // both increments zero in arc mode: refused, nothing written
    arc_xz,      // arc mode in G18: warned about, nothing written
    arc_yz,      // arc mode in G19: warned about, nothing written
};

struct ReplayedBlock {
    std::size_t line;   // 1-based line of the part program
    std::size_t column; // 1-based column where the block starts: above 1 for the rest of a cut long line
    std::string text;   // the block as the converter reads it, without its line feed
    ReplayedMotion motion;
    bool feed_given;
    ArcGeometry arc;                  // for arcs and full circles, as the converter computes it
    double start_x, start_y, start_z; // where the block's move starts
    double end_x, end_y, end_z;       // and where it ends
    std::size_t first_statement;      // 0-based line of the first statement it wrote
    std::size_t statement_count;
    std::vector<std::string> word_findings; // words the converter reads otherwise than meant
};

struct ReplaySettings {
    int controller; // 1 H33, 2 H55, as in the converter's dialogue
    float start_x, start_y, start_z;
    std::string tool;
};

struct Replay {
    std::string text;                    // the statements written, one after another, without their line ends
    std::vector<std::size_t> line_begin; // where each statement starts in `text`, and one entry for the end
    std::vector<ReplayedBlock> blocks;
};

inline std::size_t replay_line_count(const Replay& replay) { return replay.line_begin.size() - 1; }

// Statement `index` (0-based) as written, without its line end.
inline std::string_view replay_line(const Replay& replay, std::size_t index)
{
    return std::string_view(replay.text)
        .substr(replay.line_begin[index], replay.line_begin[index + 1] - replay.line_begin[index]);
}

// Converts the part program at `path`. False, with the reason in `error`,
// when the program cannot be opened or read, or no scratch file can be had.
bool replay_program(const std::string& path, const ReplaySettings& settings, Replay& replay, std::string& error);
