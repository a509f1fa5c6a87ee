// Runs the real converter as the shop runs it: in a directory of its own,
// with the operator's replies piped to standard input and no terminal.
//
// The same runs test the Windows build: with NC2CL_TEST_EXE naming
// nc2cl.exe, every run of the converter starts it under the wine loader
// (NC2CL_TEST_WINE, by default /usr/lib/wine/wine64) instead; likewise
// CLVIEW_TEST_EXE for clview.exe and NCSPLIT_TEST_EXE for ncsplit.exe.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/cp866_text.h"

// True when the converter under test is the Windows build.
bool testing_windows_build();
// True when `binary` (NC2CL_BINARY, CLVIEW_BINARY, NCSPLIT_BINARY) stands for its Windows build.
bool testing_windows_build_of(const char* binary);

// The command that starts `binary` with `args`: the program under test
// stands for NC2CL_BINARY, CLVIEW_BINARY or NCSPLIT_BINARY.
std::vector<std::string> command_words(const char* binary, const std::vector<std::string>& args);

struct BinaryRun {
    int exit_status = -1; // the process's exit status, or -1 when it did not exit normally
    std::string console;  // everything written to standard output, as bytes
};

// `args` followed by `more`: the answers of the batch form before a case's own words.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more);

// The bytes of a file; a missing file fails the test.
std::string read_file(const std::filesystem::path& file);

// A fresh temporary directory, removed with everything in it at the end of the test.
struct ScratchDir {
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    void write(const std::string& name, std::string_view bytes) const;
    // The bytes of a file of the directory; a missing file fails the test.
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The names of the directory's entries, sorted.
    std::vector<std::string> names() const;

    std::filesystem::path path;
};

// Runs `binary` (default: the converter) in `cwd`, in a session of its own
// so that it has no controlling terminal. `replies` goes to its standard
// input, which is then closed; `stdin_path`, when given, is opened as standard
// input instead.
BinaryRun run_binary(const std::filesystem::path& cwd, std::string_view replies, const char* stdin_path = nullptr,
                     const char* binary = NC2CL_BINARY);

struct CommandRun {
    int exit_status = -1;
    std::string out;    // standard output
    std::string err;    // standard error
    long peak_kib = -1; // the most memory the process held at once (its peak resident set), in KiB
};

// Runs `binary` with `args` in `cwd`, without a terminal, `input` as its
// standard input; both output streams captured. The environment is the
// test's own with the settings of `environment` (NAME=value) in their place:
// by default the C locale, so that what the program writes does not follow
// the locale the tests happen to run in.
CommandRun run_command(const std::filesystem::path& cwd, const std::vector<std::string>& args,
                       std::string_view input = "", const char* binary = NC2CL_BINARY,
                       const std::vector<std::string>& environment = {"LC_ALL=C"});

// A run under a process limit of one: in a sanitizer build the leak check
// stops the world with a thread of its own at the exit, which the limit
// refuses as it refuses the program's. There `command` (the binary's
// arguments) and `binary` are made to run it through env with the leak
// check off; elsewhere they stay as they are.
void without_leak_check_thread(std::vector<std::string>& command, const char*& binary);
