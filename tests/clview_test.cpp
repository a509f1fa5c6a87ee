// clview end to end: part programs converted by the real nc2cl, then read,
// summed up, checked against their program and drawn by the real clview.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/run_binary.h"

namespace {

using ViewRun = CommandRun;

// Runs clview in `cwd` with `args`, standard input empty, and both of its
// output streams captured.
ViewRun run_clview(const std::filesystem::path& cwd, const std::vector<std::string>& args)
{
    // The third argument is the text for standard input and the fourth is the program to run. The
    // files are named relative to cwd, so clview's messages show bare names such as PART1_t.dat,
    // and the expected texts can spell them out without the scratch directory's path.
    return run_command(cwd, args, "", CLVIEW_BINARY);
}

// Converts `program` as PART1.TXT in `dir` with the real converter; the
// replies follow the file name (controller, tool, start point).
void convert(const ScratchDir& dir, const std::string& program, const std::string& replies)
{
    // The program name is fixed, so the result is PART1_t.dat in the same directory, and a second
    // call there replaces both files. Tests that check against another program write that one
    // afterwards, as OTHER.TXT or over PART1.TXT.
    dir.write("PART1.TXT", program);
    // All the converter's questions are answered on one line of input: replies of "2 T5 0 0 20"
    // make it "PART1.TXT 2 T5 0 0 20", that is the file, the controller, the tool and the start
    // point X, Y, Z in millimetres. Controller 1 is H33 and 2 is H55. The ASSERT below leaves this
    // helper alone: after a failed conversion the test is marked as failed, but its caller runs
    // on.
    BinaryRun run = run_binary(dir.path, "PART1.TXT " + replies + "\n");
    // 3: written, with block messages; the arc check reports those blocks.
    ASSERT_TRUE(run.exit_status == 0 || run.exit_status == 3) << run.console;
}

// What stands from the line that starts with `heading` to the end.
std::string from_heading(const std::string& out, const std::string& heading)
{
    // The newline put before the heading ties the match to the start of a line, so the same words
    // inside a line are passed over. For the same reason a heading on the very first line of the
    // output is not found.
    const std::size_t at = out.find("\n" + heading);
    // A missing heading comes back as a readable text instead of an empty string, so the
    // comparison that follows fails and its message tells which heading was absent. The at + 1
    // drops the newline that served for the search.
    return at == std::string::npos ? "(no " + heading + ")" : out.substr(at + 1);
}

// What stands from the line that starts with `heading` to the blank line
// that ends its section, or to the end.
std::string section(const std::string& out, const std::string& heading)
{
    // This is the same search for the start of a line as in from_heading, and a missing heading
    // gives the same kind of text.
    const std::size_t at = out.find("\n" + heading);
    if (at == std::string::npos) return "(no " + heading + ")";
    const std::size_t end = out.find("\n\n", at + 1);
    // The length end + 1 - (at + 1) keeps the newline that closes the section's last line and
    // drops the second one, which makes the blank line. The result therefore ends as lines() ends
    // its text, and the two can be compared with EXPECT_EQ. A section at the end of the output has
    // no blank line after it and is taken whole.
    return out.substr(at + 1, end == std::string::npos ? std::string::npos : end + 1 - (at + 1));
}

// Joins expected lines into one text. Each line gets its newline, the last one too, as in the
// output of clview; an empty list gives an empty string.
std::string lines(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts) joined += text + "\n";
    return joined;
}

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

