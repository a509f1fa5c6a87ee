// The command line as the programs read it. On POSIX systems the shell has
// expanded the file patterns and a name is its bytes: argv as it stands. On
// Windows the command line is read in UTF-16, so that a character the ANSI
// code page lacks (a full-width Ａ) is not handed over as a look-alike (A),
// and the program expands * and ? in its file arguments itself, as cmd
// does not. One source file per platform implements it (arguments_posix.cpp,
// arguments_windows.cpp).
#pragma once

#include <string>
#include <vector>

struct ProgramArguments {
    std::vector<std::string> words; // the program's name first
    std::vector<const char*> argv;  // the words as C strings, then a null
    // For each word, the names of the files it matches when it is a file
    // argument: on Windows for a word with * or ? outside quotes that
    // matches a file; otherwise nothing, and the word stands as it is.
    std::vector<std::vector<std::string>> expansions;

    int argc() const { return static_cast<int>(words.size()); }
};

// The program's arguments, from main's `argc` and `argv`. The names are in
// the code page of NameSource::command_line (names.h).
ProgramArguments platform_arguments(int argc, char** argv);
