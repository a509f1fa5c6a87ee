// Reader of the cutter-location file, the counterpart of the statement
// writers: every line is one statement in exactly the form the converter
// writes it (the shared texts, the statement's decimals), the header, TOOLNO
// and FROM on the first three lines and FINI on the last. The first line that
// is not such a statement stops the reading, with its line number.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "clfile/cl_output.h"

enum class ClKind { header, tool, start, feed, point, circle, end };

struct ClStatement {
    ClKind kind;
    double x, y, z; // FROM and GOTO: the point; SURFACE: the centre and its Z
    double value;   // FEDRAT: the feed; SURFACE: the radius
    bool clockwise; // SURFACE: the axis 0,0,-1 of a G02 circle
};

// No statement the converter writes is longer than this, its line end counted.
constexpr std::size_t cl_line_limit = cl_statement_capacity;
// No value of a statement nc2cl writes has more integer digits.
constexpr std::size_t cl_integer_digits_limit = 39;

struct ClFile {
    std::vector<ClStatement> statements; // statement i stands on line i + 1
    std::string text;                    // the texts of all lines, without their line ends
    std::vector<std::size_t> line_begin; // where each line's text starts in `text`, and one entry for the end
};

struct ClReadError {
    std::size_t line; // 1-based; 0 when the file could not be read at all
    std::string message;
    std::string excerpt; // the first bytes of the offending line, as they stand
};

// The text of line `index` (0-based), without its line end.
std::string_view cl_line_text(const ClFile& cl, std::size_t index);

// One line's text (without its line end) as the statement of `kind`. False,
// with the reason in `why`, when the line is not that statement.
bool parse_cl_statement(std::string_view line, ClKind kind, ClStatement& statement, std::string& why);

// One line's text as whatever statement it is. False, with the reason, when
// it is none.
bool parse_any_cl_statement(std::string_view line, ClStatement& statement, std::string& why);

// A file read one statement at a time, in memory that does not grow with it:
// the chunk read last, and before it the unread bytes of the chunk before,
// so that every line stands whole in one place.
constexpr std::size_t cl_chunk_size = 1 << 16;

struct ClReader {
    std::FILE* file;
    std::size_t statements; // statements read so far: the last one stands on this line
    bool ended;             // FINI was read
    bool finished;          // the end of the file was reached and judged, or a line refused
    bool refused;           // a line broke a rule, or the file could not be read
    // The text of the last statement, without its line end: a view into
    // `chunk`, good until the next statement is read.
    std::string_view line;
    std::size_t at, got; // the unread bytes of the chunk
    char chunk[cl_line_limit + cl_chunk_size];
};

enum class ClNext { statement, end, error };

void cl_reader_attach(ClReader& reader, std::FILE* file);

// The next statement of the file, its text (without its line end) left in
// reader.line; `end` once FINI was read and the file ends there; `error`,
// with the line and the reason, at the first line that breaks a rule and
// when reading fails. The rules and the reports are read_cl_file's.
ClNext cl_read_next(ClReader& reader, ClStatement& statement, ClReadError& error);

// Reads a whole cutter-location file. Lines end in CR LF or LF; FINI may end
// the file without a line end. False, with the line and the reason in
// `error`, at the first line that breaks a rule, and when reading fails.
bool read_cl_file(std::FILE* file, ClFile& cl, ClReadError& error);
