// Where a diagnostic points: NAME:LINE:, or NAME:LINE:COLUMN: for the rest of
// a long line, one form in all three programs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "record/source_location.h"
#include "support/case_name.h"
#include "support/run_binary.h"

namespace {

struct LocationCase {
    const char* name;
    const char* file;
    long line, column;
    const char* expected;
};

class SourceLocations : public ::testing::TestWithParam<LocationCase> {};

TEST_P(SourceLocations, PointAtTheLineAndOnlyAtARestsColumn)
{
    const LocationCase& c = GetParam();
    EXPECT_EQ(source_location(c.file, c.line, c.column), c.expected);
    EXPECT_EQ(located_message(c.file, c.line, c.column, "said"), std::string(c.expected) + " said");
}

INSTANTIATE_TEST_SUITE_P(Places, SourceLocations,
                         ::testing::Values(LocationCase{"a_whole_line", "L.TXT", 2, 1, "L.TXT:2:"},
                                           LocationCase{"the_rest_of_a_long_line", "L.TXT", 2, 99, "L.TXT:2:99:"},
                                           LocationCase{"the_third_piece", "L.TXT", 12, 197, "L.TXT:12:197:"},
                                           LocationCase{"no_line_to_point_at", "F_t.dat", 0, 1, "F_t.dat:"},
                                           LocationCase{"a_name_with_colons", "C:\\A:B", 7, 1, "C:\\A:B:7:"}),
                         case_name<LocationCase>);

// The places at the start of the lines that begin with `name`, in order.
std::vector<std::string> places(const std::string& output, const std::string& name)
{
    std::vector<std::string> found;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, name.size() + 1, name + ":") == 0) found.push_back(line.substr(0, line.find(' ')));
    }
    return found;
}

// A G18 arc on the rest of a line of 98 spaces and more, a full circle on the
// line after it: each program that reports them points at them alike.
const std::string long_line_program = "X100\n" + std::string(98, ' ') + "G18 G02 X100 Z100 I50\nG17 G02 X0 Y0 I500\n";

TEST(DiagnosticPlaces, AreTheSameInTheConverterAndBothCheckers)
{
    ScratchDir dir;
    dir.write("L.TXT", long_line_program);
    const CommandRun converted = run_command(dir.path, {"-c", "2", "-t", "T", "-s", "0,0,0", "L.TXT"});
    EXPECT_EQ(converted.exit_status, 3);
    EXPECT_EQ(places(converted.err, "L.TXT"), (std::vector<std::string>{"L.TXT:2:99:", "L.TXT:3:"}));
    // The message on the rest of the long line, whole: the place, then the
    // converter's warning and the text of the block it is about.
    EXPECT_EQ(converted.err.substr(0, converted.err.find('\n')),
              "L.TXT:2:99: WARNING!: " +
                  cp866("в UP есть G18(XZ)-файл L_t.dat использовать нельзя!) Кадр: G18 G02 X100 Z100 I50"));

    const CommandRun checked = run_command(dir.path, {"--program", "L.TXT", "L_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(places(checked.out, "L.TXT"), (std::vector<std::string>{"L.TXT:2:99:", "L.TXT:3:", "L.TXT:2:99:"}));

    const CommandRun split = run_command(dir.path, {"--report-only", "L.TXT"}, "", NCSPLIT_BINARY);
    EXPECT_EQ(split.err, "L.TXT:2:99: left unchanged: arc in the XZ plane (G18)\n"
                         "L.TXT:3: left unchanged: full circle, centre ambiguous\n");
}

} // namespace
