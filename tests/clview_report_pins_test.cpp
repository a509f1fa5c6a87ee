// clview's arc check for an arc of a radius so large that the converter's
// step along it is zero: however the end lies, the report names the radius
// as the reason and gives no ncsplit advice, which cannot help there.
#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"
#include "support/run_binary.h"

namespace {

struct HugeArcCase {
    const char* name;
    std::string program;
    std::string arc_check; // the report from "Arc check:" to the blank line after it
};

std::string arc_check_of(const std::string& out)
{
    const std::size_t begin = out.find("Arc check: ");
    if (begin == std::string::npos) return "no arc check in:\n" + out;
    return out.substr(begin, out.find("\n\n", begin) + 1 - begin);
}

class ClviewHugeArcs : public ::testing::TestWithParam<HugeArcCase> {};

TEST_P(ClviewHugeArcs, AreReportedForTheirRadius)
{
    const HugeArcCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", c.program);
    // nc2cl reports the arc too.
    ASSERT_EQ(run_command(dir.path, {"-c", "2", "-t", "T1", "-s", "0,0,0", "P.TXT"}).exit_status, 3);
    const CommandRun run = run_command(dir.path, {"--program", "P.TXT", "P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(run.exit_status, 3) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(arc_check_of(run.out), c.arc_check);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ClviewHugeArcs,
    ::testing::Values(
        // A half circle of radius 1e15 mm: its end lies outside the start's
        // quadrant, yet no split would give it a chain.
        HugeArcCase{"outside_the_quadrant", "G03 X-200000000000000000 Y0 I100000000000000000\nG01 X100\n",
                    "Arc check: 1 block in arc mode, 1 reported\n"
                    "P.TXT:1: arc definition error: G03 X-200000000000000000 Y0 I100000000000000000\n"
                    "    no chain is written for a radius this size: the chain covers 0.0 of the 180.0 degrees, the "
                    "other 180.0 degrees are one chord, up to 999999984306749.38 mm off the arc\n"
                    "    circle   centre -999999984306749.50,0.00, radius 999999984306749.50, counter-clockwise (G03); "
                    "chain of 0 points\n"},
        // The same half circle of radius 10 mm: the quadrant is the reason,
        // and ncsplit the remedy.
        HugeArcCase{"the_same_arc_of_an_ordinary_radius", "G03 X-2000 Y0 I1000\nG01 X100\n",
                    "Arc check: 1 block in arc mode, 1 reported\n"
                    "P.TXT:1: arc definition error: G03 X-2000 Y0 I1000\n"
                    "    end point outside the quadrant of the start (at 180.0 degrees; the chain runs to 0.0): the "
                    "chain covers 0.0 of the 180.0 degrees, the other 180.0 degrees are one chord, up to 10.00 mm off "
                    "the arc\n"
                    "    circle   centre -10.00,0.00, radius 10.00, counter-clockwise (G03); chain of 0 points\n"
                    "    ncsplit splits it into one block per quadrant of its circle\n"}),
    case_name<HugeArcCase>);

} // namespace
