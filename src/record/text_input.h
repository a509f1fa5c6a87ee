// The part program, read as text: a carriage return just before a line feed
// is dropped, a Ctrl-Z byte ends the input like the end of the file, and a
// line is handed out in pieces of at most 98 bytes, its line feed counted.
// It comes from a file, or from bytes already in memory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

struct TextInput {
    std::FILE* file;
    const char* bytes;      // with no file: the bytes not yet taken into the buffer
    std::size_t bytes_left; // how many of them
    bool ended;             // end of file or Ctrl-Z seen: nothing more will be read
    bool failed;            // a read error: the rest of the program is unknown
    std::size_t begin;
    std::size_t end;
    char buffer[1 << 16];
};

constexpr std::size_t line_piece_limit = 98;

void text_input_attach(TextInput& in, std::FILE* file);

// Reads `bytes`, which must stay as they are until the input is closed,
// exactly as a file of these bytes is read.
void text_input_attach_bytes(TextInput& in, std::string_view bytes);

// Reads the next piece of a line into `line` (room for line_piece_limit + 1
// bytes) and terminates it. Returns its length in bytes, or 0 when the input
// held no further character or a read failed (then `failed` is set).
std::size_t read_line_piece(TextInput& in, char* line);

void text_input_close(TextInput& in);
