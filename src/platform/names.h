// Names of files as the programs are handed them: bytes, in whatever code
// page they came in. On POSIX systems a name is its bytes; on Windows the
// code page depends on where it came from, and names go to the system in
// UTF-16 (names_windows.h).
#pragma once

// Where a file name came from, which on Windows decides its code page: a
// name typed at a console window is in the console's input code page, one
// from piped replies in the ANSI code page, and one from the command line
// in the code page platform_arguments chose for them (arguments.h).
enum class NameSource { typed, command_line };