TEST(ClviewSummary, CountsArcsFeedsAndTheExtentInSpace)
{
    ScratchDir dir;
    // Feeds 12, 1.2 and 12 again (listed once); a plunge of 5 mm; two arcs.
    convert(dir, "G01 X1000 F512\nG03 X-500 Y500 I500\nZ-500 F412\nG02 X500 Y-500 J500 F4512\n", "1 T12 0 0 10");
    ViewRun run = run_clview(dir.path, {"PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 0);
    // The newlines on both sides make each search match a whole line, so a list of feeds with one
    // more entry at its end would not pass.
    EXPECT_NE(run.out.find("\n  feed rates   12.0, 1.2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n  Z            5.00 .. 10.00  (5.00 mm)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n  arcs         2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("SURFACE 2, FINI 1\n"), std::string::npos) << run.out;
}

// One line of the summary, for a file converted by nc2cl from `program`;
// `written` is a line the converter writes for it.
struct SummaryCase {
    // The name becomes the last part of the test's name through case_name, so it must differ from
    // the names of the other cases in its table.
    const char* name;
    std::string program;
    std::string replies; // controller, tool and start point
    // Without the end of the line: the test adds the CR LF itself, so that a longer line starting
    // with the same text does not match.
    std::string written;
    // The line of the summary, complete with its leading blanks but without its newline.
    std::string line;
};

class ClviewSummaryLine : public ::testing::TestWithParam<SummaryCase> {};

// First the converter's file is checked for the line that the case depends on, then the summary
// for the line that clview makes of it. A failure thus tells apart a converter that wrote
// something else and a clview that read it otherwise.
TEST_P(ClviewSummaryLine, ShowsTheFile)
{
    const SummaryCase& c = GetParam();
    ScratchDir dir;
    convert(dir, c.program, c.replies);
    // An ASSERT, since without the premised line in the file the summary has nothing to show for
    // this case.
    ASSERT_NE(dir.read("PART1_t.dat").find(c.written + "\r\n"), std::string::npos) << dir.read("PART1_t.dat");
    ViewRun run = run_clview(dir.path, {"PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("\n" + c.line + "\n"), std::string::npos) << run.out;
}

// Gives one block for each feed from 1 to count, "X1 F1", "X1 F2" and so on, each with a move of
// 0.01 mm. Under controller 2 the feeds are written as they stand, so feed_blocks(12) gives twelve
// different FEDRAT values, 1.0 to 12.0.
std::string feed_blocks(int count)
{
    std::string program;
    for (int feed = 1; feed <= count; ++feed) program += "X1 F" + std::to_string(feed) + "\n";
    return program;
}

const std::string longest_tool_name(39, 'W');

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

struct ArcCase {
    const char* name;
    // Three numbers separated by blanks, in millimetres, added after the replies for the
    // controller and the tool. The words of the program are in hundredths, so the start "25 25
    // 2.5" and X-500 lead to X 20.00.
    const char* start; // x y z as typed
    std::string program;
    int exit_status;                 // 3 when a block is reported
    std::vector<std::string> report; // the arc check, from its heading on
};

class ClviewArcCheck : public ::testing::TestWithParam<ArcCase> {};

// Every case first demands that the file is exactly the conversion of the program. The arcs
// reported are thus faults in what the converter itself writes, not differences between file and
// program, and status 3 comes without a MISMATCH.
TEST_P(ClviewArcCheck, ReportsWhatTheConverterWritesSilently)
{
    const ArcCase& c = GetParam();
    ScratchDir dir;
    convert(dir, c.program, std::string("2 T1 ") + c.start);
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(run.exit_status, c.exit_status) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("\n  the file is exactly what nc2cl writes for this program:"), std::string::npos)
        << run.out;
    // The section is compared as a whole, so a block reported too much fails the case as well as
    // one left out.
    EXPECT_EQ(section(run.out, "Arc check:"), lines(c.report));
}

// axis_crossing_arc: seen from the centre 20, 5 the start 40, 20 lies at 36.9 degrees and the end
// 5, 25 at 126.9, a sweep of 90.0. The chain runs to the end angle folded back into the first
// quadrant, 180 - 126.9 = 53.1, and so covers 16.3 degrees. One chord spans the other 73.7; it
// strays by the radius times 1 - cos(73.7 / 2), 25 * 0.2 = 5.00 mm. The 94.3 degrees further down
// fold to 85.7 in the same way and leave a chord over 8.6 degrees, 0.03 mm off.
INSTANTIATE_TEST_SUITE_P(
    Arcs, ClviewArcCheck,
    ::testing::Values(
        ArcCase{"counter_clockwise_quarter",
                "25 25 2.5",
                "G03 X-500 Y500 I500\n",
                0,
                {"Arc check: 1 block in arc mode, none reported"}},
        ArcCase{"clockwise_quarter",
                "20 30 2.5",
                "G02 X500 Y-500 J500\n",
                0,
                {"Arc check: 1 block in arc mode, none reported"}},
        ArcCase{
            "axis_crossing_arc",
            "40 20 2.5",
            "G03 X-3500 Y500 I2000 J1500\n",
            3,
            {"Arc check: 1 block in arc mode, 1 reported",
             "PART1.TXT:1: arc definition error: G03 X-3500 Y500 I2000 J1500",
             "    end point outside the quadrant of the start (at 126.9 degrees; the chain runs to 53.1): the "
             "chain covers 16.3 of the 90.0 degrees, the other 73.7 degrees are one chord, up to 5.00 mm off the arc",
             "    circle   centre 20.00,5.00, radius 25.00, counter-clockwise (G03); chain of 3 points",
             "    ncsplit splits it into one block per quadrant of its circle"}},
        ArcCase{
            "clockwise_arc_crossing_an_axis",
            "20 30 2.5",
            "G02 X100 Y-700 I300 J400\n",
            3,
            {"Arc check: 1 block in arc mode, 1 reported",
             "PART1.TXT:1: arc definition error: G02 X100 Y-700 I300 J400",
             "    end point outside the quadrant of the start (at 323.1 degrees; the chain runs to 36.9): the "
             "chain covers 16.3 of the 90.0 degrees, the other 73.7 degrees are one chord, up to 1.00 mm off the arc",
             "    circle   centre 17.00,26.00, radius 5.00, clockwise (G02); chain of 1 point",
             "    ncsplit splits it into one block per quadrant of its circle"}},
        ArcCase{"half_circle_with_an_empty_chain",
                "20 10 2.5",
                "G03 Y1000 J500\n",
                3,
                {"Arc check: 1 block in arc mode, 1 reported", "PART1.TXT:1: arc definition error: G03 Y1000 J500",
                 "    end point 10.00 mm off the circle: 15.00 mm from the centre, the radius is 5.00",
                 "    circle   centre 20.00,5.00, radius 5.00, counter-clockwise (G03); chain of 0 points"}},
        ArcCase{"arc_without_i_and_j",
                "25 25 2.5",
                "G03 X-500 Y500\n",
                3,
                {"Arc check: 1 block in arc mode, 1 reported", "PART1.TXT:1: arc definition error: G03 X-500 Y500",
                 "    no I and J: the circle has radius 0 and the arc is written as one straight move"}},
        // 0.01 mm off is what the grid allows; 0.02 mm is reported, though
        // in binary it comes out a hair below 0.02.
        ArcCase{"end_point_0_01_off",
                "25 25 2.5",
                "G03 X-500 Y501 I500\n",
                0,
                {"Arc check: 1 block in arc mode, none reported"}},
        ArcCase{"end_point_0_02_off",
                "25 25 2.5",
                "G03 X-500 Y502 I500\n",
                3,
                {"Arc check: 1 block in arc mode, 1 reported", "PART1.TXT:1: arc definition error: G03 X-500 Y502 I500",
                 "    end point 0.02 mm off the circle: 5.02 mm from the centre, the radius is 5.00",
                 "    circle   centre 20.00,25.00, radius 5.00, counter-clockwise (G03); chain of 8 points"}},
        // 0.01 mm past the axis folds the end angle back by a fraction of a
        // degree: the chord over it stays on the arc.
        ArcCase{"end_0_01_past_the_axis",
                "25 25 2.5",
                "G03 X-501 Y500 I500\n",
                0,
                {"Arc check: 1 block in arc mode, none reported"}},
        // Past the axis by 4.3 degrees: the one chord over them strays 0.03 mm, more than the converter allows.
        ArcCase{"one_chord_0_03_off_the_arc",
                "0 0 0",
                "G03 X-1075 Y997 I1000\n",
                3,
                {"Arc check: 1 block in arc mode, 1 reported",
                 "PART1.TXT:1: arc definition error: G03 X-1075 Y997 I1000",
                 "    end point outside the quadrant of the start (at 94.3 degrees; the chain runs to 85.7): the chain "
                 "covers 85.7 of the 94.3 degrees, the other 8.6 degrees are one chord, up to 0.03 mm off the arc",
                 "    circle   centre -10.00,0.00, radius 10.00, counter-clockwise (G03); chain of 11 points",
                 "    ncsplit splits it into one block per quadrant of its circle"}},
        // Above some 4e14 mm the step of the chain is 0: the radius is the
        // reason, also for an arc that leaves its quadrant as well.
        ArcCase{"quarter_arc_whose_step_is_zero",
                "0 0 0",
                "G03 X-60000000000000000 Y60000000000000000 I60000000000000000\n",
                3,
                {"Arc check: 1 block in arc mode, 1 reported",
                 "PART1.TXT:1: arc definition error: G03 X-60000000000000000 Y60000000000000000 I60000000000000000",
                 "    no chain is written for a radius this size: the chain covers 0.0 of the 90.0 degrees, the other "
                 "90.0 degrees are one chord, up to 175735936078004.25 mm off the arc",
                 "    circle   centre -600000016353853.50,0.00, radius 600000016353853.50, counter-clockwise (G03); "
                 "chain of 0 points"}},
        ArcCase{"arc_whose_step_is_zero_leaving_its_quadrant",
                "0 0 0",
                "G03 X-70419000000000000 Y59088000000000000 I60000000000000000\n",
                3,
                {"Arc check: 1 block in arc mode, 1 reported",
                 "PART1.TXT:1: arc definition error: G03 X-70419000000000000 Y59088000000000000 I60000000000000000",
                 "    end point 4414226463.25 mm off the circle: 599995602127390.25 mm from the centre, the radius is "
                 "600000016353853.50",
                 "    no chain is written for a radius this size: the chain covers 0.0 of the 100.0 degrees, the other "
                 "100.0 degrees are one chord, up to 214328154357471.03 mm off the arc",
                 "    circle   centre -600000016353853.50,0.00, radius 600000016353853.50, counter-clockwise (G03); "
                 "chain of 0 points"}},
        ArcCase{"full_circle_is_refused",
                "0 0 0",
                "G02 X0 Y0 I500\nG01 X100\n",
                3,
                {"Arc check: 1 block in arc mode, 1 reported", "PART1.TXT:1: block refused: G02 X0 Y0 I500",
                 "    full circle: both X and Y increments are zero in arc mode; nothing is written for it"}},
        // The empty second line is a line of the program like any other.
        ArcCase{"empty_line_counts_as_a_line",
                "0 0 0",
                "X100\n\nG02 X0 I100\n",
                3,
                {"Arc check: 1 block in arc mode, 1 reported", "PART1.TXT:3: block refused: G02 X0 I100",
                 "    full circle: both X and Y increments are zero in arc mode; nothing is written for it"}},
        ArcCase{"z_move_in_arc_mode_is_refused_as_a_full_circle",
                "25 25 0",
                "G03 X-500 Y500 I500\nZ100\n",
                3,
                {"Arc check: 2 blocks in arc mode, 1 reported", "PART1.TXT:2: block refused: Z100",
                 "    full circle: both X and Y increments are zero in arc mode; nothing is written for it"}},
        ArcCase{"arc_in_xz",
                "0 0 0",
                "G18 G02 X500 Z-500 I500\n",
                3,
                {"Arc check: 1 block in arc mode, 1 reported", "PART1.TXT:1: block refused: G18 G02 X500 Z-500 I500",
                 "    arc in the XZ plane (G18): nothing is written for it, and the converter warns that the file "
                 "must not be used"}},
        ArcCase{"arc_in_yz",
                "0 0 0",
                "G19 G03 Y500 Z500 J500\n",
                3,
                {"Arc check: 1 block in arc mode, 1 reported", "PART1.TXT:1: block refused: G19 G03 Y500 Z500 J500",
                 "    arc in the YZ plane (G19): nothing is written for it, and the converter warns that the file "
                 "must not be used"}},
        // After a dwell with X and Y the end lies on the start's own ray: its
        // angles come out a hair short of a full turn, which is no sweep at
        // all, not an arc that leaves its quadrant.
        ArcCase{"near_full_sweep_stays_in_its_quadrant",
                "0 0 0",
                "X100\nG4 X103 Y-180\nG03 Y100 J100\n",
                3,
                {"Arc check: 1 block in arc mode, 1 reported", "PART1.TXT:3: arc definition error: G03 Y100 J100",
                 "    end point 0.80 mm off the circle: 0.20 mm from the centre, the radius is 1.00",
                 "    circle   centre 1.00,-1.00, radius 1.00, counter-clockwise (G03); chain of 0 points"}},
        ArcCase{"straight_moves_are_not_arcs",
                "0 0 0",
                "G01 X500 I300\nG04 X100\nF512\n",
                0,
                {"Arc check: 0 blocks in arc mode, none reported"}}),
    case_name<ArcCase>);

// The radius is 10^15 hundredths, 10^13 mm, well below the 6 * 10^14 mm of the two cases in the
// table, and gets no chain either. The search ends at "one chord" and leaves out how far the chord
// strays, so this test pins the reason and the angles but not that figure.
TEST(ClviewArcCheck, ArcTooLargeForAChainIsReported)
{
    ScratchDir dir;
    convert(dir, "G03 X-1000000000000000 Y1000000000000000 I1000000000000000\n", "2 T1 0 0 0");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_NE(run.out.find("\n    no chain is written for a radius this size: the chain covers 0.0 of the 90.0 "
                           "degrees, the other 90.0 degrees are one chord"),
              std::string::npos)
        << run.out;
}

// Real lines are counted, whatever the converter makes of them: CR LF line
// ends, a line of 250 characters cut into three blocks, and one whose arc
// stands after its 98th character.
TEST(ClviewArcCheck, ReportsTheLinesOfTheProgram)
{
    ScratchDir dir;
    const std::string program = "%\r\n"
                                "G03 X-500 Y500 I500\r\n" +
                                std::string(250, ' ') +
                                "\r\n"
                                "G02 X500 Y-500 J500\r\n"
                                "G01 X1500 Y-500\r\n"
                                "G03 X-3500 Y500 I2000 J1500\r\n"
                                "G01 X1500 Y-1500\r\n" +
                                std::string(100, ' ') +
                                "G03 Y1000 J500\r\n"
                                "G01 X500 Y500\r\n"
                                "G03 X-500 Y500\r\n";
    convert(dir, program, "2 T1 25 25 2.5");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 3);
    const std::string report = section(run.out, "Arc check:");
    std::vector<std::string> headings;
    std::istringstream report_lines(report);
    for (std::string line; std::getline(report_lines, line);) {
        // rfind with position 0 tests for a prefix. The lines of detail start with blanks, so they
        // drop out and the headings remain in the order of the report.
        if (line.rfind("PART1.TXT:", 0) == 0 || line.rfind("Arc check:", 0) == 0) headings.push_back(line);
    }
    EXPECT_EQ(headings, (std::vector<std::string>{"Arc check: 5 blocks in arc mode, 3 reported",
                                                  "PART1.TXT:6: arc definition error: G03 X-3500 Y500 I2000 J1500",
                                                  "PART1.TXT:8:99: arc definition error:   G03 Y1000 J500",
                                                  "PART1.TXT:10: arc definition error: G03 X-500 Y500"}))
        << run.out;
}

TEST(ClviewArcCheck, BlockTextIsShownPrintable)
{
    ScratchDir dir;
    // A cp866 comment and a tab: shown as bytes, never raw.
    convert(dir, "G03 X-500 Y500\t(\x8a\xae\xad\xe2\xe3\xe0)\n", "2 T1 25 25 2.5");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_NE(run.out.find("PART1.TXT:1: arc definition error: G03 X-500 Y500\\x09(\\x8A\\xAE\\xAD\\xE2\\xE3\\xE0)\n"),
              std::string::npos)
        << run.out;
}

// One program and the complete word check for it. The cases convert under controller 2 from the
// start 50, 50, 0.
struct WordCase {
    const char* name;
    // Lines end in LF here; columns in the expected report count from 1, with blanks and comments
    // included.
    std::string program;
    std::vector<std::string> report; // the word check, from its heading on
};

class ClviewWordCheck : public ::testing::TestWithParam<WordCase> {};

// As with the arcs, the file must match its program exactly. A word the converter reads otherwise
// is read that way by the replay too, so it appears in the word check and not as a mismatch.
TEST_P(ClviewWordCheck, NamesWhatTheConverterReadsOtherwise)
{
    const WordCase& c = GetParam();
    ScratchDir dir;
    convert(dir, c.program, "2 T1 50 50 0");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("\n  the file is exactly what nc2cl writes for this program:"), std::string::npos)
        << run.out;
    EXPECT_EQ(section(run.out, "Word check:"), lines(c.report));
    // The status is 3 when the words or the arcs report anything; a code in a
    // comment or a rapid move in arc mode changes the arcs too.
    EXPECT_NE(run.out.find("\nArc check: "), std::string::npos);
    // The arc check has a say in the exit status as well, and some of the programs here hold arcs
    // that it reports. Its verdict is taken from the output, as the cases do not state it.
    const bool arcs_clean = section(run.out, "Arc check:").find("none reported") != std::string::npos;
    // A report of one line is the heading alone, "none reported"; each finding adds at least two
    // lines. The || binds before the ?:, so 3 is expected when the words or the arcs have
    // something to tell, and 0 when neither has.
    EXPECT_EQ(run.exit_status, c.report.size() > 1 || !arcs_clean ? 3 : 0) << run.out;
}

// In "(MOVE TO X5) G01 X500" nine characters stand before the first X, hence column 10, and 17
// before the second, hence column 18. With 96 blanks before "X100 Y100" the cut after 98 bytes
// leaves "X1" in the first block and "00 Y100" in the second, reported from column 99. In the case
// with the open comment ten characters and 88 dots fill the 98 bytes, so X5 is the first word of
// the rest. 150 blanks make blocks of 98 and 52, which with G01 X100 gives three.
INSTANTIATE_TEST_SUITE_P(
    Words, ClviewWordCheck,
    ::testing::Values(
        WordCase{"letter_in_a_comment_with_a_value",
                 "(MOVE TO X5) G01 X500\n",
                 {"Word check: 1 block, 1 reported", "PART1.TXT:1: word read otherwise: (MOVE TO X5) G01 X500",
                  "    X in a comment (column 10) is the first X of the line: the converter takes X5 from the comment "
                  "and ignores X500 (column 18)"}},
        WordCase{"letter_in_a_comment_without_a_value",
                 "G01 X100 (FEED) F512\n",
                 {"Word check: 1 block, 1 reported", "PART1.TXT:1: word read otherwise: G01 X100 (FEED) F512",
                  "    F in a comment (column 11) is the first F of the line, with no value after it: the converter "
                  "takes the block as having no F word and ignores F512 (column 17)"}},
        WordCase{"code_in_a_comment",
                 "G01 X100 (THEN G02)\nY100\n",
                 {"Word check: 2 blocks, 1 reported", "PART1.TXT:1: word read otherwise: G01 X100 (THEN G02)",
                  "    G02 (column 16) stands in a comment: the converter acts on it, clockwise arcs from here on"}},
        WordCase{"letter_twice",
                 "G01 X100 Y50 X200\n",
                 {"Word check: 1 block, 1 reported", "PART1.TXT:1: word read otherwise: G01 X100 Y50 X200",
                  "    X appears more than once: the converter takes X100 (column 5) and ignores X200 (column 14)"}},
        WordCase{
            "letter_three_times",
            "G01 Y1 Y2 Y3\n",
            {"Word check: 1 block, 1 reported", "PART1.TXT:1: word read otherwise: G01 Y1 Y2 Y3",
             "    Y appears more than once: the converter takes Y1 (column 5) and ignores Y2 (column 8), Y3 (column 11)"}},
        WordCase{"letter_without_a_value",
                 "G01 X 100 Y50\n",
                 {"Word check: 1 block, 1 reported", "PART1.TXT:1: word read otherwise: G01 X 100 Y50",
                  "    X (column 5) has no value right after it: the converter takes the block as having no X word"}},
        WordCase{"code_without_a_value",
                 "G 02 X-500 Y500 I500\n",
                 {"Word check: 1 block, 1 reported", "PART1.TXT:1: word read otherwise: G 02 X-500 Y500 I500",
                  "    G (column 1) has no value right after it: the converter skips it"}},
        WordCase{"lower_case_words",
                 "G01 x100 Y50 f512\n",
                 {"Word check: 1 block, 1 reported", "PART1.TXT:1: word read otherwise: G01 x100 Y50 f512",
                  "    x100 (column 5) is in lower case: the converter does not read it as X",
                  "    f512 (column 14) is in lower case: the converter does not read it as F"}},
        WordCase{"absolute_coordinates",
                 "G90 G01 X100 Y100\n",
                 {"Word check: 1 block, 1 reported", "PART1.TXT:1: word read otherwise: G90 G01 X100 Y100",
                  "    G90 (column 1): absolute coordinates, a code the converter does not know: it reads every X, Y "
                  "and Z as an increment"}},
        WordCase{"inch_in_both_codes",
                 "G20 G01 X100\nG70 Y100\n",
                 {"Word check: 2 blocks, 2 reported", "PART1.TXT:1: word read otherwise: G20 G01 X100",
                  "    G20 (column 1): inch, a code the converter does not know: it reads every value in hundredths of "
                  "a millimetre",
                  "PART1.TXT:2: word read otherwise: G70 Y100",
                  "    G70 (column 1): inch, a code the converter does not know: it reads every value in hundredths of "
                  "a millimetre"}},
        WordCase{"radius_in_an_arc_block",
                 "G03 X-500 Y500 I500 R500\n",
                 {"Word check: 1 block, 1 reported", "PART1.TXT:1: word read otherwise: G03 X-500 Y500 I500 R500",
                  "    R500 (column 21): radius programming is not read: the converter takes the circle from I and J "
                  "alone"}},
        WordCase{"rapid_move_in_arc_mode",
                 "G02 X500 Y-500 J500\nG00 X100\nG0 Y100\n",
                 {"Word check: 3 blocks, 2 reported", "PART1.TXT:2: word read otherwise: G00 X100",
                  "    G00 (column 1): a rapid move, a code the converter does not know: the arc mode stays and the "
                  "block is converted as a clockwise arc (G02)",
                  "PART1.TXT:3: word read otherwise: G0 Y100",
                  "    G0 (column 1): a rapid move, a code the converter does not know: the arc mode stays and the "
                  "block is converted as a clockwise arc (G02)"}},
        WordCase{"rest_of_a_long_line",
                 std::string(96, ' ') + "X100 Y100\n",
                 {"Word check: 2 blocks, 1 reported", "PART1.TXT:1:99: word read otherwise: 00 Y100",
                  "    the rest of a line longer than 98 bytes: the converter reads it as a block of its own"}},
        WordCase{
            "comment_left_open_by_the_cut",
            "G01 X100 (" + std::string(88, '.') + "X5) Y100\n",
            {"Word check: 2 blocks, 1 reported", "PART1.TXT:1:99: word read otherwise: X5) Y100",
             "    the rest of a line longer than 98 bytes: the converter reads it as a block of its own",
             "    X in a comment (column 99) is the first X of the line: the converter takes X5 from the comment"}},
        // 20 characters do not fit the converter's word: no X, as it reads the line. 19 do.
        WordCase{"value_text_of_20_characters",
                 "G01 X00000000000000001000 Y100\n",
                 {"Word check: 1 block, 1 reported", "PART1.TXT:1: word read otherwise: G01 X00000000000000001000 Y100",
                  "    X (column 5) has no value right after it: the converter takes the block as having no X word"}},
        WordCase{
            "value_text_of_19_characters", "G01 X0000000000000001000 Y100\n", {"Word check: 1 block, none reported"}},
        // A comment that its line leaves open ends with the line: the next line's X is no X in a comment.
        WordCase{"comment_left_open_ends_with_its_line",
                 "G01 X100 (OPEN\nX100 Y100\n",
                 {"Word check: 2 blocks, none reported"}},
        // Read as meant, or ignored without harm.
        WordCase{"block_numbers_and_machine_words",
                 "%\nN10 G01 X100 Y100 F512 M03 S1200 T4\nN20 X-100 M05\n",
                 {"Word check: 3 blocks, none reported"}},
        WordCase{"comments_without_address_letters",
                 "(ROUGH PASS) G01 X100\n(MM: 0.01) Y100\n",
                 {"Word check: 2 blocks, none reported"}},
        WordCase{"codes_without_effect_on_the_path",
                 "G91 G21 G01 X100\nG0 Y100\nG17 G02 X500 Y-500 J500\n",
                 {"Word check: 3 blocks, none reported"}},
        WordCase{
            "every_code_read_once_each", "N1 G01 N2 G03 X-500 Y500 I500\n", {"Word check: 1 block, none reported"}},
        WordCase{"radius_outside_arc_mode", "G01 X100 R5\n", {"Word check: 1 block, none reported"}},
        WordCase{
            "long_line_of_blanks", std::string(150, ' ') + "\nG01 X100\n", {"Word check: 3 blocks, none reported"}}),
    case_name<WordCase>);

// What another dialect writes that the word check once took for a slip:
// names of parameters, keywords of expressions, ';' comments, lathe cycles,
// the retract plane of a cycle and a long line's harmless rest.
class ClviewWordCheckFalseAlarms : public ::testing::TestWithParam<WordCase> {};

// Compares the word check alone. The exit status is left out because the other checks have a part
// in it: a program with parameters or O-words is foreign to the dialect and ends in 3 even when
// its words have nothing to report.
TEST_P(ClviewWordCheckFalseAlarms, AreNotNamed)
{
    const WordCase& c = GetParam();
    ScratchDir dir;
    convert(dir, c.program, "2 T1 50 50 0");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(section(run.out, "Word check:"), lines(c.report)) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Words, ClviewWordCheckFalseAlarms,
    ::testing::Values(
        // Not the lower-case words y3 and x1.
        WordCase{"parameter_names", "#<y3> = 5\n#<x1> = [#<y3> * 2]\n", {"Word check: 2 blocks, none reported"}},
        // Not G, I and F without their values.
        WordCase{"keywords_of_o_words",
                 "o100 if [#1 GT 0]\nO100 ELSEIF [#1 EQ 2]\no100 ENDIF\n",
                 {"Word check: 3 blocks, none reported"}},
        // Not "X has no value" in the first; the second's Y300 is the
        // comment's, which the converter takes.
        WordCase{
            "words_in_semicolon_comments",
            "G01 Y100 ; X AXIS LATER\nG01 X200 ; then Y300\n",
            {"Word check: 2 blocks, 1 reported", "PART1.TXT:2: word read otherwise: G01 X200 ; then Y300",
             "    Y in a comment (column 17) is the first Y of the line: the converter takes Y300 from the comment"}},
        // Not inch.
        WordCase{"lathe_finishing_cycle", "G70 P10 Q20\n", {"Word check: 1 block, none reported"}},
        // Not radius programming.
        WordCase{"retract_plane_of_a_cycle",
                 "G02 X500 Y-500 J500\nG83 X100 Z-500 R100 Q50\n",
                 {"Word check: 2 blocks, none reported"}},
        // Not the rest of a long line: nothing in it is read.
        WordCase{"rest_of_a_long_line_without_read_words",
                 "G01 X100 (" + std::string(88, '.') + "MORE) M05\n",
                 {"Word check: 2 blocks, none reported"}},
        // Still named: a letter glued to the next word.
        WordCase{"letter_glued_to_a_word",
                 "G01 ZF710\n",
                 {"Word check: 1 block, 1 reported", "PART1.TXT:1: word read otherwise: G01 ZF710",
                  "    Z (column 5) has no value right after it: the converter takes the block as having no Z word"}},
        // Still named: a letter of a keyword that hides a later word.
        WordCase{"keyword_letter_that_hides_a_word",
                 "G01 ENDIF I100\n",
                 {"Word check: 1 block, 1 reported", "PART1.TXT:1: word read otherwise: G01 ENDIF I100",
                  "    I (column 8) has no value right after it: the converter takes the block as having no I word and "
                  "ignores I100 (column 11)"}}),
    case_name<WordCase>);

// The verdict on the program's dialect, first in the report: a construct
// of another dialect named with its first line, its clean twin not.
struct DialectCase {
    // Most names come in pairs: a case with a construct of another dialect, and a twin close to it
    // that must stay without a finding, so that a rule made too wide shows as well as one made too
    // narrow.
    const char* name;
    std::string program;
    // The first entry is the count as it stands in the heading, "1 kind" or "4 kinds". The others
    // are whole lines: two for each kind, the finding with its first line and the number of
    // blocks.
    std::vector<std::string> verdict; // after the heading's program name; empty: in the dialect
};

class ClviewDialect : public ::testing::TestWithParam<DialectCase> {};

// Builds the heading from the verdict, since it differs for a clean and a foreign program, and
// compares the whole section. The place of the section in the output is checked as well.
TEST_P(ClviewDialect, NamesTheConstructsOfOtherDialects)
{
    const DialectCase& c = GetParam();
    ScratchDir dir;
    convert(dir, c.program, "2 T1 50 50 0");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(run.err, "");
    // First in the report of the program, right after the summary.
    const std::size_t dialect = run.out.find("\n\nDialect: ");
    // An ASSERT, because without the heading the comparison of positions below would have nothing
    // to compare.
    ASSERT_NE(dialect, std::string::npos) << run.out;
    // The first blank line of the whole output must be the one just before "Dialect:". So the
    // summary holds no blank line of its own, and no other section comes between the two.
    EXPECT_EQ(run.out.find("\n\n"), dialect) << run.out;
    std::vector<std::string> expected;
    // An empty verdict stands for a clean program. It has a heading of its own and no further
    // lines, so the section is never left out, whichever way the program is judged.
    if (c.verdict.empty()) {
        expected.push_back(
            "Dialect: PART1.TXT is in the dialect nc2cl reads (H33/H55): no construct of another dialect");
    } else {
        expected.push_back("Dialect: FOREIGN: PART1.TXT is not in the dialect nc2cl reads (H33/H55): " + c.verdict[0] +
                           " of construct of another dialect");
        // Entry 0 is already part of the heading; the lines after it follow unchanged.
        expected.insert(expected.end(), c.verdict.begin() + 1, c.verdict.end());
    }
    EXPECT_EQ(section(run.out, "Dialect:"), lines(expected));
    // A clean twin reports nothing anywhere; a foreign program is a finding.
    EXPECT_EQ(run.exit_status, c.verdict.empty() ? 0 : 3) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ClviewDialect,
    ::testing::Values(
        DialectCase{"o_word_flow",
                    "o100 sub\nG01 X100\no100 endsub\n",
                    {"1 kind", "PART1.TXT:1: O-word flow (o100 sub): the converter reads the lines once in text order",
                     "    in 2 blocks: lines 1, 3"}},
        DialectCase{"o_word_by_name",
                    "O<g20sub> callsub\n",
                    {"1 kind", "PART1.TXT:1: O-word flow (O<g20sub>): the converter reads the lines once in text order",
                     "    in 1 block"}},
        DialectCase{"program_number_is_no_o_word", "O1000\nN10 G01 X100\n", {}},
        DialectCase{"absolute_by_g90",
                    "G91 G01 X100\nG90 X100\n",
                    {"1 kind",
                     "PART1.TXT:2: absolute coordinates (G90): the converter reads every X, Y and Z as an increment",
                     "    in 1 block"}},
        DialectCase{"incremental_by_g91", "G91 G01 X100\n", {}},
        DialectCase{
            "absolute_by_moves_to_zero",
            "G0 Z0\nG01 X100\nG0 Z0\n",
            {"1 kind",
             "PART1.TXT:1: absolute coordinates (G0 Z0, and no G91 in the program): the converter reads every X, Y and Z as an increment, and this move as none",
             "    in 2 blocks: lines 1, 3"}},
        DialectCase{"move_by_zero_in_a_program_with_g91", "G91 G0 Z0\nG01 X100\n", {}},
        DialectCase{"move_by_zero_that_sets_the_feed", "G01 X0 F100\n", {}},
        DialectCase{"axis_words_of_a_code_that_is_no_move",
                    "G53 G0 Z0\n",
                    {"1 kind",
                     "PART1.TXT:1: axis words of a code that is no move (G53 Z0): the converter reads them as a move",
                     "    in 1 block"}},
        DialectCase{"code_that_is_no_move_without_axis_words", "G28\nG01 X100\n", {}},
        DialectCase{"value_with_a_decimal_point",
                    "G0 X27.733\nG01 X10.5 F512\n",
                    {"1 kind",
                     "PART1.TXT:1: value with a decimal point (X27.733): the converter reads it in hundredths: 0.28 mm",
                     "    in 2 blocks: lines 1, 2"}},
        DialectCase{"value_in_hundredths", "G01 X1050 F512\n", {}},
        DialectCase{"inch",
                    "G20 G01 X100\n",
                    {"1 kind", "PART1.TXT:1: inch (G20): the converter reads every value in hundredths of a millimetre",
                     "    in 1 block"}},
        DialectCase{"millimetres", "G21 G01 X100\n", {}},
        DialectCase{
            "parameters_and_expressions",
            "#<depth> = 500\nG01 Z-[#<depth>]\n",
            {"1 kind",
             "PART1.TXT:1: parameters and expressions (#<depth>): the converter evaluates no parameter or expression: such a word counts as 0 or as absent",
             "    in 2 blocks: lines 1, 2"}},
        DialectCase{"parameter_sign_in_a_comment", "(DEPTH #1)\nG01 Z-500\n", {}},
        DialectCase{"probing",
                    "G38.2 Z-1000 F100\n",
                    {"1 kind",
                     "PART1.TXT:1: probing (G38.2): the converter moves straight to the end point, touching nothing",
                     "    in 1 block"}},
        DialectCase{"probing_code_in_a_comment", "G01 Z-1000 F100 (PROBE G38)\n", {}},
        DialectCase{"extra_axis",
                    "G01 X100 A9000\n",
                    {"1 kind",
                     "PART1.TXT:1: rotary or extra axis (A9000): the converter drops it: it moves in X, Y and Z only",
                     "    in 1 block"}},
        DialectCase{"machine_words", "G01 X100 M03 S1200 T4\n", {}},
        DialectCase{
            "cutter_compensation",
            "G41 G01 X100\n",
            {"1 kind",
             "PART1.TXT:1: cutter compensation (G41): the converter writes the programmed path, not the offset path of the cutter",
             "    in 1 block"}},
        DialectCase{"cutter_compensation_off", "G40 G01 X100\n", {}},
        DialectCase{
            "feed_mode",
            "G95 G01 X100 F10\n",
            {"1 kind", "PART1.TXT:1: feed mode (G95): the converter writes every F as it stands", "    in 1 block"}},
        DialectCase{"feed_per_minute", "G94 G01 X100 F10\n", {}},
        DialectCase{
            "canned_cycle",
            "G81 X100 Y100 Z-500 R100\n",
            {"1 kind",
             "PART1.TXT:1: canned cycle (G81): the converter makes it one move to its X, Y and Z, without the cycle",
             "    in 1 block"}},
        DialectCase{
            "lathe_cycle_is_no_inch",
            "G70 P10 Q20\n",
            {"1 kind",
             "PART1.TXT:1: canned cycle (G70): the converter makes it one move to its X, Y and Z, without the cycle",
             "    in 1 block"}},
        DialectCase{"cycle_off", "G80 G01 X100\n", {}},
        DialectCase{"lathe_diameter_mode",
                    "G7 G01 X100\n",
                    {"1 kind",
                     "PART1.TXT:1: lathe diameter mode (G7): the converter reads X as an increment, not as a diameter",
                     "    in 1 block"}},
        DialectCase{"block_number_seven", "N7 G01 X100\n", {}},
        DialectCase{"block_delete",
                    "/G01 X100\n",
                    {"1 kind", "PART1.TXT:1: block delete (/): the converter converts the block all the same",
                     "    in 1 block"}},
        DialectCase{"slash_in_a_comment", "(A/B) G01 X100\n", {}},
        DialectCase{"polar_coordinates",
                    "G01 @500 ^90\n",
                    {"1 kind", "PART1.TXT:1: polar coordinates (@500): the converter reads no polar coordinates",
                     "    in 1 block"}},
        DialectCase{"polar_off", "G15 G01 X100\n", {}},
        DialectCase{"spline",
                    "G5.1 X100 Y100 I50 J50\n",
                    {"1 kind", "PART1.TXT:1: spline (G5.1): the converter follows no spline: it moves to the end point",
                     "    in 1 block"}},
        DialectCase{"spline_code_in_a_comment", "G01 X100 (G5 NOT USED)\n", {}},
        DialectCase{"helix_turns",
                    "G03 X-500 Y500 I500 P2\n",
                    {"1 kind", "PART1.TXT:1: helix turns (P2): the converter reads no turns: it follows the arc once",
                     "    in 1 block"}},
        DialectCase{"dwell_time_in_arc_mode", "G02 X500 Y-500 J500\nG04 P100\n", {}},
        DialectCase{"semicolon_comment_read",
                    "G01 X200 ; then Y300\n",
                    {"1 kind", "PART1.TXT:1: ; comment (Y300): the converter reads the words in it", "    in 1 block"}},
        DialectCase{"lower_case_words",
                    "g91 g1 x150 f100\n",
                    {"1 kind",
                     "PART1.TXT:1: lower-case address words (g91): the converter reads capitals only and ignores them",
                     "    in 1 block"}},
        // X- is a word of value 0: the converter writes the position anew, moved toward zero.
        DialectCase{"semicolon_comment_naming_an_axis",
                    "G91 G01 Y100 ; X-axis next\n",
                    {"1 kind", "PART1.TXT:1: ; comment (X-): the converter reads the words in it", "    in 1 block"}},
        DialectCase{"semicolon_comment_without_address_words", "G01 X200 Y300 ; then back\n", {}},
        DialectCase{
            "dialect_program",
            "%\nN10 G01 X100 Y100 F512 M03 S1200 T4 (MAX)\nN20 G02 X500 Y-500 J500 (MAX DEPTH)\nN30 G01 X-100 M05\n",
            {}},
        DialectCase{
            "kinds_in_rank_order_with_the_first_lines",
            "G91\nG01 X10.5\no100 repeat [2]\nX1.5\no100 endrepeat\no100 repeat [2]\nX1.5\no100 endrepeat\no100 repeat [2]\nX1.5\no100 endrepeat\nG20\n",
            {"4 kinds", "PART1.TXT:3: O-word flow (o100 repeat): the converter reads the lines once in text order",
             "    in 6 blocks, the first on lines 3, 5, 6, 8, 9",
             "PART1.TXT:2: value with a decimal point (X10.5): the converter reads it in hundredths: 0.10 mm",
             "    in 4 blocks: lines 2, 4, 7, 10",
             "PART1.TXT:12: inch (G20): the converter reads every value in hundredths of a millimetre",
             "    in 1 block",
             "PART1.TXT:3: parameters and expressions ([2]): the converter evaluates no parameter or expression: such a word counts as 0 or as absent",
             "    in 3 blocks: lines 3, 6, 9"}}),
    case_name<DialectCase>);

// The example programs of the README read as they are meant.
class ClviewWordCheckExamples : public ::testing::TestWithParam<const char*> {};

// Runs in the directory of the examples itself, on the files kept there, without a conversion and
// without a picture, so nothing is written into it.
TEST_P(ClviewWordCheckExamples, ReportNothing)
{
    const std::string name = GetParam();
    ViewRun run = run_clview(NC2CL_EXAMPLES, {"--program", name + ".TXT", name + "_t.dat"});
    EXPECT_EQ(run.err, "");
    const std::string report = section(run.out, "Word check:");
    // The comparison starts at the comma, after the number of blocks, so an example may grow
    // without a change here. It runs to the end of the section: a finding would change the word
    // after the comma and add lines.
    EXPECT_EQ(report.substr(report.find(','), std::string::npos), ", none reported\n") << run.out;
}

// The parameter is a plain string without a name field, so a lambda makes the test's name from it.
// GoogleTest accepts letters, digits and underscores there, and each name once.
INSTANTIATE_TEST_SUITE_P(Examples, ClviewWordCheckExamples, ::testing::Values("PART1", "POCKET", "BADARCS"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The four statements are the header, TOOLNO, FROM and FINI. No feed is among them, so nothing
// tells the controllers apart and both are named, although the conversion was made with controller
// 2. Every check still prints its heading, with 0 blocks.
TEST(ClviewProgram, EmptyProgramMatchesItsFourLineFile)
{
    ScratchDir dir;
    convert(dir, "", "2 T5 0 0 20");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(from_heading(run.out, "Part program"),
              lines({"Part program PART1.TXT, controller H33 or H55 (both give this file), start point 0.00,0.00,20.00 "
                     "(from FROM)",
                     "  the file is exactly what nc2cl writes for this program: 4 statements from 0 blocks", "",
                     "Arc check: 0 blocks in arc mode, none reported", "", "Word check: 0 blocks, none reported"}));
}

// A file converted from one program and checked against another, with the replay section expected
// for the pair.
struct MismatchCase {
    const char* name;
    std::string converted;           // the program the file was converted from
    std::string checked;             // the program it is checked against
    // Given to clview as it stands. When empty the option is left out and clview infers the
    // controller.
    std::string controller;          // --controller, or empty
    std::vector<std::string> replay; // the replay section up to the arc check
};

class ClviewMismatch : public ::testing::TestWithParam<MismatchCase> {};

// The file comes from controller 1, with the start 0, 0, 20. The checked program has a name of its
// own, OTHER.TXT, so PART1.TXT stays as it was converted and the heading shows which program was
// compared.
TEST_P(ClviewMismatch, ShowsTheFirstDifferingLine)
{
    const MismatchCase& c = GetParam();
    ScratchDir dir;
    convert(dir, c.converted, "1 T5 0 0 20");
    dir.write("OTHER.TXT", c.checked);
    std::vector<std::string> args = {"--program", "OTHER.TXT", "PART1_t.dat"};
    // Goes to the front because the name of the file to check is the last argument and --program
    // must keep its value right behind it.
    if (!c.controller.empty()) args.insert(args.begin(), {"--controller", c.controller});
    ViewRun run = run_clview(dir.path, args);
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_EQ(run.err, "");
    const std::string replay = from_heading(run.out, "Part program");
    // The + 1 keeps the newline that closes the last line of the replay, to match lines(). Were
    // the arc check missing, npos + 1 would wrap to 0, and the comparison would fail on an empty
    // string.
    EXPECT_EQ(replay.substr(0, replay.find("\n\nArc check:") + 1), lines(c.replay));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ClviewMismatch,
    ::testing::Values(
        MismatchCase{"other_end_point",
                     "G01 X500 Y300 F250\nX250 Y-100\n",
                     "G01 X500 Y300 F250\nX250 Y-200\n",
                     "",
                     {"Part program OTHER.TXT, controller H33 (neither controller gives this file; H33 comes closer), "
                      "start point 0.00,0.00,20.00 (from FROM)",
                      "  MISMATCH: the file is not what nc2cl writes for this program",
                      "  first difference at line 6:", "    file        \"      GOTO/7.50,2.00,20.00\"",
                      "    conversion  \"      GOTO/7.50,1.00,20.00\""}},
        MismatchCase{"one_block_more_in_the_program",
                     "G01 X500 Y300\n",
                     "G01 X500 Y300\nX250 Y-100\n",
                     "",
                     {"Part program OTHER.TXT, controller H33 (neither controller gives this file; H33 comes closer), "
                      "start point 0.00,0.00,20.00 (from FROM)",
                      "  MISMATCH: the file is not what nc2cl writes for this program", "  first difference at line 5:",
                      "    file        \"      FINI\"", "    conversion  \"      GOTO/7.50,2.00,20.00\""}},
        MismatchCase{"wrong_controller_given",
                     "G01 X500 F512\n",
                     "G01 X500 F512\n",
                     "2",
                     {"Part program OTHER.TXT, controller H55 (given), start point 0.00,0.00,20.00 (from FROM)",
                      "  MISMATCH: the file is not what nc2cl writes for this program", "  first difference at line 4:",
                      "    file        \"      FEDRAT/12.0\"", "    conversion  \"      FEDRAT/512.0\""}}),
    case_name<MismatchCase>);

// F512 is a feed on which the controllers differ, 12.0 under H33 and 512.0 under H55, so the file
// alone decides.
TEST(ClviewProgram, InfersTheControllerFromTheFeeds)
{
    ScratchDir dir;
    dir.write("P.TXT", "G01 X500 F512\n");
    run_binary(dir.path, "P.TXT 1 T5 0 0 0\n");
    ViewRun h33 = run_clview(dir.path, {"--program", "P.TXT", "P_t.dat"});
    EXPECT_EQ(h33.exit_status, 0);
    EXPECT_NE(h33.out.find("controller H33 (inferred from the file)"), std::string::npos) << h33.out;

    // The second conversion writes P_t.dat anew from the same program, so the controller is all
    // that changes between the two checks.
    run_binary(dir.path, "P.TXT 2 T5 0 0 0\n");
    ViewRun h55 = run_clview(dir.path, {"--program", "P.TXT", "P_t.dat"});
    EXPECT_EQ(h55.exit_status, 0);
    EXPECT_NE(h55.out.find("controller H55 (inferred from the file)"), std::string::npos) << h55.out;
    // The third run also uses the form --option=value and the number 2 in place of H55. The note
    // changes from "inferred from the file" to "given", although the controller is the same.
    ViewRun given = run_clview(dir.path, {"--controller=2", "--program=P.TXT", "P_t.dat"});
    EXPECT_EQ(given.exit_status, 0);
    EXPECT_NE(given.out.find("controller H55 (given)"), std::string::npos) << given.out;
}

// Whichever controller the check infers, and in whatever order it tries
// them, it reports and draws exactly what the check under that controller
// given reports and draws; the controller's line alone differs.
struct InferenceCase {
    // One pair of programs, with the controller that clview should settle on by itself.
    const char* name;
    std::string converted;  // the program the file was converted from
    // The replies of the conversion. Its controller need not be the one the check settles on: in
    // neither_at_the_first_feed the file is written under 2 and H33 is expected.
    std::string replies;    // of the conversion: controller, tool, start point
    std::string checked;    // the program the file is checked against
    // "1" or "2", as --controller takes it. It is used for the second run, the one that the
    // inferred run is measured against.
    std::string controller; // the one the check should take
    // The text between "controller " and ", start point", with the controller's name and the
    // reason in brackets.
    std::string note;       // of the controller's line
};

class ClviewInference : public ::testing::TestWithParam<InferenceCase> {};

// Two runs over the same files, one that infers the controller and one that is told. After the
// controller's note and the name of the picture are made alike, the outputs must be equal in full,
// and so must the pictures.
TEST_P(ClviewInference, ReportsAndDrawsAsTheControllerGiven)
{
    const InferenceCase& c = GetParam();
    ScratchDir dir;
    convert(dir, c.converted, c.replies);
    dir.write("OTHER.TXT", c.checked);
    ViewRun inferred = run_clview(dir.path, {"--program", "OTHER.TXT", "--svg", "inferred.svg", "PART1_t.dat"});
    // The picture has a name of its own, so that the second run does not replace the first one's
    // picture before the two are compared.
    ViewRun given = run_clview(
        dir.path, {"--program", "OTHER.TXT", "--controller", c.controller, "--svg", "given.svg", "PART1_t.dat"});
    EXPECT_EQ(inferred.exit_status, given.exit_status);
    EXPECT_EQ(inferred.err, "");
    const std::string controller_line = "controller " + c.note + ", start point";
    // An ASSERT, as the replacement below needs the note to be there: std::string::replace throws
    // when it is given npos.
    ASSERT_NE(inferred.out.find(controller_line), std::string::npos) << inferred.out;
    std::string out = inferred.out;
    out.replace(out.find(c.note), c.note.size(), std::string(c.controller == "1" ? "H33" : "H55") + " (given)");
    std::string given_out = given.out;
    // The 9 is the length of "given.svg". The name stands in the line that tells where the picture
    // was written.
    given_out.replace(given_out.find("given.svg"), 9, "inferred.svg");
    EXPECT_EQ(out, given_out);
    EXPECT_EQ(dir.read("inferred.svg"), dir.read("given.svg"));
}

// In neither_h55_closer the file holds FEDRAT/512.0, so the conversion for H33 already differs at
// the feed, while the one for H55 agrees up to the last point. In neither_at_the_first_feed the
// file has 512.0 and the conversions of F513 have 13.0 and 513.0: both differ at the same line,
// and the tie goes to H33. With F250 both controllers give the whole file, and the run with
// controller 1 given serves for the comparison.
INSTANTIATE_TEST_SUITE_P(
    Files, ClviewInference,
    ::testing::Values(InferenceCase{"h33_gives", "G01 X500 F512\nG02 X500 Y500 J500\n", "1 T5 0 0 20",
                                    "G01 X500 F512\nG02 X500 Y500 J500\n", "1", "H33 (inferred from the file)"},
                      InferenceCase{"h55_gives", "G01 X500 F512\nG02 X500 Y500 J500\n", "2 T5 0 0 20",
                                    "G01 X500 F512\nG02 X500 Y500 J500\n", "2", "H55 (inferred from the file)"},
                      InferenceCase{"both_give", "G01 X500 F250\nG03 X-500 Y500 I-500\n", "2 T5 0 0 20",
                                    "G01 X500 F250\nG03 X-500 Y500 I-500\n", "1", "H33 or H55 (both give this file)"},
                      InferenceCase{"neither_h55_closer", "G01 X500 F512\nG02 X500 Y500 J500\nX250 Y-100\n",
                                    "2 T5 0 0 20", "G01 X500 F512\nG02 X500 Y500 J500\nX250 Y-200\n", "2",
                                    "H55 (neither controller gives this file; H55 comes closer)"},
                      InferenceCase{"neither_h33_closer", "G01 X500 F512\nG02 X500 Y500 J500\nX250 Y-100\n",
                                    "1 T5 0 0 20", "G01 X500 F512\nG02 X500 Y500 J500\nX250 Y-200\n", "1",
                                    "H33 (neither controller gives this file; H33 comes closer)"},
                      InferenceCase{"neither_at_the_first_feed", "G01 X500 F512\n", "2 T5 0 0 20", "G01 X500 F513\n",
                                    "1", "H33 (neither controller gives this file; H33 comes closer)"}),
    case_name<InferenceCase>);

// Without a picture the file is summed up in the reading beside its
// conversion; with one it is summed up first. Both ways tell the same, a
// damaged file and a missing program among them: what the summary refuses
// is the only message, and a program that cannot be read is told after the
// summary.
struct OneReadingCase {
    // One state of the file and its program, checked both ways. The case states no expected text:
    // each way is the measure of the other.
    const char* name;
    std::string program;                      // the part program checked, as PART1.TXT
    // Changes the bytes of the file in place. It may shorten the file or add to it.
    std::function<void(std::string&)> damage; // done to the converted file
    // Removes the program after the conversion, which needs it. The file to check is still there,
    // so clview has a summary to give before it fails on the program.
    bool remove_program;                      // the program is gone when the file is checked
};

class ClviewOneReading : public ::testing::TestWithParam<OneReadingCase> {};

// The file comes from the same three blocks in every case; what differs is the damage done to it
// and the program it is checked against. The run without --svg takes the single reading, the one
// with --svg the summary first.
TEST_P(ClviewOneReading, TellsWhatTheSummaryFirstTells)
{
    const OneReadingCase& c = GetParam();
    ScratchDir dir;
    convert(dir, "G01 X500 Y300 F250\nG02 X500 Y500 J500\nX250 Y-100\n", "2 T5 0 0 20");
    std::string file = dir.read("PART1_t.dat");
    c.damage(file);
    dir.write("PART1_t.dat", file);
    // Takes the place of the program that was converted. This must follow the conversion, or the
    // file would match the checked program in every case.
    dir.write("PART1.TXT", c.program);
    if (c.remove_program) std::filesystem::remove(dir.path / "PART1.TXT");
    ViewRun one = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    ViewRun first = run_clview(dir.path, {"--program", "PART1.TXT", "--svg", "p.svg", "PART1_t.dat"});
    EXPECT_EQ(one.exit_status, first.exit_status);
    EXPECT_EQ(one.err, first.err);
    // The leading newline is the blank line before the message, so cutting this text off leaves
    // the output ending as it would without a picture.
    const std::string picture_line = "\nPicture written to p.svg\n";
    std::string first_out = first.out;
    // The picture line is missing when the run fails before it draws, so it is cut off only where
    // the output really ends with it. The test of the size comes first because the subtraction is
    // unsigned and would wrap for a shorter output.
    if (first_out.size() >= picture_line.size() &&
        first_out.compare(first_out.size() - picture_line.size(), picture_line.size(), picture_line) == 0) {
        first_out.resize(first_out.size() - picture_line.size());
    }
    EXPECT_EQ(one.out, first_out);
    // Two runs that print nothing at all would also be equal; this rules that out.
    EXPECT_NE(one.out + one.err, "");
}

const auto untouched = [](std::string&) {};

// a_bad_number_late spoils the last GOTO, so much of the file has been read before the fault,
// while a_bad_start_point spoils the third line, on which the conversion depends. The file ends in
// FINI without a line end, so taking off three bytes leaves "F" and no FINI. Where the program is
// removed its text does not matter.
INSTANTIATE_TEST_SUITE_P(
    Files, ClviewOneReading,
    ::testing::Values(
        OneReadingCase{"matching", "G01 X500 Y300 F250\nG02 X500 Y500 J500\nX250 Y-100\n", untouched, false},
        OneReadingCase{"mismatching", "G01 X500 Y300 F250\nG02 X500 Y500 J500\nX250 Y-200\n", untouched, false},
        OneReadingCase{"cut_short", "G01 X500 Y300 F250\n", [](std::string& f) { f.resize(f.size() / 2); }, false},
        OneReadingCase{"a_line_after_fini", "G01 X500 Y300 F250\n",
                       [](std::string& f) { f += "\r\n      GOTO/1.00,2.00,3.00\r\n"; }, false},
        OneReadingCase{"a_bad_number_late", "G01 X500 Y300 F250\n",
                       [](std::string& f) { f.replace(f.rfind("GOTO/"), 5, "GOTO/x"); }, false},
        OneReadingCase{"a_bad_start_point", "G01 X500 Y300 F250\n",
                       [](std::string& f) { f.replace(f.find("FROM/"), 5, "FROM/+"); }, false},
        OneReadingCase{"no_program", "", untouched, true},
        OneReadingCase{"no_program_and_a_bad_file", "", [](std::string& f) { f.resize(f.size() - 3); }, true}),
    case_name<OneReadingCase>);

TEST(ClviewProgram, TamperedFileIsAMismatch)
{
    ScratchDir dir;
    convert(dir, "G01 X500 Y300 F250\nX250 Y-100\n", "2 T5 0 0 20");
    std::string file = dir.read("PART1_t.dat");
    file.replace(file.find("GOTO/5.00"), 9, "GOTO/5.01");
    dir.write("PART1_t.dat", file);
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_NE(run.out.find("  first difference at line 5:\n    file        \"      GOTO/5.01,3.00,20.00\"\n"
                           "    conversion  \"      GOTO/5.00,3.00,20.00\"\n"),
              std::string::npos)
        << run.out;
}

// The ends of the lines are not part of the comparison: each CR is taken out, and a line end that
// the converter does not write is added after FINI. The file must still count as exact.
TEST(ClviewProgram, FileWithLineFeedsOnlyStillMatches)
{
    ScratchDir dir;
    convert(dir, "G01 X500 Y300 F250\nX250 Y-100\n", "2 T5 0 0 20");
    std::string file = dir.read("PART1_t.dat");
    // After the CR is erased, at stands on the LF, so the search for the next pair goes on from
    // there and no pair is skipped.
    for (std::size_t at = file.find("\r\n"); at != std::string::npos; at = file.find("\r\n", at)) file.erase(at, 1);
    dir.write("PART1_t.dat", file + "\n");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("the file is exactly what nc2cl writes"), std::string::npos) << run.out;
}

// FROM shows two decimals; a start typed with more can be given.
TEST(ClviewProgram, StartPointWithMoreDecimalsThanFromShows)
{
    ScratchDir dir;
    convert(dir, "X100\n", "2 T5 0.014 0 0");
    // Pins the premise: the converter adds X100 to 0.014 and writes 1.01, while FROM keeps 0.01 of
    // the start. The third decimal is nowhere in the file.
    ASSERT_EQ(dir.read("PART1_t.dat"), "3 3##\r\n      TOOLNO/T5\r\n      FROM/0.01,0.00,0.00\r\n"
                                       "      GOTO/1.01,0.00,0.00\r\n      FINI");
    // With the start taken from FROM the conversion comes to 1.00 where the file has 1.01. An
    // untouched file can thus be told as a mismatch when its start was typed with more than two
    // decimals.
    ViewRun from_file = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(from_file.exit_status, 3);
    EXPECT_NE(from_file.out.find("    file        \"      GOTO/1.01,0.00,0.00\"\n"
                                 "    conversion  \"      GOTO/1.00,0.00,0.00\"\n"),
              std::string::npos)
        << from_file.out;

    // With the typed start given the replay matches. The heading still shows the start with two
    // decimals, and "given" in place of "from FROM".
    ViewRun given = run_clview(dir.path, {"--program", "PART1.TXT", "--start", "0.014,0,0", "PART1_t.dat"});
    EXPECT_EQ(given.exit_status, 0) << given.out;
    EXPECT_NE(given.out.find("start point 0.01,0.00,0.00 (given)\n  the file is exactly what nc2cl writes"),
              std::string::npos)
        << given.out;
}

// Part programs of random blocks, converted by nc2cl: the replay gives every
// file back exactly, so that the statements clview attributes to blocks are
// the ones the converter wrote for them.
TEST(ClviewProgram, ReplayGivesBackWhatTheConverterWrote)
{
    // The seed is fixed, so each run of the test makes the same programs and a failure can be
    // repeated.
    std::mt19937 random(1999);
    // Takes one of the words by chance. A word listed twice comes up twice as often, as "\n" does
    // among the line ends below. The list must not be empty, for the index is a remainder of its
    // size.
    const auto pick = [&random](std::initializer_list<const char*> words) {
        return std::string(*(words.begin() + random() % words.size()));
    };
    // Words are appended piece by piece: g++ 12 warns wrongly about "X" + text + " ".
    const auto word = [&random](std::string& block, char letter, int limit) {
        // The value lies between -limit and limit, both included: the remainder runs from 0 to 2 *
        // limit, and limit is taken off after the cast to int, since the generator's numbers are
        // unsigned. For a limit of 3000 that is up to 30 mm either way.
        block += letter;
        block += std::to_string(static_cast<int>(random() % (2 * limit + 1)) - limit);
        block += ' ';
    };
    for (int round = 0; round < 40; ++round) {
        std::string program;
        const int blocks = 1 + static_cast<int>(random() % 40);
        for (int b = 0; b < blocks; ++b) {
            std::string block;
            // Two blocks in three have no code and take over the mode in force, so arcs and
            // refused planes carry on through later blocks. "G1G3 " puts two codes in one block
            // without a blank between them.
            if (random() % 3 == 0) block += pick({"G01 ", "G02 ", "G03 ", "G04 ", "G17 ", "G18 ", "G19 ", "G1G3 "});
            if (random() % 3 != 0) word(block, 'X', 3000);
            if (random() % 3 != 0) word(block, 'Y', 3000);
            if (random() % 5 == 0) word(block, 'Z', 500);
            if (random() % 2 == 0) word(block, 'I', 3000);
            if (random() % 2 == 0) word(block, 'J', 3000);
            if (random() % 6 == 0) block += pick({"F512 ", "F412 ", "F4712 ", "F250 ", "F0 ", "F12.5 "});
            // Now and then 90 to 119 blanks push the line towards or past the 98 characters the
            // converter takes at once, so that X100 may stand in the first piece, in the rest, or
            // across the cut.
            if (random() % 12 == 0) block += std::string(90 + random() % 30, ' ') + "X100";
            program += block + pick({"\n", "\n", "\r\n", "\r"});
        }
        const std::string controller = random() % 2 == 0 ? "1" : "2";
        // The start has at most two decimals: X is a whole number of hundredths from 0.00 to
        // 49.99, Y ends in .25 and Z is whole. FROM shows two decimals, so the check below can do
        // without --start.
        const std::string start = std::to_string(random() % 5000 / 100.0) + " -" + std::to_string(random() % 100) +
                                  ".25 " + std::to_string(random() % 30);
        // Each round has a directory of its own, so no file of an earlier round can stand in for
        // one that was not written.
        ScratchDir dir;
        dir.write("P.TXT", program);
        BinaryRun converted = run_binary(dir.path, "P.TXT " + controller + " T9 " + start + "\n");
        // Random arcs are often refused or reported, so 3 is as good as 0 here. The same goes for
        // the check, where just the status of a usage error is ruled out and the line of the exact
        // match decides.
        ASSERT_TRUE(converted.exit_status == 0 || converted.exit_status == 3);
        ViewRun run = run_clview(dir.path, {"--program", "P.TXT", "P_t.dat"});
        ASSERT_NE(run.exit_status, 2) << run.err;
        EXPECT_NE(run.out.find("\n  the file is exactly what nc2cl writes for this program:"), std::string::npos)
            << program << "\n"
            << run.out;
    }
}

// One call that must fail, with the exact text on standard error.
struct ErrorCase {
    const char* name;
    int exit_status; // 1 a file that cannot be read or written, 2 a usage error
    // The complete arguments. They may name F_t.dat, the sound PART1_t.dat, the directory DIR, or
    // names that do not exist.
    std::vector<std::string> args;
    // Written in every case, and left empty where the arguments do not name it.
    std::string file; // written as F_t.dat beside the worked example's PART1.TXT and PART1_t.dat
    std::string err;  // standard error, exactly
    // True where the cutter-location file is sound and the failure comes later, from the program
    // or the picture.
    bool summary;     // whether the summary was printed before the error
};

class ClviewErrors : public ::testing::TestWithParam<ErrorCase> {};

// Each case starts from the same surroundings: a program, its file, a second file with the bytes
// of the case, and a directory. What fails is thus set by the arguments and those bytes alone.
TEST_P(ClviewErrors, EndWithTheirStatus)
{
    const ErrorCase& c = GetParam();
    ScratchDir dir;
    convert(dir, "G01 X500 Y300 F250\nX250 Y-100\n", "2 T5 0 0 20");
    dir.write("F_t.dat", c.file);
    std::filesystem::create_directory(dir.path / "DIR");
    ViewRun run = run_clview(dir.path, c.args);
    EXPECT_EQ(run.exit_status, c.exit_status);
    EXPECT_EQ(run.err, c.err);
    // The summary is known by its first words at the very start of the output. Comparing the
    // outcome with the flag checks both ways: a summary that is missing and one that came although
    // the file was refused.
    EXPECT_EQ(run.out.rfind("PART1_t.dat: cutter-location file of", 0) == 0, c.summary) << run.out;
    if (!c.summary) {
        // A refusal must leave standard output empty, with no part of a summary printed before the
        // fault was found.
        EXPECT_EQ(run.out, "");
    }
}

// Closes the usage errors, those with status 2. A file that cannot be read or written ends without
// it.
const std::string see_help = "; see clview --help\n";
const std::string opening = "3 3##\r\n      TOOLNO/T5\r\n      FROM/0.00,0.00,20.00\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ClviewErrors,
    ::testing::Values(
        ErrorCase{"malformed_number",
                  1,
                  {"F_t.dat"},
                  opening + "      GOTO/1.0,2.00,3.00\r\n      FINI",
                  "clview: F_t.dat:4: \"1.0\" is no number with 2 decimals\n    the line:       GOTO/1.0,2.00,3.00\n",
                  false},
        ErrorCase{"garbage",
                  1,
                  {"F_t.dat"},
                  std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                  "clview: F_t.dat:1: expected the header \"3 3##\"\n    the line: \\x89PNG\n",
                  false},
        ErrorCase{"empty_file", 1, {"F_t.dat"}, "", "clview: F_t.dat:1: the file is empty\n", false},
        // Its path length would be infinite, and so would its picture's coordinates.
        ErrorCase{"coordinate_of_308_digits",
                  1,
                  {"F_t.dat"},
                  opening + "      GOTO/" + std::string(308, '9') + ".00,2.00,3.00\r\n      FINI",
                  "clview: F_t.dat:4: \"" + std::string(308, '9') +
                      ".00\" is larger than any value nc2cl writes (at most 39 digits before the point)\n"
                      "    the line: " +
                      ("      GOTO/" + std::string(308, '9')).substr(0, 80) + "\n",
                  false},
        ErrorCase{"missing_fini",
                  1,
                  {"F_t.dat"},
                  opening + "      GOTO/1.00,2.00,3.00\r\n",
                  "clview: F_t.dat:5: the file ends without FINI\n",
                  false},
        ErrorCase{"statement_after_fini",
                  1,
                  {"F_t.dat"},
                  opening + "      FINI\r\n      GOTO/1.00,2.00,3.00\r\n",
                  "clview: F_t.dat:5: nothing may follow FINI\n    the line:       GOTO/1.00,2.00,3.00\n",
                  false},
        ErrorCase{"no_such_file", 1, {"NONE_t.dat"}, "", "clview: cannot open NONE_t.dat\n", false},
        ErrorCase{"directory", 1, {"DIR"}, "", "clview: DIR is a directory, not a cutter-location file\n", false},
        ErrorCase{"no_such_program",
                  1,
                  {"--program", "NONE.TXT", "PART1_t.dat"},
                  "",
                  "clview: cannot open the part program NONE.TXT\n",
                  true},
        ErrorCase{"program_is_a_directory",
                  1,
                  {"--program", "DIR", "PART1_t.dat"},
                  "",
                  "clview: DIR is a directory, not a part program\n",
                  true},
        ErrorCase{"svg_cannot_be_written",
                  1,
                  {"--svg", "DIR/NO/P.svg", "PART1_t.dat"},
                  "",
                  "clview: cannot create DIR/NO/P.svg\n",
                  true},
        ErrorCase{"no_arguments", 2, {}, "", "clview: no cutter-location file named" + see_help, false},
        ErrorCase{"unknown_option",
                  2,
                  {"--colour", "PART1_t.dat"},
                  "",
                  "clview: unknown option '--colour'" + see_help,
                  false},
        ErrorCase{"two_files",
                  2,
                  {"PART1_t.dat", "F_t.dat"},
                  "",
                  "clview: one file at a time: PART1_t.dat and F_t.dat" + see_help,
                  false},
        ErrorCase{"controller_3",
                  2,
                  {"--program", "PART1.TXT", "--controller", "3", "PART1_t.dat"},
                  "",
                  "clview: --controller takes H33, H55, 1 or 2, not '3'" + see_help,
                  false},
        ErrorCase{"controller_without_program",
                  2,
                  {"--controller", "1", "PART1_t.dat"},
                  "",
                  "clview: --controller and --start belong to --program" + see_help,
                  false},
        ErrorCase{"start_without_program",
                  2,
                  {"--start", "1,2,3", "PART1_t.dat"},
                  "",
                  "clview: --controller and --start belong to --program" + see_help,
                  false},
        ErrorCase{"start_of_two_numbers",
                  2,
                  {"--program", "PART1.TXT", "--start", "1,2", "PART1_t.dat"},
                  "",
                  "clview: --start takes X,Y,Z, three numbers, not '1,2'" + see_help,
                  false},
        ErrorCase{
            "svg_without_a_name", 2, {"PART1_t.dat", "--svg"}, "", "clview: --svg needs a value" + see_help, false}),
    case_name<ErrorCase>);

// The help text goes to standard output with status 0, unlike the usage errors, which leave
// standard output empty and end in 2.
TEST(ClviewHelp, ExplainsEveryOptionAndTheExitStatus)
{
    ScratchDir dir;
    ViewRun run = run_clview(dir.path, {"--help"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    // Looks for pieces of the text rather than the whole, so the wording may change around them.
    // Besides the options they hold two limits that other tests rely on: the 0.02 mm from which an
    // end point off its circle is reported, and the 98 characters at which a line is cut.
    for (const char* word : {"--program PART.TXT", "-c, --controller H33|H55", "-s, --start X,Y,Z", "--svg OUT.svg",
                             "-h, --help", "--version", "Exit status: 0", "0.02 mm", "98 characters"}) {
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
    }
}

// Pictures: well-formed XML that an SVG renderer turns into a PNG, whatever
// the size of the path.
bool have(const char* tool)
{
    // Asks the shell, whose command -v ends with 0 when the tool is found; both outputs are thrown
    // away to keep the test's log short. The name goes into the command without quotes, so it must
    // be a plain word.
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Has two tools judge the picture: xmllint reads it as XML and rsvg-convert renders it. Callers
// ask have() for both first, since a missing tool would count as a failure here.
void expect_valid_svg(const ScratchDir& dir, const std::string& name)
{
    const std::string svg = (dir.path / name).string();
    const std::string png = svg + ".png";
    // The path stands in single quotes for the shell, so it may hold blanks but no single quote.
    EXPECT_EQ(std::system(("xmllint --noout '" + svg + "'").c_str()), 0) << name;
    EXPECT_EQ(std::system(("rsvg-convert '" + svg + "' -o '" + png + "'").c_str()), 0) << name;
    std::ifstream file(png, std::ios::binary);
    // Set to zeros, so when no PNG was written the bytes below differ from the signature and the
    // check fails instead of reading whatever the array held.
    char signature[8] = {};
    file.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n") << name;
}

// Counts matches that do not overlap, as each search starts behind the last match. The word must
// not be empty: the search would then stay in one place and the loop would not end.
std::size_t count_of(const std::string& text, const std::string& word)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
    return n;
}

// One path and the spacing of the grid that its size should lead to.
struct PictureCase {
    const char* name;
    // An empty program is allowed and leaves a file with no move, of which the start point alone
    // is drawn.
    std::string program;
    const char* start;
    const char* grid; // the grid spacing the picture notes
};

class ClviewPicture : public ::testing::TestWithParam<PictureCase> {};

// Skipped as a whole when one of the tools is missing, as rendering is half of what it checks;
// other picture tests leave out just that step.
TEST_P(ClviewPicture, IsWellFormedAndRenders)
{
    if (!have("xmllint") || !have("rsvg-convert")) GTEST_SKIP() << "xmllint or rsvg-convert is not installed";
    const PictureCase& c = GetParam();
    ScratchDir dir;
    convert(dir, c.program, std::string("2 T1 ") + c.start);
    ViewRun run = run_clview(dir.path, {"--svg", "path.svg", "PART1_t.dat"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("\nPicture written to path.svg\n"), std::string::npos);
    const std::string svg = dir.read("path.svg");
    // The closing < fixes the end of the note and the blank before it the start of the number, so
    // "2" does not pass for "20" or "0.2".
    EXPECT_NE(svg.find(std::string(">grid ") + c.grid + " mm, Y up<"), std::string::npos) << c.grid;
    // Every move of the file is drawn.
    const std::string file = dir.read("PART1_t.dat");
    // Each move is one " L" step of a path and one GOTO of the file. The equality also shows that
    // the scale bar, a path too, adds no such step, and that no corner of the long zigzag is
    // dropped.
    EXPECT_EQ(count_of(svg, " L"), count_of(file, "GOTO/"));
    expect_valid_svg(dir, "path.svg");
}

// Every point goes 0.01 mm on in X and 5 mm up or down in turn, so each one is a corner. 50000
// points make a path 500 mm long and 5 mm high.
std::string zigzag(int points)
{
    std::string program = "G01 F250\n";
    for (int i = 0; i < points; ++i) program += i % 2 == 0 ? "X1 Y500\n" : "X1 Y-500\n";
    return program;
}

// The spacings are 1, 2 or 5 times a power of ten that suits the longer side: 2 for 25 mm, 100 for
// 1000 mm, 50 for the zigzag of 500 mm. A start point alone and a plunge have no extent in X and
// Y, and a line along X has none in Y; these must still give a scale and not a division by zero.
INSTANTIATE_TEST_SUITE_P(Paths, ClviewPicture,
                         ::testing::Values(PictureCase{"start_point_only", "", "3 4 5", "1"},
                                           PictureCase{"three_points", "G01 X500 Y300 F250\nX250 Y-100\n", "0 0 20",
                                                       "1"},
                                           PictureCase{"plunge_only", "Z-500\n", "0 0 20", "1"},
                                           PictureCase{"twenty_five_millimetres", "G01 X2500\n", "0 0 0", "2"},
                                           PictureCase{"a_line_along_x", "G01 X100000\n", "0 0 0", "100"},
                                           PictureCase{"four_hundredths", "G01 X5\n", "0 0 0", "0.005"},
                                           PictureCase{"fifty_thousand_points", zigzag(50000), "0 0 0", "50"}),
                         case_name<PictureCase>);

// In SVG the y coordinate grows downwards, so a move to a larger Y must end at a smaller y on the
// page.
TEST(ClviewPicture, YPointsUp)
{
    ScratchDir dir;
    convert(dir, "G01 Y1000\n", "2 T1 0 0 0");
    ViewRun run = run_clview(dir.path, {"--svg", "up.svg", "PART1_t.dat"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string svg = dir.read("up.svg");
    // The move's path: from the start to a point 10 mm up, drawn higher on the page.
    const std::size_t at = svg.find("<path d=\"M");
    ASSERT_NE(at, std::string::npos);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Reads the first path, which is the only move; sscanf returns how many of the four numbers it
    // found. X does not change along the move, so both ends must carry the same x.
    ASSERT_EQ(std::sscanf(svg.c_str() + at, "<path d=\"M%lf %lf L%lf %lf", &x0, &y0, &x1, &y1), 4);
    EXPECT_EQ(x0, x1);
    // A margin of 100 units, not just a smaller number: the single move should fill a good part of
    // the page, whatever the exact scale.
    EXPECT_LT(y1, y0 - 100);
}

// The blocks the word check names are marked as the reported arcs are:
// their moves in the warning colour, a note with their line, and a count in
// the subtitle; a block both reports name is noted once.
TEST(ClviewPicture, BlocksWithWordsReadOtherwiseAreMarked)
{
    const std::string warning = "stroke=\"#d62728\"";
    ScratchDir dir;
    convert(dir, "G01 X1000\nG01 X500 Y50 X200\nY500\nG02 X500 Y500 R500\n", "2 T1 0 0 0");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "--svg", "words.svg", "PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 3);
    const std::string svg = dir.read("words.svg");
    EXPECT_NE(svg.find(">line 2</text>"), std::string::npos) << svg;
    EXPECT_EQ(count_of(svg, ">line 4</text>"), 1u) << svg;
    EXPECT_EQ(svg.find(">line 1</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">line 3</text>"), std::string::npos);
    EXPECT_NE(svg.find("1 block reported, 2 blocks with words read otherwise"), std::string::npos) << svg;
    // Moves, rings of the notes, the circle of the arc and the legend.
    EXPECT_GE(count_of(svg, warning), 5u) << svg;
    // Rendering is an extra here: without the tools the checks above still count, so the test is
    // not skipped.
    if (have("xmllint") && have("rsvg-convert")) expect_valid_svg(dir, "words.svg");
}

TEST(ClviewPicture, ReportedBlocksInTheWarningColour)
{
    const std::string warning = "stroke=\"#d62728\"";
    ScratchDir dir;
    convert(dir, "G03 X-500 Y500 I500\nG01 X1500 Y-1000\nG03 X-3500 Y500 I2000 J1500\n", "2 T1 25 25 2.5");
    ViewRun checked = run_clview(dir.path, {"--program", "PART1.TXT", "--svg", "checked.svg", "PART1_t.dat"});
    EXPECT_EQ(checked.exit_status, 3);
    const std::string svg = dir.read("checked.svg");
    // The reported arc: its SURFACE circle, its moves, the ring of its note
    // and the legend; and the note of its line.
    EXPECT_GE(count_of(svg, warning), 4u) << svg;
    EXPECT_NE(svg.find(">line 3</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">line 1</text>"), std::string::npos);
    if (have("xmllint") && have("rsvg-convert")) expect_valid_svg(dir, "checked.svg");

    // Without a program nothing is reported, and arcs are found by their circles.
    ViewRun plain = run_clview(dir.path, {"--svg", "plain.svg", "PART1_t.dat"});
    EXPECT_EQ(plain.exit_status, 0);
    const std::string plain_svg = dir.read("plain.svg");
    EXPECT_EQ(count_of(plain_svg, warning), 0u);
    EXPECT_EQ(count_of(plain_svg, "<path d=\"M"), 4u) << plain_svg; // arc, move, arc, and the scale bar
}

// The stroke of every path, in order: the runs of moves, then the scale bar.
std::vector<std::string> path_strokes(const std::string& svg)
{
    // For each path this takes the first stroke attribute after the start of the element. The 9 is
    // the length of the searched text, blank and opening quote included, so stroke points at the
    // colour itself, and the colour ends at the next quote.
    std::vector<std::string> strokes;
    for (std::size_t at = svg.find("<path d=\""); at != std::string::npos; at = svg.find("<path d=\"", at + 1)) {
        const std::size_t stroke = svg.find(" stroke=\"", at) + 9;
        strokes.push_back(svg.substr(stroke, svg.find('"', stroke) - stroke));
    }
    return strokes;
}

// Past the first difference the conversion says nothing about the file's
// statements: the straight moves that take the place of an arc stay blue.
TEST(ClviewPicture, StraightMovesKeepTheirColourAfterTheFirstDifference)
{
    // The colours of straight moves, of arcs, and of the scale bar, which is drawn last and so
    // ends every list.
    const std::string straight = "#1f5fa8", arc = "#1a9850", ink = "#1b1f24";
    ScratchDir dir;
    // From 25, 25 a quarter arc leads to 20, 30, then come two straight moves, to 30, 30 and 30,
    // 40. The straight moves follow each other in one path, hence three strokes and not four.
    convert(dir, "G03 X-500 Y500 I500\nG01 X1000\nY1000\n", "2 T1 25 25 0");
    ViewRun intact = run_clview(dir.path, {"--program", "PART1.TXT", "--svg", "intact.svg", "PART1_t.dat"});
    EXPECT_EQ(intact.exit_status, 0);
    EXPECT_EQ(path_strokes(dir.read("intact.svg")), (std::vector<std::string>{arc, straight, ink}));

    // The arc cut out but for its end point: three straight moves from line 4 on.
    std::string file = dir.read("PART1_t.dat");
    const std::size_t surface = file.find("      SURFACE/");
    file.erase(surface, file.find("      GOTO/20.00,30.00,0.00") - surface);
    dir.write("PART1_t.dat", file);
    ViewRun tampered = run_clview(dir.path, {"--program", "PART1.TXT", "--svg", "tampered.svg", "PART1_t.dat"});
    EXPECT_EQ(tampered.exit_status, 3);
    EXPECT_NE(tampered.out.find("  first difference at line 4:\n    file        \"      GOTO/20.00,30.00,0.00\"\n"),
              std::string::npos)
        << tampered.out;
    // The conversion still has an arc at this place. Its colour must not pass to the moves that
    // now stand there, so all three are straight and share one path.
    EXPECT_EQ(path_strokes(dir.read("tampered.svg")), (std::vector<std::string>{straight, ink}));
}

} // namespace

namespace {

// The "L" steps of the path element whose stroke is `colour`.
std::size_t steps_in(const std::string& svg, const std::string& colour)
{
    // Adds up the steps over all paths of the colour, as a colour may come back in several. Each
    // element is cut off at its ">", so both the stroke and the steps are looked for within the
    // one path and not in its neighbours.
    std::size_t steps = 0;
    for (std::size_t at = svg.find("<path d=\""); at != std::string::npos; at = svg.find("<path d=\"", at + 1)) {
        const std::size_t end = svg.find('>', at);
        const std::string element = svg.substr(at, end - at);
        if (element.find(" stroke=\"" + colour + "\"") != std::string::npos) steps += count_of(element, " L");
    }
    return steps;
}

// A long path is drawn at the picture's resolution: points on the line
// between their neighbours are left out, the corners stay.
TEST(ClviewPicture, LongPathKeepsOnlyWhatThePictureShows)
{
    // 2000 moves of 0.1 mm go 200 mm along X, one goes 100 mm up, and 2000 lead back with Y going
    // up and down by 0.01 mm. That is 4001 moves in the file and three lines in the picture.
    std::string program = "G01 F250\n";
    for (int i = 0; i < 2000; ++i) program += "X10\n";
    program += "Y10000\n";
    // Back with a zigzag of a hundredth, a tenth of a pixel on a page of 200 mm.
    for (int i = 0; i < 2000; ++i) program += i % 2 == 0 ? "X-10 Y1\n" : "X-10 Y-1\n";
    ScratchDir dir;
    convert(dir, program, "2 T1 0 0 0");
    ViewRun run = run_clview(dir.path, {"--svg", "long.svg", "PART1_t.dat"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string svg = dir.read("long.svg");
    // Along X, up, and back: three lines of 4001 moves.
    EXPECT_EQ(steps_in(svg, "#1f5fa8"), 3u) << svg;
    // The subtitle still counts every move of the file.
    EXPECT_NE(svg.find("tool T1, 4001 moves, 0 arcs"), std::string::npos);
    if (have("xmllint") && have("rsvg-convert")) expect_valid_svg(dir, "long.svg");
}

// The points of a reported block are never left out.
TEST(ClviewPicture, ReportedBlockKeepsEveryPoint)
{
    // 500 moves of 0.01 mm lead 5 mm along X to 45, 20, where the arc starts, and 500 more follow
    // it. The straight runs shrink to one step each, while the arc is reported because it leaves
    // its quadrant and so must stay whole.
    std::string program = "G01 F250\n";
    for (int i = 0; i < 500; ++i) program += "X1\n";
    // A new feed after the arc ends the file's run of the arc's points.
    program += "G03 X-3500 Y500 I2000 J1500\nG01 F300\n";
    for (int i = 0; i < 500; ++i) program += "X1\n";
    ScratchDir dir;
    convert(dir, program, "2 T1 40 20 0");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "--svg", "reported.svg", "PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 3) << run.out;
    const std::string file = dir.read("PART1_t.dat");
    const std::size_t surface = file.find("SURFACE/");
    // Counts the points between the circle and the next feed, which are the chain and the end of
    // the arc. The block with F300 has no move of its own; its FEDRAT marks where the arc's points
    // stop.
    const std::size_t arc_points = count_of(file.substr(surface, file.find("FEDRAT/", surface) - surface), "GOTO/");
    EXPECT_GE(arc_points, 4u);
    const std::string svg = dir.read("reported.svg");
    EXPECT_EQ(steps_in(svg, "#d62728"), arc_points) << svg;
    // The straight lines before and after the arc, one step each.
    EXPECT_EQ(steps_in(svg, "#1f5fa8"), 2u) << svg;
}

} // namespace

namespace {

// Splits the bytes at CR LF. The converter's files end without a line end, and that last line is
// taken up to the end of the bytes. Empty input gives no lines.
std::vector<std::string> file_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(at, end - at));
        // At the last line at is set to the size, which ends the loop; otherwise the two bytes of
        // the CR LF are passed over.
        at = end == bytes.size() ? end : end + 2;
    }
    return lines;
}

// The reverse of file_lines: CR LF between the lines and none after the last. For a file of the
// converter, which ends in FINI alone, the two together give the same bytes back.
std::string joined(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) bytes += lines[i] + (i + 1 < lines.size() ? "\r\n" : "");
    return bytes;
}

// One change to a converted file. The function makes the change and also states what the report
// must say about it, so the expected texts come from the real lines and need not be written out.
struct DifferenceCase {
    const char* name;
    // Changes the file's lines; gives the 0-based line of the first
    // difference and what the file and the conversion hold there ("" for nothing).
    void (*change)(std::vector<std::string>& lines, std::size_t& line, std::string& file, std::string& conversion);
};

class ClviewFirstDifference : public ::testing::TestWithParam<DifferenceCase> {};

// The file is compared with the conversion as both come; the report names
// the first difference only, as far on in the file as it stands.
TEST_P(ClviewFirstDifference, IsReportedAlone)
{
    // Y grows with each move, by 0.07 and then 0.03 mm, so no two points of the file are alike. A
    // point left out or put in therefore shows at its own line and not some lines later. The file
    // has 3005 lines: four before the points, 3000 points and FINI.
    std::string program = "G01 F250\n";
    for (int i = 0; i < 3000; ++i) program += i % 2 == 0 ? "X100 Y7\n" : "X-50 Y3\n";
    ScratchDir dir;
    convert(dir, program, "1 T1 0 0 0");
    std::vector<std::string> lines = file_lines(dir.read("PART1_t.dat"));
    const std::vector<std::string> converted = lines;
    std::size_t line = 0;
    std::string file, conversion;
    GetParam().change(lines, line, file, conversion);
    dir.write("PART1_t.dat", joined(lines));

    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "--svg", "diff.svg", "PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 3) << run.err;
    // The line is counted from 0 in the cases and from 1 in the report. A side that has nothing at
    // that line gets no line of its own, and the arc check must follow after one blank line, so a
    // second difference could not go unnoticed in between.
    std::string expected =
        "  MISMATCH: the file is not what nc2cl writes for this program\n  first difference at line " +
        std::to_string(line + 1) + ":\n";
    if (!file.empty()) expected += "    file        \"" + file + "\"\n";
    if (!conversion.empty()) expected += "    conversion  \"" + conversion + "\"\n";
    expected += "\nArc check:";
    EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
    // The word comes once, in "first difference", which also rules out a further one told
    // elsewhere in the output.
    EXPECT_EQ(count_of(run.out, "difference"), 1u);
    // The comma closes the number, so a picture that names a longer line number with the same
    // first digits does not pass.
    EXPECT_NE(dir.read("diff.svg").find("MISMATCH at line " + std::to_string(line + 1) + ","), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ClviewFirstDifference,
    ::testing::Values(
        DifferenceCase{"a_point_changed_far_on",
                       [](std::vector<std::string>& l, std::size_t& line, std::string& file, std::string& conversion) {
                           line = 2500;
                           conversion = l[line];
                           l[line] = "      GOTO/1.00,2.00,0.00";
                           l[line + 7] = "      GOTO/3.00,4.00,0.00"; // a second difference goes unreported
                           file = l[line];
                       }},
        DifferenceCase{"a_point_left_out",
                       [](std::vector<std::string>& l, std::size_t& line, std::string& file, std::string& conversion) {
                           line = 1234;
                           conversion = l[line];
                           l.erase(l.begin() + static_cast<std::ptrdiff_t>(line));
                           file = l[line];
                       }},
        DifferenceCase{"a_point_more_before_fini",
                       [](std::vector<std::string>& l, std::size_t& line, std::string& file, std::string& conversion) {
                           line = l.size() - 1;
                           conversion = l[line];
                           l.insert(l.end() - 1, "      GOTO/1.00,2.00,0.00");
                           file = l[line];
                       }},
        DifferenceCase{"a_feed_more_at_the_start",
                       [](std::vector<std::string>& l, std::size_t& line, std::string& file, std::string& conversion) {
                           line = 3;
                           conversion = l[line];
                           l.insert(l.begin() + 3, "      FEDRAT/99.0");
                           file = l[line];
                       }}),
    case_name<DifferenceCase>);

// A path that goes over the same square centimetres again and again makes a
// picture no larger than its pixels allow, however many moves it has.
TEST(ClviewPicture, ManyPassesOverTheSamePixelsStaySmall)
{
    // The seed is fixed, so a run can be repeated. Steps are up to 3 mm in X and in Y.
    std::mt19937 random(17);
    std::uniform_int_distribution<int> step(-300, 300);
    std::string program = "G01 F250\n";
    // The position in hundredths, kept here just to hold the walk in its box; the program itself
    // has increments.
    long x = 0, y = 0;
    // The subtitle checked below names this number in words of its own, so the two must be changed
    // together.
    const int moves = 300000;
    for (int i = 0; i < moves; ++i) {
        // A random walk kept within a box of 20 mm: the path passes over every pixel many times.
        int dx = step(random), dy = step(random);
        // Turning the step round is enough to stay inside: a step is at most 300, so one that
        // would pass 1000 starts above 700, and turned round it ends at 400 or more. The same
        // holds on the other side and for Y.
        if (std::labs(x + dx) > 1000) dx = -dx;
        if (std::labs(y + dy) > 1000) dy = -dy;
        x += dx;
        y += dy;
        program += "X" + std::to_string(dx) + " Y" + std::to_string(dy) + "\n";
    }
    ScratchDir dir;
    convert(dir, program, "2 T1 0 0 0");
    ViewRun run = run_clview(dir.path, {"--svg", "walk.svg", "PART1_t.dat"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string svg = dir.read("walk.svg");
    // Every line of the walk written out would take some 4 MB.
    EXPECT_LT(svg.size(), 2500000u);
    // The count is that of the file and not of the lines drawn, so leaving lines out of the
    // picture must not change it.
    EXPECT_NE(svg.find("tool T1, 300000 moves, 0 arcs"), std::string::npos);
    // One outline for the straight moves, and the scale bar.
    EXPECT_EQ(count_of(svg, "<path d=\"M"), 2u);
}

} // namespace
