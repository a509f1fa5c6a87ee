// The part program as RS274/NGC G-code, in the same pass as its conversion:
// each block is written as the converter takes it, from the record as the
// block's interpretation leaves it (before its statements are written), so
// that what a modern controller runs is the path of the cutter-location file:
// programmed positions exact to 0.0001 mm, the arcs the converter follows as
// G2/G3 around the centre it infers, the others as its own chain of points.
// A block the converter warns about refuses the whole file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/dialect.h"
#include "inspect/line_reading.h"
#include "record/conversion_state.h"

// The first line's opening: an existing .ngc that does not start with it
// was not written by nc2cl and is never replaced.
inline constexpr std::string_view ngc_own_comment = "(nc2cl: ";

// What the writer tells of one block, for standard error.
struct NgcNote {
    long line, column;
    std::string text; // printable ASCII, without line end
};

struct NgcWriter {
    std::FILE* file;      // null: everything stays in `text`
    std::string text;     // written lines not yet handed to `file`
    bool failed;          // a write to `file` failed
    bool refused;         // a block refuses the file: nothing more is written
    bool feed_known;      // a feed word has been written
    double feed;          // the feed in force once feed_known
    bool moves_unfed;     // moves stand before the first feed word
    long unfed_line;      // the first of them
    long unfed_column;    //
    std::size_t unfed_at; // where in `text` the first feed is to be put for them
    double at_z;          // the height of the last move written
    std::vector<NgcNote> notes;
    // The dialect of the blocks so far, from the same reading as clview's.
    LineCarry carry;
    DialectVerdict dialect;
};

// Starts the file: the comment that names the program, the part program,
// the controller and the tool (`tool` in code page 866, as the record holds
// it), the modes, and the rapid move to the start point.
void ngc_begin(NgcWriter& writer, std::FILE* file, std::string_view program, const ConversionState& state);

// One block, after its interpretation and before its statements.
void ngc_block(NgcWriter& writer, const ConversionState& state);

// Ends the file after the last block. False when the file is refused (the
// reason among the notes) or could not be written.
bool ngc_end(NgcWriter& writer);

// A number exact to 0.0001 without trailing zeros: 5, -7.5, 0.0125.
std::string ngc_number(double value);
