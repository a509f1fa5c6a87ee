// clview --program with the part program on a pipe: it is read once, and
// both conversions (one for each controller, when the file does not name
// it) check the file against the same program, as they do for a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/run_binary.h"

namespace {

struct PipeCase {
    const char* name;
    const char* program;    // converted to P_t.dat
    const char* checked;    // the part program clview is given on the pipe
    const char* controller; // --controller, or empty: inferred
};

class ClviewProgramOnAPipe : public ::testing::TestWithParam<PipeCase> {};

TEST_P(ClviewProgramOnAPipe, IsCheckedAsTheSameProgramInAFile)
{
    if (testing_windows_build_of(CLVIEW_BINARY)) GTEST_SKIP() << "/dev/stdin is Linux's";
    const PipeCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", c.program);
    ASSERT_LE(run_command(dir.path, {"-c", "H55", "-t", "T5", "-s", "0,0,0", "P.TXT"}).exit_status, 3);
    dir.write("CHECKED.TXT", c.checked);
    std::vector<std::string> options;
    if (*c.controller != '\0') options = {"--controller", c.controller};

    std::vector<std::string> from_file = options;
    from_file.insert(from_file.end(), {"--program", "CHECKED.TXT", "P_t.dat"});
    CommandRun expected = run_command(dir.path, from_file, "", CLVIEW_BINARY);
    for (std::size_t at = expected.out.find("CHECKED.TXT"); at != std::string::npos;
         at = expected.out.find("CHECKED.TXT", at))
        expected.out.replace(at, 11, "/dev/stdin");

    std::vector<std::string> from_pipe = options;
    from_pipe.insert(from_pipe.end(), {"--program", "/dev/stdin", "P_t.dat"});
    const CommandRun run = run_command(dir.path, from_pipe, c.checked, CLVIEW_BINARY);
    EXPECT_EQ(run.exit_status, expected.exit_status);
    EXPECT_EQ(run.out, expected.out);
    EXPECT_EQ(run.err, expected.err);
}

INSTANTIATE_TEST_SUITE_P(Pipes, ClviewProgramOnAPipe,
                         ::testing::Values(
                             // The file of an empty program is not what this program gives: the
                             // second conversion once read an empty pipe and passed it.
                             PipeCase{"empty_file_for_a_program", "", "G1 X10 Y20 F100\nG1 X-10\n", ""},
                             PipeCase{"the_right_file", "G1 X10 Y20 F100\nG1 X-10\nG02 X10 Y10 I10 J0\n",
                                      "G1 X10 Y20 F100\nG1 X-10\nG02 X10 Y10 I10 J0\n", ""},
                             PipeCase{"another_program", "G1 X10 Y20 F100\n", "G1 X10 Y21 F100\n", ""},
                             PipeCase{"controller_given", "G1 X10 Y20 F100\nG1 X-10\n", "G1 X10 Y20 F100\nG1 X-10\n",
                                      "2"}),
                         case_name<PipeCase>);

} // namespace
