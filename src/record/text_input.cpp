/*
 * Hands out text in bounded pieces through one buffer, refilled from a file or from memory.
 * read_line_piece copies runs of plain bytes straight from the buffer and leaves a carriage return
 * or Ctrl-Z to next_char; both get their bytes through fill. The ended and failed flags hold until
 * the next attach and stop further refills.
 */
#include "record/text_input.h"

#include <cstring>

namespace {

constexpr char ctrl_z = 0x1A;

// Makes at least one unread byte available; false at the end of the input.
bool fill(TextInput& in)
{
    if (in.begin < in.end) return true;
    if (in.ended || in.failed) return false;
    in.begin = 0;
    if (in.file == nullptr) {
        if (in.bytes == nullptr) return false;
        in.end = in.bytes_left < sizeof in.buffer ? in.bytes_left : sizeof in.buffer;
        std::memcpy(in.buffer, in.bytes, in.end);
        in.bytes += in.end;
        in.bytes_left -= in.end;
    } else {
        in.end = std::fread(in.buffer, 1, sizeof in.buffer, in.file);
    }
    if (in.end == 0) {
        // fread gives 0 both at the end and on an error; ferror tells them apart.
        if (in.file != nullptr && std::ferror(in.file))
            in.failed = true;
        else
            in.ended = true;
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
        // Drops the bytes buffered after Ctrl-Z, which fill would otherwise still serve.
        in.begin = in.end;
        return -1;
    }
    // fill may overwrite the buffer here, so c was copied out first; a pair split between two
    // refills is still joined.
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
    in.bytes = nullptr;
    in.bytes_left = 0;
    in.ended = false;
    in.failed = false;
    in.begin = 0;
    in.end = 0;
}

void text_input_attach_bytes(TextInput& in, std::string_view bytes)
{
    text_input_attach(in, nullptr);
    in.bytes = bytes.data();
    in.bytes_left = bytes.size();
}

std::size_t read_line_piece(TextInput& in, char* line)
{
    std::size_t length = 0;
    while (length < line_piece_limit) {
        if (!fill(in)) break;
        // Plain bytes go straight from the buffer, up to the line feed; a
        // carriage return or a Ctrl-Z is read byte by byte.
        const char* from = in.buffer + in.begin;
        std::size_t room = line_piece_limit - length;
        std::size_t n = in.end - in.begin < room ? in.end - in.begin : room;
        const char* line_feed = static_cast<const char*>(std::memchr(from, '\n', n));
        const std::size_t segment = line_feed != nullptr ? static_cast<std::size_t>(line_feed - from) + 1 : n;
        std::size_t plain = segment;
        if (const void* cr = std::memchr(from, '\r', plain))
            plain = static_cast<std::size_t>(static_cast<const char*>(cr) - from);
        // Searches only up to the carriage return, so the earlier of the two bytes ends the plain
        // run.
        if (const void* end = std::memchr(from, ctrl_z, plain))
            plain = static_cast<std::size_t>(static_cast<const char*>(end) - from);
        std::memcpy(line + length, from, plain);
        length += plain;
        in.begin += plain;
        if (plain == segment) {
            if (line_feed != nullptr) break;
            continue;
        }
        // For "AB\r\n" the segment is 4 and plain 2; next_char returns the line feed and the piece
        // is "AB\n", length 3.
        int c = next_char(in);
        if (c < 0) break;
        line[length++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    line[length] = '\0';
    // After a failed read the bytes already copied do not count, so a cut line is not taken for a
    // whole one.
    return in.failed ? 0 : length;
}

void text_input_close(TextInput& in)
{
    if (in.file != nullptr) std::fclose(in.file);
    in.file = nullptr;
    in.bytes = nullptr;
    in.bytes_left = 0;
}
