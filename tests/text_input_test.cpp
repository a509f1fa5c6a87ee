// The text input of the part program: the pieces of lines it hands out, read
// from a file and from the same bytes in memory, which must be the same in
// every case (CR LF across the end of a buffer, Ctrl-Z, long lines, NULs).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "record/text_input.h"
#include "support/case_name.h"

namespace {

// What one pass over an input yields, kept apart from the TextInput so that two readings can be
// compared after both inputs are closed.
struct Reading {
    std::vector<std::string> pieces;
    bool ended, failed;
};

// Reads until a piece of length 0, which is the sole stop condition, then closes the input, so a
// caller must not read from it afterwards.
Reading read_all(TextInput& in)
{
    Reading r{};
    char line[line_piece_limit + 1];
    for (;;) {
        const std::size_t n = read_line_piece(in, line);
        if (n == 0) break;
        // Built with the length, since a piece may hold NULs: "X1\0Y2\n" must stay 6 bytes and not
        // stop at "X1".
        r.pieces.emplace_back(line, n);
    }
    // The flags are taken before the close, so they tell how the reading ended.
    r.ended = in.ended;
    r.failed = in.failed;
    text_input_close(in);
    return r;
}

Reading read_from_file(const std::string& bytes)
{
    // tmpfile opens in binary update mode, so CR LF and Ctrl-Z reach the file untranslated.
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        ADD_FAILURE() << "no temporary file";
        return {};
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Needed between writing and reading on the same stream; it also goes back to the first byte.
    std::rewind(file);
    // On the heap, because the object carries its whole buffer inside it.
    auto in = std::make_unique<TextInput>();
    text_input_attach(*in, file);
    return read_all(*in);
}

Reading read_from_memory(const std::string& bytes)
{
    auto in = std::make_unique<TextInput>();
    text_input_attach_bytes(*in, bytes);
    return read_all(*in);
}

constexpr std::size_t buffer_size = sizeof(TextInput::buffer);

struct InputCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> pieces; // empty: too many to list, the file's pieces are the measure
};

std::string lines_of(std::size_t count, const std::string& line)
{
    std::string text;
    for (std::size_t k = 0; k < count; ++k) text += line;
    return text;
}

class TextInputFromMemory : public ::testing::TestWithParam<InputCase> {};

TEST_P(TextInputFromMemory, HandsOutThePiecesOfAFileOfTheSameBytes)
{
    const InputCase& c = GetParam();
    const Reading file = read_from_file(c.bytes);
    const Reading memory = read_from_memory(c.bytes);
    // The "empty" input also skips this, its expected list being empty; the comparison with the
    // file still runs.
    if (!c.pieces.empty()) {
        EXPECT_EQ(file.pieces, c.pieces);
    }
    EXPECT_EQ(memory.pieces, file.pieces);
    EXPECT_FALSE(memory.failed);
    EXPECT_EQ(memory.ended, file.ended);
}

// A CR goes only when an LF follows at once: "Y2\rZ3\r\n" gives "Y2\rZ3\n". The 200 X come out as
// 98 + 98 + 4, the last with the line feed. With buffer_size - 1 letters Y, the CR is the buffer's
// last byte and its LF the next one's first.
INSTANTIATE_TEST_SUITE_P(
    Bytes, TextInputFromMemory,
    ::testing::Values(
        InputCase{"empty", "", {}},
        InputCase{"two_lines", "G01 X500 Y300 F250\nX250 Y-100\n", {"G01 X500 Y300 F250\n", "X250 Y-100\n"}},
        InputCase{"no_last_line_feed", "X1\nY2", {"X1\n", "Y2"}},
        InputCase{"carriage_returns", "X1\r\nY2\rZ3\r\n\r", {"X1\n", "Y2\rZ3\n", "\r"}},
        InputCase{"ctrl_z_ends_it", "X1\nY2\x1aZ3\n", {"X1\n", "Y2"}},
        InputCase{"nul_bytes", std::string("X1\0Y2\n", 6), {std::string("X1\0Y2\n", 6)}},
        InputCase{"long_line_in_pieces",
                  std::string(200, 'X') + "\n",
                  {std::string(98, 'X'), std::string(98, 'X'), std::string(4, 'X') + "\n"}},
        InputCase{"cr_lf_across_the_buffer_end", std::string(buffer_size - 1, 'Y') + "\r\nX1\n", {}},
        InputCase{"ctrl_z_after_the_first_buffer", lines_of(buffer_size / 8 + 3, "G01 X1\n") + "\x1a" + "X2\n", {}},
        InputCase{"several_buffers", lines_of(3 * buffer_size / 20 + 7, "G02 X-5 Y5 I5\r\n"), {}},
        InputCase{"exactly_one_buffer", lines_of(buffer_size / 16, "G01 X1 Y2 Z-345\n"), {}}),
    case_name<InputCase>);

// Dropping CRs must not alter the caller's string, hence the copy compared at the end.
TEST(TextInputFromMemory, TheBytesAreNotTouchedAndReadOnlyOnce)
{
    const std::string bytes = lines_of(buffer_size / 4, "X1\r\n");
    const std::string copy = bytes;
    auto in = std::make_unique<TextInput>();
    text_input_attach_bytes(*in, bytes);
    std::size_t total = 0;
    char line[line_piece_limit + 1];
    while (const std::size_t n = read_line_piece(*in, line)) total += n;
    // Each 4-byte "X1\r\n" is handed out as the 3 bytes "X1\n", so 100 lines, 400 bytes, would
    // total 300.
    EXPECT_EQ(total, bytes.size() / 4 * 3);
    EXPECT_TRUE(in->ended);
    // A read past the end must give 0 again, not start over.
    EXPECT_EQ(read_line_piece(*in, line), 0u);
    text_input_close(*in);
    EXPECT_EQ(bytes, copy);
}

} // namespace
