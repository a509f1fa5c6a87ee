// clview end to end: the summary of a file the real nc2cl converts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/clview_run.h"
#include "support/run_binary.h"

namespace {

// Program words are increments in hundredths of a millimetre from the start point 0, 0, 20. The
// first block ends at 5, 3 and the second at 7.5, 2, so the path is 5.83 + 2.69 = 8.52 mm. At 250
// mm/min that takes 0.034 min, shown as 0.03. The whole output is compared, so a change to any
// line's wording or column breaks this test.
TEST(ClviewSummary, OfTheWorkedExample)
{
    ScratchDir dir;
    convert(dir, "G01 X500 Y300 F250\nX250 Y-100\n", "2 T5 0 0 20");
    ViewRun run = run_clview(dir.path, {"PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, lines({"PART1_t.dat: cutter-location file of 7 statements",
                              "  statements   header 1, TOOLNO 1, FROM 1, FEDRAT 1, GOTO 2, SURFACE 0, FINI 1",
                              "  tool         T5", "  start point  0.00, 0.00, 20.00", "  feed rates   250.0",
                              "  path length  8.52 mm in 2 moves",
                              "  time         0.03 min for 8.52 mm at the FEDRAT feeds in mm/min",
                              "  X            0.00 .. 7.50  (7.50 mm)", "  Y            0.00 .. 3.00  (3.00 mm)",
                              "  Z            20.00 .. 20.00  (0.00 mm)", "  arcs         0"}));
}

// Each expected text starts and ends with a newline where it covers a whole line, so a longer list
// or a second value on the line would not match. The height starts at 10.00 and the block Z-500
// takes it down to 5.00.
TEST(ClviewSummary, CountsArcsFeedsAndTheExtentInSpace)
{
    ScratchDir dir;
    // Feeds 12, 1.2 and 12 again (listed once); a plunge of 5 mm; two arcs.
    convert(dir, "G01 X1000 F512\nG03 X-500 Y500 I500\nZ-500 F412\nG02 X500 Y-500 J500 F4512\n", "1 T12 0 0 10");
    ViewRun run = run_clview(dir.path, {"PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 0);
    // The newline right after 1.2 is what proves that the third feed, again 12, is not listed a
    // second time.
    EXPECT_NE(run.out.find("\n  feed rates   12.0, 1.2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n  Z            5.00 .. 10.00  (5.00 mm)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n  arcs         2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("SURFACE 2, FINI 1\n"), std::string::npos) << run.out;
}

// One line of the summary, for a file converted by nc2cl from `program`;
// `written` is a line the converter writes for it.
struct SummaryCase {
    const char* name;
    std::string program;
    std::string replies; // controller, tool and start point
    std::string written;
    std::string line;
};

// Each case pins one summary line, so a change to another line leaves it alone.
class ClviewSummaryLine : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(ClviewSummaryLine, ShowsTheFile)
{
    const SummaryCase& c = GetParam();
    ScratchDir dir;
    convert(dir, c.program, c.replies);
    // Checked first and with ASSERT: if the converter did not write the line the case is about,
    // the summary line would be tested against the wrong input. The file's lines end in CR LF, the
    // summary's in LF.
    ASSERT_NE(dir.read("PART1_t.dat").find(c.written + "\r\n"), std::string::npos) << dir.read("PART1_t.dat");
    ViewRun run = run_clview(dir.path, {"PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("\n" + c.line + "\n"), std::string::npos) << run.out;
}

// Writes count blocks whose feeds run from F1 to F<count>. All the feeds differ, so none is
// dropped from the list as a repeat, and each block moves by 0.01 mm.
std::string feed_blocks(int count)
{
    std::string program;
    for (int feed = 1; feed <= count; ++feed) program += "X1 F" + std::to_string(feed) + "\n";
    return program;
}

// Round brackets matter here: they give 39 letters, while braces would make a string of the two
// characters with codes 39 and 'W'.
const std::string longest_tool_name(39, 'W');

// Times follow from length over feed: 120 / 1200 is 0.10 min, and 9.99 / 100 is 0.0999, shown as
// 0.10. The start point is written to the file as -0.00 but shown as 0.00. A backslash in a name
// is shown as \x5C, so that it cannot be taken for the start of an escaped byte.
INSTANTIATE_TEST_SUITE_P(
    Lines, ClviewSummaryLine,
    ::testing::Values(SummaryCase{"path_length_counts_z", "Z100\n", "2 T1 0 0 0", "      GOTO/0.00,0.00,1.00",
                                  "  path length  1.00 mm in 1 moves"},
                      // Each move's length over the feed in force: 120 mm at 1200 mm/min.
                      SummaryCase{"time_at_a_decoded_feed", "G01 X12000 F712\n", "1 T1 0 0 0", "      FEDRAT/1200.0",
                                  "  time         0.10 min for 120.00 mm at the FEDRAT feeds in mm/min"},
                      // 5 mm before any feed, 10 mm at 100 (written 9.99), 5 mm at 0.
                      SummaryCase{"moves_without_a_feed_are_measured_apart", "Z-500\nG01 X1000 F100\nY-500 F0\n",
                                  "2 T1 0 0 0", "      FEDRAT/0.0",
                                  "  time         0.10 min for 9.99 mm at the FEDRAT feeds in mm/min, and 5.00 mm "
                                  "before any FEDRAT (not timed), and 5.00 mm at FEDRAT 0 or less (not timed)"},
                      SummaryCase{"twelve_feeds_are_listed_whole", feed_blocks(12), "2 T1 0 0 0", "      FEDRAT/12.0",
                                  "  feed rates   1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0"},
                      SummaryCase{"start_typed_as_minus_zero", "", "2 T1 -0 0 0", "      FROM/-0.00,0.00,0.00",
                                  "  start point  0.00, 0.00, 0.00"},
                      SummaryCase{"backslash_in_the_tool_name", "", "2 T\\1 0 0 0", "      TOOLNO/T\\1",
                                  "  tool         T\\x5C1"},
                      // The converter cuts a longer name to the 39 characters it keeps.
                      SummaryCase{"longest_tool_name", "", "2 " + longest_tool_name + "WWWWWW 0 0 0",
                                  "      TOOLNO/" + longest_tool_name, "  tool         " + longest_tool_name}),
    case_name<SummaryCase>);

} // namespace
