/*
 * Reads text through a buffer and hands it out in pieces, with CR LF folded to LF and Ctrl-Z taken
 * as the end. read_line_piece copies plain runs itself and leaves line ends, Ctrl-Z and refilling
 * to next_char. Once set, ended and failed stop further reads until the next attach.
 */
#include "driver/text_input.h"

#include <cstring>

namespace {

constexpr char ctrl_z = 0x1A;

// Makes at least one unread byte available; false at the end of the input.
bool fill(TextInput& in)
{
    if (in.begin < in.end) return true;
    if (in.ended || in.failed || in.file == nullptr) return false;
    in.begin = 0;
    in.end = std::fread(in.buffer, 1, sizeof in.buffer, in.file);
    if (in.end == 0) {
        if (std::ferror(in.file)) in.failed = true;
        else in.ended = true;
        return false;
    }
    return true;
}

// The next byte of the text, with CR LF taken as LF; -1 at the end.
int next_char(TextInput& in)
{
    if (!fill(in)) return -1;
    char c = in.buffer[in.begin++];
    if (c == ctrl_z) {
        in.ended = true;
        // Drops the buffered rest, because fill looks for unread bytes before it looks at `ended`.
        in.begin = in.end;
        return -1;
    }
    // When CR was the last buffered byte, fill overwrites the buffer; `c` already holds the CR,
    // and a lone one is returned unchanged.
    if (c == '\r' && fill(in) && in.buffer[in.begin] == '\n') {
        ++in.begin;
        return '\n';
    }
    return static_cast<unsigned char>(c);
}

} // namespace

void text_input_attach(TextInput& in, std::FILE* file)
{
    in.file = file;
    in.ended = false;
    in.failed = false;
    in.begin = 0;
    in.end = 0;
}

// `line` needs line_piece_limit + 1 bytes. A longer line comes in several pieces, with '\n' only
// in the last.
bool read_line_piece(TextInput& in, char* line)
{
    std::size_t length = 0;
    while (length < line_piece_limit) {
        // Fast path: copy plain bytes straight from the buffer.
        if (in.begin < in.end) {
            std::size_t room = line_piece_limit - length;
            std::size_t avail = in.end - in.begin;
            std::size_t n = avail < room ? avail : room;
            const char* from = in.buffer + in.begin;
            std::size_t plain = 0;
            while (plain < n) {
                char c = from[plain];
                if (c == '\n' || c == '\r' || c == ctrl_z) break;
                ++plain;
            }
            std::memcpy(line + length, from, plain);
            length += plain;
            in.begin += plain;
            if (plain == n && length < line_piece_limit) continue;
            if (length == line_piece_limit) break;
        }
        int c = next_char(in);
        if (c < 0) break;
        line[length++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    line[length] = '\0';
    // An unterminated last line still counts, but a read failure discards the piece.
    return length != 0 && !in.failed;
}

void text_input_close(TextInput& in)
{
    if (in.file != nullptr) std::fclose(in.file);
    in.file = nullptr;
}
