// The repair of a part program: every block goes through the converter's own
// block loop, and each arc block in arc mode that the converter would not
// follow is split at the axes of its intended circle, or left as it is and
// said why.
#pragma once

#include <string>
#include <vector>

#include "inspect/dialect.h"

struct BlockRepair {
    long line, column;                // where the block stands, as the converter counts
    bool split;                       // false: left unchanged
    std::vector<int> axis_degrees;    // where a split cuts the arc
    std::string reason;               // why a block is left unchanged
    std::vector<std::string> lines;   // the lines of a split, without line ends
    std::size_t line_begin, line_end; // the replaced line's bytes, its line end included
    std::string line_break;           // that line end: "\n", "\r\n" or nothing
};

struct ProgramRepair {
    std::string bytes;               // the part program as read
    std::vector<BlockRepair> blocks; // in the order of the program
    DialectVerdict dialect;          // a program of another dialect is not repaired
};

// Reads the part program at `path` and decides every block. False, with the
// reason in `error`, when it cannot be read.
bool repair_program(const std::string& path, ProgramRepair& repair, std::string& error);

// Decides every block of `repair.bytes`, a part program already read.
void repair_program_bytes(ProgramRepair& repair);

bool left_unrepaired(const ProgramRepair& repair);

// True when the program holds not a single block, as nc2cl reads it: no byte
// before its end or a Ctrl-Z. nc2cl then writes a file without a move and
// names the program, so the repair names it too.
bool holds_no_block(const ProgramRepair& repair);
