// A file name as the batch form shows it: one line per file, whatever bytes
// the name holds. Control bytes (a newline, a carriage return, an escape)
// become \xNN; every other byte, a Cyrillic letter or a backslash of a
// Windows path, stays as it is.
#pragma once

#include <string>
#include <string_view>

std::string name_on_one_line(std::string_view name);
