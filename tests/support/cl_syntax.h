// Well-formedness of a cutter-location file as the converter writes it:
// "3 3##", TOOLNO, FROM, then FEDRAT, GOTO and SURFACE statements (each
// SURFACE followed by at least one GOTO at its height), every line ending in
// CR LF, and FINI with nothing after it. Numbers are fixed point with the
// statement's count of decimals, never an exponent, inf or nan.
//
// The check reads the file as a stream, so that a run writing millions of
// chain points needs no copy of its file. Standard library only: the fuzz
// targets use it as well as the tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How a file has to end.
enum class ClEnding {
    complete,  // a run that reported success: the file ends in FINI
    abandoned, // a run stopped by a read error: whole statements, no FINI
};

struct ClSyntaxCheck {
    std::string line;      // the line being collected, without its line end
    std::size_t lines = 0; // lines completed so far
    std::size_t gotos = 0;
    std::size_t surfaces = 0;
    bool after_surface = false; // a SURFACE waits for its first GOTO
    std::string surface_z;      // the height of the last SURFACE, as written
    std::string tool;           // the text after TOOLNO/
    std::string from;           // the numbers after FROM/
    std::string fault;          // the first fault found; empty while the file is well formed
};

void cl_syntax_feed(ClSyntaxCheck& check, std::string_view bytes);

// Judges the end of the file; returns the first fault, or "" for a well-formed file.
std::string cl_syntax_finish(ClSyntaxCheck& check, ClEnding ending);

// The whole file at once.
std::string cl_syntax_fault(std::string_view file, ClEnding ending = ClEnding::complete);

// One number of a statement: -?(0|[1-9][0-9]*)\.[0-9]{decimals}.
bool is_fixed_number(std::string_view text, int decimals);
