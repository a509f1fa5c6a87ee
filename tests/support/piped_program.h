// A part program that arrives through a named pipe, piece by piece when the
// test says so: a run that reads it stays alive, in the middle of its
// conversion, for as long as the test keeps the pipe open.
#pragma once

#include <filesystem>
#include <string_view>

class PipedProgram {
public:
    // Makes the named pipe at `path`; a failure fails the test.
    explicit PipedProgram(std::filesystem::path path);
    ~PipedProgram();
    PipedProgram(const PipedProgram&) = delete;
    PipedProgram& operator=(const PipedProgram&) = delete;

    // Writes `bytes` once a reader has opened the pipe (waiting up to ten
    // seconds for one); false when none came or it went away.
    bool send(std::string_view bytes);
    // Ends the program: the reader sees the end of its input.
    void close();

private:
    std::filesystem::path path_;
    int fd_ = -1;
};
