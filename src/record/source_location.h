// Where a diagnostic points, as compilers write it: NAME:LINE: for a line,
// NAME:LINE:COLUMN: for the rest of a long line, which the converter reads
// as a block of its own from that column on. The converter's batch form and
// both checkers point at a place in a file this one way.
#pragma once

#include <string>
#include <string_view>

// "NAME:LINE:", with ":COLUMN" before the last colon when `column` is above
// 1, and only "NAME:" when `line` is 0 (no line to point at). `name` is
// written as it is: a caller that shows it where any byte could upset a
// screen makes it printable first.
std::string source_location(std::string_view name, long line, long column = 1);

// "NAME:LINE[:COLUMN]: message".
std::string located_message(std::string_view name, long line, long column, std::string_view message);
