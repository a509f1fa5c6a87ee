// Whether a part program is written in the dialect the converter reads (the
// H33/H55 words: incremental X, Y, Z, I, J in hundredths, F, G1 to G4 and
// G17 to G19), and if not, the constructs of other dialects that show it:
// each kind counted by blocks, with its first lines and what the converter
// makes of it. Judged from the same reading of each block as the word check.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "inspect/line_reading.h"

// Ranked by how much they move the cutter from where the program means it.
enum class ForeignKind {
    o_word,              // o100 sub, o<name> call, if, while, repeat
    subprogram,          // M98, M99, G65
    absolute,            // G90, or moves to zero that only absolute coordinates explain
    non_motion_axes,     // G10, G28, G30, G52, G53, G92 with axis words
    homing,              // G28, G30 without axis words
    decimal_point,       // X27.733: read as hundredths
    inch,                // G20, G70
    millimetres,         // G21, G71 without the words of a cycle
    lathe,               // G96, G97, G99
    parameters,          // #1, #<depth>, [..]
    probing,             // G38.x
    extra_axes,          // A, B, C, U, V, W
    tool_change,         // a T word of a second tool
    cutter_compensation, // G41, G42
    feed_mode,           // G93, G95
    canned_cycle,        // G73 to G89, lathe cycles
    diameter_mode,       // G7
    block_delete,        // a block beginning with '/'
    polar,               // @, ^, G16
    spline,              // G5.x
    helix_turns,         // P in an arc block
    extrusion,           // E words of a printer
    semicolon_comment,   // a ';' comment whose words the converter reads
    lower_case,          // g0 x1.5
};
inline constexpr std::size_t foreign_kinds = static_cast<std::size_t>(ForeignKind::lower_case) + 1;

struct ForeignConstruct {
    ForeignKind kind;
    std::string example; // the words that show it, as they stand
    std::string effect;  // what the converter does with them
};

// What one block tells of its dialect.
struct BlockDialect {
    std::vector<ForeignConstruct> constructs; // at most one of each kind
    bool selects_incremental;                 // a G91
    bool zero_move;                           // a straight move all of whose coordinates are 0
    std::size_t zero_move_axes;               // how many of X, Y, Z it gives
    bool zero_move_feed;                      // with an F word
    std::string zero_move_words;              // those words
    bool moves;                               // a move by a coordinate other than 0
    bool tool_given;                          // a T word that selects a tool
    long tool;                                // its number
    std::string tool_word;                    // as it stands
};

// `motion_mode` is the one in force after the block's G words.
BlockDialect block_dialect(const LineReading& block, int motion_mode);

struct KindTally {
    std::size_t blocks;
    std::size_t line, column; // of the first
    std::string example, effect;
    std::vector<std::size_t> lines; // the first few
};

struct DialectVerdict {
    KindTally kinds[foreign_kinds];
    bool incremental_selected;
    KindTally zero_moves; // absolute moves, when no block selects G91
    bool moved;           // a block has moved by a coordinate other than 0
    bool tool_given;      // the tool of the blocks so far
    long tool;
};

void dialect_take(DialectVerdict& verdict, std::size_t line, std::size_t column, const BlockDialect& block);

// A program is absolute when it writes G90, or when it never selects G91
// and holds a straight move to 0 in two or three of X, Y and Z (X0 Y0) that
// comes before any other move or carries an F: in increments a move by
// nothing, in absolute coordinates the commonest move there is. A move by
// 0 in one axis (G01 X0) is none: a program of the dialect may write it to
// change the mode after an arc.
bool dialect_foreign(const DialectVerdict& verdict);

// Two lines per kind found, in rank order, not yet made printable:
//   P.TXT:8: O-word flow (o100 repeat): the converter reads the lines once in text order
//       in 3 blocks: lines 8, 12, 20
std::vector<std::string> dialect_lines(const std::string& program, const DialectVerdict& verdict);

// One kind the verdict found, in rank order: its tally (the first block's
// place, the blocks that hold it) and its words, "value with a decimal point
// (X1.5): the converter reads it in hundredths: 0.01 mm", not yet printable.
struct DialectFinding {
    ForeignKind kind;
    const KindTally* tally;
    std::string text;
};
std::vector<DialectFinding> dialect_findings(const DialectVerdict& verdict);

// How many kinds the verdict found.
std::size_t dialect_kind_count(const DialectVerdict& verdict);
