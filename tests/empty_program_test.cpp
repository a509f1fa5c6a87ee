// A part program without a single block (no byte, or a Ctrl-Z first): nc2cl
// writes a file without a move and names the program with status 3, and so
// do clview --program and ncsplit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/run_binary.h"

namespace {

struct EmptyCase {
    const char* name;
    std::string program;
    int blocks; // as nc2cl reads it
};

class EmptyProgram : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(EmptyProgram, IsNamedWithStatus3ByAllThree)
{
    const EmptyCase& c = GetParam();
    const bool empty = c.blocks == 0;
    ScratchDir dir;
    dir.write("E.TXT", c.program);
    const CommandRun converted = run_command(dir.path, {"-c", "2", "-t", "T", "-s", "0,0,0", "E.TXT"});
    EXPECT_EQ(converted.exit_status, empty ? 3 : 0) << converted.err;

    const CommandRun viewed = run_command(dir.path, {"--program", "E.TXT", "E_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(viewed.exit_status, empty ? 3 : 0) << viewed.out;
    const std::string named = "\nE.TXT: not a single block in the part program: the file has no move\n";
    EXPECT_EQ(viewed.out.find(named) != std::string::npos, empty) << viewed.out;

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"E.TXT", "F.TXT"}, std::vector<std::string>{"--report-only", "E.TXT"}}) {
        const CommandRun split = run_command(dir.path, args, "", NCSPLIT_BINARY);
        EXPECT_EQ(split.exit_status, empty ? 3 : 0) << split.err;
        EXPECT_EQ(split.err,
                  empty ? "E.TXT: not a single block in the part program: nc2cl writes a file without a move\n" : "");
    }
    // The repair is written all the same: the program as it is.
    EXPECT_EQ(dir.read("F.TXT"), c.program);
}

INSTANTIATE_TEST_SUITE_P(Programs, EmptyProgram,
                         ::testing::Values(EmptyCase{"no_byte", "", 0}, EmptyCase{"ctrl_z_first", "\x1aX100\n", 0},
                                           EmptyCase{"one_empty_line", "\n", 1}, EmptyCase{"one_block", "X100\n", 1}),
                         case_name<EmptyCase>);

} // namespace
