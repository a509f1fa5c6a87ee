// The part program converted once more, with the converter's own block
// reading, block interpretation, arc geometry and statement writers, so that
// every statement of the result is known by the block that wrote it. The
// statements are handed on as they are written, block by block, and kept no
// longer: the conversion of any program runs in the same small memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/dialect.h"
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
    ArcGeometry arc;                        // for arcs and full circles, as the converter computes it
    double start_x, start_y, start_z;       // where the block's move starts
    double end_x, end_y, end_z;             // and where it ends
    std::vector<std::string> word_findings; // words the converter reads otherwise than meant
    BlockDialect dialect;                   // what the block tells of its dialect
    bool ncsplit_splits;                    // an arc ncsplit rewrites, in a program of the dialect
};

struct ReplaySettings {
    int controller; // 1 H33, 2 H55, as in the converter's dialogue
    float start_x, start_y, start_z;
    std::string tool;
};

// Takes the statements one piece of the conversion wrote, in order, each
// without its line end: those of `block`, or with `block` null those written
// outside any block (the opening three and FINI). False stops the
// conversion before the next block.
struct ReplayConsumer {
    void* context;
    bool (*take)(void* context, const ReplayedBlock* block, const std::vector<std::string_view>& statements);
};

// Converts the part program at `path`, handing everything written to
// `consumer`; `blocks` counts the blocks converted. With `bytes` the program
// is the bytes read from `path` before, and is not read again. False, with
// the reason in `error`, when the program cannot be opened or read.
bool replay_program(const std::string& path, const std::string* bytes, const ReplaySettings& settings,
                    const ReplayConsumer& consumer, std::size_t& blocks, std::string& error);

// The bytes of the part program at `path`, read once for conversions that
// must see the same program (a pipe cannot be read twice). False, with the
// reason in `error`, as replay_program gives it.
bool read_part_program(const std::string& path, std::string& bytes, std::string& error);
