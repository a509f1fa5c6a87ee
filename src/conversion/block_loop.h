// The block loop: every line piece of the part program, in file order, with
// one line of look-ahead, interpreted and then dispatched, on the record's
// two line buffers. The converter, its checker, the fuzz targets and the
// benchmarks all convert through it.
#pragma once

#include "motion/arc_geometry.h"
#include "record/conversion_state.h"

// Lets a tool watch each block go by: `interpreted` is called after the
// block's words are read and before anything is written for it, and may stop
// the conversion there by returning false; `emitted` is called after the
// block's statements are written. Either may be null. `arc`, when set, is
// called after `interpreted` for a block of an arc in the XY plane, with the
// geometry the arc's statements are then written by: computed once for both.
struct BlockWatch {
    void* context;
    bool (*interpreted)(void* context, const ConversionState& state);
    void (*emitted)(void* context, const ConversionState& state);
    void (*arc)(void* context, const ConversionState& state, const ArcGeometry& arc) = nullptr;
};

// Clears the per-block fields (absence flags, word values, dwell mark, feed
// flag) in the order the loop clears them between two blocks.
void clear_block_fields(ConversionState& state);

// One block: its words into the record, then its statements and messages.
// False when the watch stopped the conversion before the statements.
bool convert_block(ConversionState& state, char* block, const BlockWatch* watch = nullptr);

// Converts every block of state.input_file, from the record as the dialogue
// left it, until the input ends or the watch stops it. False when a read of
// the part program failed: the rest of the program is then unknown and
// nothing more is converted.
bool convert_all_blocks(ConversionState& state, const BlockWatch* watch = nullptr);

// How the conversion of a whole part program ended.
enum class ProgramEnd {
    written,      // every block converted, FINI written, the file closed
    read_failed,  // a read failed: the file is left without FINI, so that it cannot pass for a complete one
    write_failed, // the file could not be written in full
};

// Converts every block of state.input_file into state.output_file and ends
// the file as the outcome deserves; both files are closed afterwards.
ProgramEnd convert_program(ConversionState& state, const BlockWatch* watch = nullptr);
