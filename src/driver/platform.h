// What the converter needs of the system it runs on: files, the terminal's
// character set and the key press. One source file per platform and concern
// implements these (files_posix.cpp, terminal_posix.cpp, ...); everything
// else is shared.
#pragma once

#include <cstddef>
#include <cstdio>

#include "record/console.h"

// Where a file name came from, which on Windows decides its code page: a
// name typed at a console window is in the console's input code page, one
// from the command line (or piped replies) in the ANSI code page.
enum class NameSource { typed, command_line };

// The part program opened for reading in binary mode (the converter does its
// own CR LF and Ctrl-Z handling), or null when it cannot be read: absent,
// unreadable, a directory.
std::FILE* platform_open_part_program(const char* name, NameSource source);

// The cutter-location file created or emptied for writing in binary mode, or null.
std::FILE* platform_create_cl_file(const char* name, NameSource source);

// True when the stream is a terminal (a console window on Windows).
bool platform_is_terminal(std::FILE* stream);

// How the converter's own code page 866 texts are written to `stream`: recoded
// into the character set of the terminal it shows on, or as they are (no
// write function) when it is no terminal, or one that shows code page 866
// or no Cyrillic letters at all. The file names among the bytes from outside
// came from `names`.
TextRecoder platform_text_recoder(std::FILE* stream, NameSource names);

// Waits for one key press on the terminal, without echo; returns at once when
// there is no terminal to read it from.
void platform_wait_for_key();

// Which file a name leads to, for telling two names of one file apart from
// two files; false when there is no such file.
struct FileIdentity {
    unsigned long long device;
    unsigned long long file;
    bool operator<(const FileIdentity& other) const
    {
        return device != other.device ? device < other.device : file < other.file;
    }
};
bool platform_file_identity(const char* name, NameSource source, FileIdentity& identity);

// How many cores the process may use (at least 1).
std::size_t platform_usable_cores();
