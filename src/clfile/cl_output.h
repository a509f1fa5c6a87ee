// Buffered writer of the cutter-location file. Statements are collected in a
// fixed buffer and handed to the file in large pieces, in the order they were
// produced; the first failing write, flush or close is remembered, so that a
// run can never report a file as written when it is not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "clfile/number_text.h"

struct ClOutput {
    std::FILE* file;
    bool failed;
    std::size_t used; // bytes in the buffer, not yet handed
    char buffer[1 << 16];
    // The text of the last Z value written: it stays the same along an arc's
    // chain and over most straight moves, so it is formatted once.
    std::uint64_t z_bits;
    std::size_t z_length; // 0 while no Z was written
    char z_text[number_text_capacity];
    // Where the buffered bytes go instead of the file, when set: a tool that
    // reads the statements as they are written, without a file between.
    void (*sink)(void* context, const char* bytes, std::size_t size);
    void* sink_context;
};

// Largest single statement: a circle with four numbers of full magnitude.
constexpr std::size_t cl_statement_capacity = 2048;
static_assert(cl_statement_capacity <= sizeof(ClOutput::buffer), "an emptied buffer holds any statement");

// Attached to `file`, or with null to none: then every statement is dropped.
void cl_output_attach(ClOutput& out, std::FILE* file);

// Attached to no file: every hand-off of the buffer goes to `sink` instead,
// in the order written and always at the end of a statement.
void cl_output_attach_sink(ClOutput& out, void (*sink)(void* context, const char* bytes, std::size_t size),
                           void* context);

// Hands the buffered statements to the file, emptying the buffer.
void cl_make_room(ClOutput& out);

// Room for at least cl_statement_capacity bytes at the returned position;
// cl_commit records what was placed there.
inline char* cl_reserve(ClOutput& out)
{
    if (sizeof out.buffer - out.used < cl_statement_capacity) cl_make_room(out);
    return out.buffer + out.used;
}
inline void cl_commit(ClOutput& out, char* end) { out.used = static_cast<std::size_t>(end - out.buffer); }

// Hands everything buffered to the file and closes it. True when every byte
// reached the file and the close succeeded.
bool cl_output_close(ClOutput& out);

// Flushes and closes without judging the result, for runs that end in error.
void cl_output_abandon(ClOutput& out);

inline char* put_text(char* at, std::string_view text)
{
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}
