/*
 * Feeds a program to a reader through a named pipe that the constructor makes, send opens and
 * fills, and close ends.
 */
#include "support/piped_program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

PipedProgram::PipedProgram(std::filesystem::path path) : path_(std::move(path))
{
    if (::mkfifo(path_.c_str(), 0600) != 0) ADD_FAILURE() << "no named pipe " << path_;
}

PipedProgram::~PipedProgram() { close(); }

bool PipedProgram::send(std::string_view bytes)
{
    // Opened without blocking, once the reader has it open.
    for (int tries = 0; fd_ < 0 && tries < 1000; ++tries) {
        // A non-blocking open for writing fails while nobody reads the pipe, so it is tried 1000
        // times, 10 ms apart.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        // A full pipe is no failure: wait until the reader has taken some.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void PipedProgram::close()
{
    if (fd_ >= 0) ::close(fd_);
    // Makes a second close, such as the destructor's, do nothing.
    fd_ = -1;
}
