// Memory that runs out (std::bad_alloc from a string or a container) ends
// the work on one file with status 1 and a line that says so, where it would
// otherwise end the process by std::terminate with nothing reported. The
// line is written without taking memory.
#pragma once

#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "base/exit_status.h"

// "PROGRAM: memory ran out while DOING NAME; WHAT\n" on `out`, the name's
// control bytes written as \xHH so that it stays one line. Without a name:
// "PROGRAM: memory ran out; WHAT\n".
inline void tell_memory_ran_out(std::FILE* out, const char* program, const char* doing, std::string_view name,
                                const char* what)
{
    std::fputs(program, out);
    std::fputs(": memory ran out", out);
    if (!name.empty()) {
        std::fprintf(out, " while %s ", doing);
        for (char c : name) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte != 0x7F)
                std::fputc(c, out);
            else
                std::fprintf(out, "\\x%02X", byte);
        }
    }
    std::fprintf(out, "; %s\n", what);
    std::fflush(out);
}

// Runs `work`; when memory runs out on the way, says so for `name` (which
// `work` may fill in as it learns it) and returns failed.
template <typename Work>
ExitStatus unless_memory_runs_out(const char* program, const char* doing, const std::string& name, const char* what,
                                  Work work)
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        std::fflush(stdout);
        tell_memory_ran_out(stderr, program, doing, name, what);
        return ExitStatus::failed;
    }
}
