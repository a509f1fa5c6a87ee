// File names as clview and ncsplit show them, as the shop writes them: in the
// locale's character set on POSIX systems (ДЕТАЛЬ.TXT, not \xD0\x94...), in
// the console's code page on a Windows console. Only bytes that form no
// character there, and control characters, are escaped as \xNN, so that a
// name can never upset a terminal or split a report's line. One source file
// per platform implements these (name_display_posix.cpp, _windows.cpp).
#pragma once

#include <string>
#include <string_view>

// A name from the command line for the reports on the standard streams.
std::string shown_name(std::string_view name);

// The same name in UTF-8, for the picture's title: an SVG file is UTF-8
// whatever the locale.
std::string name_in_utf8(std::string_view name);
