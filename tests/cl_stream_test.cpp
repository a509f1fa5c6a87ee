// The cutter-location file read a statement at a time, as clview reads it:
// every statement with its own line's text, in chunks of the file that cut
// lines anywhere, and a refusal with the line number read_cl_file gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "clfile/cl_reader.h"
#include "support/case_name.h"

namespace {

const std::string opening = "3 3##\r\n      TOOLNO/T5\r\n      FROM/0.00,0.00,20.00\r\n";
const std::string fini = "      FINI";

// Enough points that the reader's chunks end inside lines more than once.
std::vector<std::string> points(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back("      GOTO/" + std::to_string(i) + ".25,-3.50,20.00");
    return lines;
}

struct StreamCase {
    const char* name;
    std::string tail;       // what follows 3000 points
    std::size_t good_after; // statements read well after the points
    std::size_t error_line; // 0: the file is read to its end
    const char* message;    // a part of the reason
};

class ClStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(ClStream, GivesEveryStatementAndTheSameRefusal)
{
    const StreamCase& c = GetParam();
    const std::vector<std::string> lines = points(3000);
    std::string bytes = opening;
    for (const std::string& line : lines) bytes += line + "\r\n";
    bytes += c.tail;
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);

    auto reader = std::make_unique<ClReader>();
    cl_reader_attach(*reader, file);
    ClStatement statement{};
    ClReadError error{};
    std::size_t read = 0;
    ClNext next = ClNext::statement;
    while ((next = cl_read_next(*reader, statement, error)) == ClNext::statement) {
        ++read;
        EXPECT_EQ(reader->statements, read);
        if (read > 3 && read <= 3 + lines.size()) {
            ASSERT_EQ(reader->line, lines[read - 4]) << "line " << read;
            ASSERT_EQ(statement.kind, ClKind::point);
            ASSERT_EQ(statement.x, static_cast<double>(read - 4) + 0.25);
        }
    }
    EXPECT_EQ(read, 3 + lines.size() + c.good_after);
    if (c.error_line == 0) {
        EXPECT_EQ(next, ClNext::end) << error.message;
    } else {
        EXPECT_EQ(next, ClNext::error);
        EXPECT_EQ(error.line, c.error_line);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
    // Once judged, the end or the refusal stays.
    EXPECT_EQ(cl_read_next(*reader, statement, error), next);

    // The whole file read at once says the same.
    std::rewind(file);
    ClFile cl;
    ClReadError whole{};
    EXPECT_EQ(read_cl_file(file, cl, whole), c.error_line == 0);
    EXPECT_EQ(whole.line, error.line);
    EXPECT_EQ(whole.message, error.message);
    EXPECT_EQ(whole.excerpt, error.excerpt);
    std::fclose(file);
}

INSTANTIATE_TEST_SUITE_P(
    FarLines, ClStream,
    ::testing::Values(StreamCase{"ends_in_fini", "      FEDRAT/250.0\r\n" + fini, 2, 0, ""},
                      StreamCase{"ends_in_fini_and_crlf", fini + "\r\n", 1, 0, ""},
                      StreamCase{"a_bad_number_far_on", "      GOTO/1.0,2.00,3.00\r\n" + fini, 0, 3004, "\"1.0\""},
                      StreamCase{"a_header_far_on", "3 3##\r\n" + fini, 0, 3004, "lines 1 to 3"},
                      StreamCase{"something_after_fini", fini + "\r\n      GOTO/1.00,2.00,3.00\r\n", 1, 3005,
                                 "follow FINI"},
                      StreamCase{"no_fini", "      FEDRAT/250.0\r\n", 1, 3005, "without FINI"},
                      StreamCase{"cut_short", "      FEDRAT/250.0\r\n      GOTO/1.00,2.00,3.00", 1, 3005, "cut short"},
                      StreamCase{"a_line_too_long", std::string(3000, 'G') + "\r\n" + fini, 0, 3004, "longer than"}),
    case_name<StreamCase>);

} // namespace
