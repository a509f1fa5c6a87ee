// ncsplit at the edges of its repair: a Z increment shared out by rounding,
// a piece taken only when the converter finds its centre in X as in Y, and a
// value text exactly as long as the converter reads none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/run_binary.h"

namespace {

struct RepairCase {
    const char* name;
    std::string program;
    std::string fixed;  // FIXED.TXT
    std::string report; // standard error
};

class NcsplitEdgeRepairs : public ::testing::TestWithParam<RepairCase> {};

TEST_P(NcsplitEdgeRepairs, WriteExactlyThesePieces)
{
    const RepairCase& c = GetParam();
    ScratchDir dir;
    dir.write("PART.TXT", c.program);
    const CommandRun run = run_command(dir.path, {"PART.TXT", "FIXED.TXT"}, "", NCSPLIT_BINARY);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.report);
    EXPECT_EQ(dir.read("FIXED.TXT"), c.fixed);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, NcsplitEdgeRepairs,
    ::testing::Values(
        // Half of Z-7 is -3.5: rounded away from zero to -4, not cut to -3.
        RepairCase{"z_shared_out_by_rounding", "G03 X-2000 Y0 I1000 Z-7\n",
                   "G03 X-1000 Y1000 I1000 Z-4\nX-1000 Y-1000 Z-3 I0 J1000\n",
                   "PART.TXT:1: split into 2 arcs at 90 degrees\n"},
        // The pieces on the axes at radius 30 leave the converter a centre
        // that is right in Y but off in X: those at radius 31 are taken.
        RepairCase{"the_centre_matched_in_x_as_in_y", "G02 X29 Y-46 I3 J30\n",
                   "G02 X3 Y1 I3 J30\nX31 Y-31 I0 J31\nX-5 Y-16 I31 J0\n",
                   "PART.TXT:1: split into 3 arcs at 90 and 0 degrees\n"},
        // 19 characters are a value the converter reads.
        RepairCase{"value_text_one_below_the_limit", "G03 X0000000000000010000 Y10000 I10000\nG01 X100\n",
                   "G03 X10000 Y-10000 I10000\nX10000 Y10000 I0 J10000\nX-10000 Y10000 I10000 J0\nG01 X100\n",
                   "PART.TXT:1: split into 3 arcs at 270 and 0 degrees\n"}),
    case_name<RepairCase>);

// A value text of 20 characters, the converter's limit, is no value for it:
// the block is left as it is, for that reason.
TEST(NcsplitValueTextLimit, ALimitLongValueIsLeftForItsLength)
{
    ScratchDir dir;
    const std::string program = "G03 X00000000000000010000 Y10000 I10000\nG01 X100\n";
    dir.write("PART.TXT", program);
    const CommandRun run = run_command(dir.path, {"PART.TXT", "FIXED.TXT"}, "", NCSPLIT_BINARY);
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_EQ(run.err,
              "PART.TXT:1: left unchanged: X has a value text of 20 characters, which the converter reads as none\n");
    EXPECT_EQ(dir.read("FIXED.TXT"), program);
}

} // namespace
