// clview end to end: the checks of a part program against its file, as the
// real nc2cl converts it: arcs, words read otherwise, the dialect.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/clview_run.h"
#include "support/run_binary.h"

namespace {

// One run of the arc check: the start typed into the converter's dialogue, the program to convert,
// and the status and text that clview must give back. Two units meet here. The start is in
// millimetres while the words of the program count hundredths, so from 40 20 the block X-3500 Y500
// ends at 5, 25. Moving a start therefore moves the centre printed in the expected report, even
// though the program stays the same.
struct ArcCase {
    // Becomes the last part of the GoogleTest name through case_name<ArcCase>. GoogleTest takes
    // letters, digits and underscores there and wants no name twice within one instantiation.
    const char* name;
    // Appended to the fixed answers "2 T1 ", so the three numbers stay one string with blanks
    // between them, in the order the dialogue takes them.
    const char* start; // x y z as typed
    std::string program;
    // Otherwise 0. The limit on the end point lies between two rows that start at 25, 25 with the
    // centre at 20, 25 and radius 5. Y501 ends at 20, 30.01, which is 0.01 mm off the circle and
    // passes with 0. Y502 ends at 20, 30.02, which is 5.02 mm from the centre and gives 3.
    int exit_status;                 // 3 when a block is reported
    // A clean report is the heading alone. For a reported arc the order of the lines is fixed: the
    // block, then what is wrong with it, the distance off the circle before the quadrant when both
    // apply, then the circle, and last the ncsplit line where it applies. A refused block has one
    // line of reason and no circle line.
    std::vector<std::string> report; // the arc check, from its heading on
};

// Holds no state of its own and just hands the row to the test. The plain TESTs further down use
// the same suite name without deriving from this class. That works because the prefix Arcs makes
// this suite "Arcs/ClviewArcCheck", so GoogleTest sees two suites; a filter on "ClviewArcCheck.*"
// picks the plain ones alone.
class ClviewArcCheck : public ::testing::TestWithParam<ArcCase> {};

// Converts the program first, since clview is then given the program and the resulting file
// together. The whole section is compared as text, so a changed wording, rounding or order in the
// arc report fails here and has to be carried into the table by hand.
TEST_P(ClviewArcCheck, ReportsWhatTheConverterWritesSilently)
{
    const ArcCase& c = GetParam();
    // Both the conversion and clview work in this directory, so the object has to live until the
    // last run is over.
    ScratchDir dir;
    // The std::string around the literal is needed: start is a const char*, and two character
    // pointers cannot be added.
    convert(dir, c.program, std::string("2 T1 ") + c.start);
    // These names are part of the expected text as well: each finding in the table opens with
    // PART1.TXT, so a renamed program means new reports.
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    // Both streams are printed on a mismatch, because a run that stopped early may have its reason
    // in either of them.
    EXPECT_EQ(run.exit_status, c.exit_status) << run.out << run.err;
    // Findings belong to standard output. Even a run that ends with status 3 must leave the error
    // stream empty.
    EXPECT_EQ(run.err, "");
    // Ties the arc report to the converter: the findings describe the file under test only if the
    // converter's own output for this program is that very file. The newline and the two blanks in
    // front pin the text to the start of an indented line.
    EXPECT_NE(run.out.find("\n  the file is exactly what nc2cl writes for this program:"), std::string::npos)
        << run.out;
    // Compares the section from its heading on, so an extra finding, a missing one or a different
    // count of blocks fails as much as a wrong number does. The count covers blocks in arc mode,
    // not G02 and G03 words: Z100 after a G03 counts as a second one.
    EXPECT_EQ(section(run.out, "Arc check:"), lines(c.report));
}

// The axis crossing arc, traced: from 40, 20 with I2000 J1500 the centre is 20, 5 and the radius
// 25. The start stands at 36.9 degrees and the end 5, 25 at 126.9. Folded into the first quadrant
// the end becomes 180 - 126.9 = 53.1, so the chain covers 53.1 - 36.9, about 16.3 of the 90
// degrees. One chord spans the other 73.7 and strays by 25 * (1 - cos 36.9), which is 5.00 mm. A
// new row can be worked out the same way.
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
                 "    circle   centre 20.00,5.00, radius 5.00, counter-clockwise (G03); chain of 0 points",
                 "    ncsplit splits it into one block per quadrant of its circle"}},
        // The converter follows a short arc around one centre; the opposite
        // centre carries the end point too, as an almost full turn.
        ArcCase{"end_point_on_two_circles",
                "40 20 0",
                "G02 X-2 Y3 I20 J10\n",
                3,
                {"Arc check: 1 block in arc mode, 1 reported", "PART1.TXT:1: arc definition error: G02 X-2 Y3 I20 J10",
                 "    end point on 2 of the circles that I and J allow: centre 40.20,20.10 (8.9 degrees, nc2cl's) or "
                 "centre 39.80,19.90 (350.7 degrees)",
                 "    circle   centre 40.20,20.10, radius 0.22, clockwise (G02); chain of 0 points"}},
        // ncsplit rewrites no program of another dialect: no word of it.
        ArcCase{
            "axis_crossing_arc_of_another_dialect",
            "40 20 2.5",
            "G20\nG03 X-3500 Y500 I2000 J1500\n",
            3,
            {"Arc check: 1 block in arc mode, 1 reported",
             "PART1.TXT:2: arc definition error: G03 X-3500 Y500 I2000 J1500",
             "    end point outside the quadrant of the start (at 126.9 degrees; the chain runs to 53.1): the "
             "chain covers 16.3 of the 90.0 degrees, the other 73.7 degrees are one chord, up to 5.00 mm off the arc",
             "    circle   centre 20.00,5.00, radius 25.00, counter-clockwise (G03); chain of 3 points"}},
        // Nor of an end point on none of the circles, which it leaves.
        ArcCase{
            "end_point_on_no_circle_outside_the_quadrant",
            "40 20 2.5",
            "G03 X-3500 Y600 I2000 J1500\n",
            3,
            {"Arc check: 1 block in arc mode, 1 reported",
             "PART1.TXT:1: arc definition error: G03 X-3500 Y600 I2000 J1500",
             "    end point 0.81 mm off the circle: 25.81 mm from the centre, the radius is 25.00",
             "    end point outside the quadrant of the start (at 125.5 degrees; the chain runs to 54.5): the "
             "chain covers 17.6 of the 88.7 degrees, the other 71.1 degrees are one chord, up to 4.66 mm off the arc",
             "    circle   centre 20.00,5.00, radius 25.00, counter-clockwise (G03); chain of 3 points"}},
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

// The radius here is 1000000000000000 hundredths, or 1e13 mm. That is well below the some 4e14 mm
// at which the step of the chain becomes 0, yet no chain is written either. The row for the zero
// step therefore does not cover this size, and both are needed.
TEST(ClviewArcCheck, ArcTooLargeForAChainIsReported)
{
    ScratchDir dir;
    // About the origin this is a plain quarter turn: centre at -1e13, 0 and end at -1e13, 1e13.
    // The end point is neither off the circle nor outside its quadrant by design, which leaves the
    // size of the radius as the reason to report.
    convert(dir, "G03 X-1000000000000000 Y1000000000000000 I1000000000000000\n", "2 T1 0 0 0");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 3);
    // The match stops before the distance off the arc, so that figure is not pinned here. The
    // newline and four blanks in front make sure the text opens a detail line of the finding.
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
    // Three of the arcs are reported, and one would be enough for this status. The count itself is
    // checked in the heading below.
    EXPECT_EQ(run.exit_status, 3);
    // Cut to this section first, because the findings of the word check open with PART1.TXT: too
    // and would otherwise land in the same list.
    const std::string report = section(run.out, "Arc check:");
    // Collects the unindented lines alone. The measurements under each finding are left out on
    // purpose, as the table above checks them and this test is about positions.
    std::vector<std::string> headings;
    std::istringstream report_lines(report);
    // The declaration in the loop head keeps the line local to the loop. getline drops the
    // newline, so the collected strings are compared without one.
    for (std::string line; std::getline(report_lines, line);) {
        // rfind with position 0 can match at the start of the line and nowhere else, which makes
        // it a test for a prefix. The indented detail lines fail it and are skipped.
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
    // The bytes are written as hex escapes, so the test does not depend on the encoding of this
    // source. Such an escape runs on for as long as hex digits follow, and the last one ends
    // properly only because a closing parenthesis comes after it.
    ScratchDir dir;
    // A cp866 comment and a tab: shown as bytes, never raw.
    convert(dir, "G03 X-500 Y500\t(\x8a\xae\xad\xe2\xe3\xe0)\n", "2 T1 25 25 2.5");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 3);
    // The doubled backslashes are literal ones: clview prints four characters for one byte, a
    // backslash, an x and two capital hex digits. The tab turns into \x09 in the same way, so even
    // a harmless control character is not printed as it is. The newline at the end makes sure
    // nothing follows on that line.
    EXPECT_NE(run.out.find("PART1.TXT:1: arc definition error: G03 X-500 Y500\\x09(\\x8A\\xAE\\xAD\\xE2\\xE3\\xE0)\n"),
              std::string::npos)
        << run.out;
}

// One run of the word check, shared by the table of findings and the table of false alarms. It has
// no start and no status: both tests begin at 50 50 0, and the first one derives the status it
// expects from the report itself.
struct WordCase {
    // Has to be unique within its own table only. The two suites that use this type are
    // instantiated separately, so they do not share a set of test names.
    const char* name;
    // Columns in the report count from 1 in the line as written, blanks included. In "(MOVE TO X5)
    // G01 X500" the X of the comment is at column 10 and the later X at column 18, so moving a
    // word means recounting the columns expected.
    std::string program;
    // One entry, the heading, means that nothing is found. The test reads the size of this list to
    // decide on the exit status, so a clean case must not carry any further line.
    std::vector<std::string> report; // the word check, from its heading on
};

// Carries a row and nothing else. The type stays separate from the fixture of the false alarms
// because GoogleTest ties a TEST_P to its class, and the two tests check different things.
class ClviewWordCheck : public ::testing::TestWithParam<WordCase> {};

// The findings rest on one habit of the converter: it takes the first occurrence of a letter in a
// block, even inside a comment, and ignores the later ones. G01 X100 Y50 X200 therefore moves by
// X100, and the report names both words with their columns so that the reader sees which one
// counted.
TEST_P(ClviewWordCheck, NamesWhatTheConverterReadsOtherwise)
{
    const WordCase& c = GetParam();
    ScratchDir dir;
    // The start is fixed because the word check depends on the text alone. It still has an effect
    // on the arc check, which has a part in the exit status below.
    convert(dir, c.program, "2 T1 50 50 0");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(run.err, "");
    // A wrong account of what the converter reads would be of little use, so the run must first
    // show that the file equals the converter's output for this program, odd words included.
    EXPECT_NE(run.out.find("\n  the file is exactly what nc2cl writes for this program:"), std::string::npos)
        << run.out;
    // The text is compared in full, with the columns and the words taken and ignored. A report
    // that names the right block for the wrong reason fails.
    EXPECT_EQ(section(run.out, "Word check:"), lines(c.report));
    // The status is 3 when the words, the arcs or the dialect report
    // anything; a code in a comment or a rapid move in arc mode changes the
    // arcs too, and G21 is a code of another dialect.
    EXPECT_NE(run.out.find("\nArc check: "), std::string::npos);
    // Searched within the arc section alone. The heading of the word check ends in "none reported"
    // as well when it is clean, and a search of the whole output would take that for a clean arc
    // check.
    const bool arcs_clean = section(run.out, "Arc check:").find("none reported") != std::string::npos;
    // The newline in front accepts the verdict only at the start of a line, not inside a quoted
    // block. The G21 row needs this flag: its words and its arcs are clean, yet the run ends with
    // 3.
    const bool dialect_clean = run.out.find("\nDialect: FOREIGN: ") == std::string::npos;
    // The conditional operator binds more loosely than ||, so all three conditions together choose
    // between 3 and 0. letter_twice has three entries and expects 3 whatever the arcs do.
    // radius_outside_arc_mode has the heading alone, and with clean arcs and no foreign construct
    // it expects 0.
    EXPECT_EQ(run.exit_status, c.report.size() > 1 || !arcs_clean || !dialect_clean ? 3 : 0) << run.out;
}

// The rows around the cut, traced: after 96 blanks the text X100 fills columns 97 to 100, so the
// first block ends in X1 and the second begins with 00 at byte 99. In the next row "G01 X100 ("
// and 88 dots make 98 bytes, which puts X5 at column 99. It is still named as being in a comment:
// an open comment lasts across the cut, but not past the end of its line.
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

// Compares the word section and the error stream alone. Many of these programs are foreign to the
// dialect, so the exit status depends on more than the word check and is left out here.
TEST_P(ClviewWordCheckFalseAlarms, AreNotNamed)
{
    const WordCase& c = GetParam();
    ScratchDir dir;
    // Uses the same start as the other word test, so a row can move from one table to the other
    // without a change to its report.
    convert(dir, c.program, "2 T1 50 50 0");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(run.err, "");
    // Not every row is clean. Some expect a finding, so that sparing a harmless construct does not
    // also hide a word the converter really takes. The heading is compared too, so the count of
    // blocks has to be right even where nothing is named.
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
        // Not X and I without their values: the system commands of a $ line.
        WordCase{"system_command_lines", "$H\n$X\n$I\n", {"Word check: 3 blocks, none reported"}},
        // Not X, Y and E without their values: the flags of M codes.
        WordCase{"flags_of_m_codes", "M569 S1 X Y\nM84 X Y E\n", {"Word check: 2 blocks, none reported"}},
        // Not the I of a name, twice.
        WordCase{"keyword_with_an_underscore", "GET_POSITION\n", {"Word check: 1 block, none reported"}},
        // Not radius programming: the R of an M code or of a circle pocket.
        WordCase{"radius_of_codes_in_arc_mode",
                 "G02 X500 Y-500 J500\nM190 R60\nG12 I500 R5\n",
                 {"Word check: 3 blocks, none reported"}},
        // Not "y." in lower case: a file name.
        WordCase{"file_name_of_an_m_code", "M486 A3DBenchy.stl\n", {"Word check: 1 block, none reported"}},
        // Still named: the converter takes the X of a quoted string.
        WordCase{"axis_word_in_a_quoted_string",
                 "M117 \"X1 done\" G01 X100\n",
                 {"Word check: 1 block, 1 reported", "PART1.TXT:1: word read otherwise: M117 \"X1 done\" G01 X100",
                  "    X in a comment (column 7) is the first X of the line: the converter takes X1 from the comment "
                  "and ignores X100 (column 20)"}},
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
    // Turned into a test name by case_name<DialectCase>. It is often the only place that says what
    // a clean row is the counterpart of, as with block_number_seven beside G7.
    const char* name;
    // A row meant to be clean has to be clean for the arc and word checks as well, since it
    // expects status 0. That is why the arcs in such rows are plain quarters: from 50, 50 the
    // block G02 X500 Y-500 J500 turns around 50, 45 and ends on its circle.
    std::string program;
    // Entry 0 is the count of kinds as printed, "1 kind" or "4 kinds". Two lines follow for each
    // kind: the construct with the line where it first occurs, then the number of blocks with
    // their lines. The row with four kinds therefore has nine entries.
    std::vector<std::string> verdict; // after the heading's program name; empty: in the dialect
};

// Adds nothing to the parameter. The text common to all headings is put together in the test, so
// that a row lists what differs and no more.
class ClviewDialect : public ::testing::TestWithParam<DialectCase> {};

// Checks three things: that the verdict stands first after the summary, that its text is exact,
// and that the exit status agrees with it. The rows mostly come in pairs, a construct and a
// similar one that must pass, so a rule made too broad fails as surely as one made too narrow.
TEST_P(ClviewDialect, NamesTheConstructsOfOtherDialects)
{
    const DialectCase& c = GetParam();
    ScratchDir dir;
    // The T1 in these answers matters to the tool rows: "T1 M06" and "T01 M06" agree with it and
    // pass, while T2 is reported as a change.
    convert(dir, c.program, "2 T1 50 50 0");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    // A foreign program is a finding and not an error of the run, so the verdict must not reach
    // the error stream.
    EXPECT_EQ(run.err, "");
    // First in the report of the program, right after the summary.
    const std::size_t dialect = run.out.find("\n\nDialect: ");
    // Has to stop the test here. Without a verdict the position is npos, and if the output had no
    // blank line either, the comparison below would hold between two values of npos.
    ASSERT_NE(dialect, std::string::npos) << run.out;
    // The first blank line of the whole output must be the one right before the verdict. Thus the
    // summary contains no blank line, and no other section can slip in between.
    EXPECT_EQ(run.out.find("\n\n"), dialect) << run.out;
    std::vector<std::string> expected;
    // The empty list is the mark of a program in the dialect. It has to be tested before anything
    // else, as the other branch reads the first entry.
    if (c.verdict.empty()) {
        // The verdict is printed for a clean program too, as a section of this one line. Its
        // absence is an error, not a sign that all is well.
        expected.push_back(
            "Dialect: PART1.TXT is in the dialect nc2cl reads (H33/H55): no construct of another dialect");
    } else {
        // The count completes the sentence: "1 kind" yields "1 kind of construct of another
        // dialect". The words after the count stay in the singular for "4 kinds" as well.
        expected.push_back("Dialect: FOREIGN: PART1.TXT is not in the dialect nc2cl reads (H33/H55): " + c.verdict[0] +
                           " of construct of another dialect");
        // Leaves out entry 0, which is already part of the heading. The range is valid even if
        // nothing follows the count, because this branch has at least one entry.
        expected.insert(expected.end(), c.verdict.begin() + 1, c.verdict.end());
    }
    // Compares the complete section, so a second kind found by mistake fails a row that expects
    // one. The row for G65 relies on this: its A5 must not be listed as a rotary axis beside the
    // macro call.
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
        // Two or three axes to 0 before any other move; the same move after
        // one is a null move of the dialect, unless it carries an F.
        DialectCase{
            "absolute_by_moves_to_zero",
            "G0 X0 Y0\nG01 X100\nG0 X0 Y0 Z0\n",
            {"1 kind",
             "PART1.TXT:1: absolute coordinates (G0 X0 Y0, and no G91 in the program): the converter reads every X, Y and Z as an increment, and this move as none",
             "    in 1 block"}},
        DialectCase{
            "absolute_by_a_move_to_zero_with_a_feed",
            "G01 X100\nG0 F1000 X0 Y0\nG0 X0 Y0 F1000\n",
            {"1 kind",
             "PART1.TXT:2: absolute coordinates (G0 X0 Y0 F1000, and no G91 in the program): the converter reads every X, Y and Z as an increment, and this move as none",
             "    in 2 blocks: lines 2, 3"}},
        // A null move in one axis sets a mode in the dialect, as after an arc.
        DialectCase{"move_by_zero_in_one_axis", "G0 Z0\nG01 X100\nG0 Z0\n", {}},
        DialectCase{"move_by_zero_in_one_axis_after_an_arc", "G02 X500 Y-500 J500\nG01 X0\nX100\n", {}},
        DialectCase{"moves_by_zero_after_a_move", "G01 X100\nG0 X0 Y0\nX0 Y0 Z0\n", {}},
        DialectCase{"move_by_zero_in_a_program_with_g91", "G91 G0 Z0\nG01 X100\n", {}},
        DialectCase{"move_by_zero_that_sets_the_feed", "G01 X0 F100\n", {}},
        DialectCase{"axis_words_of_a_code_that_is_no_move",
                    "G53 G0 Z0\n",
                    {"1 kind",
                     "PART1.TXT:1: axis words of a code that is no move (G53 Z0): the converter reads them as a move",
                     "    in 1 block"}},
        DialectCase{"homing",
                    "G28\nG01 X100\nG30\n",
                    {"1 kind",
                     "PART1.TXT:1: homing (G28): the converter drops the move home: the tool stays where it is",
                     "    in 2 blocks: lines 1, 3"}},
        DialectCase{"code_that_is_no_move_without_axis_words", "G53\nG28.1\nG01 X100\n", {}},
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
        DialectCase{"millimetres",
                    "G21 G01 X100\nG71\n",
                    {"1 kind",
                     "PART1.TXT:1: millimetres (G21): the converter reads every value in hundredths of a millimetre",
                     "    in 2 blocks: lines 1, 2"}},
        DialectCase{
            "turning_cycle_is_no_millimetres",
            "G71 U50 R10\n",
            {"1 kind",
             "PART1.TXT:1: canned cycle (G71): the converter makes it one move to its X, Y and Z, without the cycle",
             "    in 1 block"}},
        DialectCase{"subprogram_call",
                    "M98 P100\nG01 X100\nM99\n",
                    {"1 kind",
                     "PART1.TXT:1: subprogram call (M98): the converter calls nothing: it reads the lines once in text "
                     "order",
                     "    in 2 blocks: lines 1, 3"}},
        // Not A5 as an axis: an argument of the macro.
        DialectCase{"macro_call",
                    "G65 P9010 A5\n",
                    {"1 kind",
                     "PART1.TXT:1: subprogram call (G65): the converter calls nothing: it reads the lines once in text "
                     "order",
                     "    in 1 block"}},
        DialectCase{
            "lathe_turning",
            "G96 S200\nG01 X100\nG99 X100 F20\n",
            {"1 kind",
             "PART1.TXT:1: lathe turning (G96): the converter reads X as an increment in the XY plane, not as a "
             "diameter",
             "    in 2 blocks: lines 1, 3"}},
        DialectCase{
            "tool_change",
            "T1 M06\nG01 X100\nT2 M06\nX100\nT1 M6\n",
            {"1 kind",
             "PART1.TXT:3: tool change (T2): the converter writes one TOOLNO/, the tool of its dialogue, for the "
             "paths of every tool",
             "    in 2 blocks: lines 3, 5"}},
        DialectCase{"one_tool", "T1 M06\nG01 X100\nT01 M06\n", {}},
        // The T of M104 is an extruder's number, its E of M66 an input's.
        DialectCase{"parameters_of_m_codes", "M104 T1 S200\nM104 T0 S210\nM66 E0\nG01 X100\n", {}},
        DialectCase{"extrusion",
                    "G01 X100 E5\nG01 E-2 F2400\n",
                    {"1 kind", "PART1.TXT:1: extrusion (E5): the converter drops it: it writes the moves without it",
                     "    in 2 blocks: lines 1, 2"}},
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
        // Not helix turns: the P of an M code, of G10 or of M98.
        DialectCase{"p_of_codes_in_arc_mode", "G02 X500 Y-500 J500\nM3 P2\nG10 L2 P1\n", {}},
        DialectCase{"p_of_a_subprogram_call_in_arc_mode",
                    "G02 X500 Y-500 J500\nM98 P100\n",
                    {"1 kind",
                     "PART1.TXT:2: subprogram call (M98): the converter calls nothing: it reads the lines once in text "
                     "order",
                     "    in 1 block"}},
        // Not rotary axes: the letters of M codes.
        DialectCase{"letters_of_m_codes", "M862.1 A0\nM486 A3DBenchy.stl\nG01 X100\n", {}},
        // Not parameters: a '#' before a word; nor words: a $ line, a quoted string.
        DialectCase{"region_marks", "#region roughing\nG01 X100\n#endregion\n", {}},
        DialectCase{"system_command_lines", "$H\n$X\nG01 X100\n", {}},
        DialectCase{"quoted_string", "M117 \"g1 x10 done\"\nG01 X100\n", {}},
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

// Guards the examples against false alarms of the word check. It looks at no other section and
// does not check the exit status, so a finding about arcs or the dialect would pass unnoticed
// here.
TEST_P(ClviewWordCheckExamples, ReportNothing)
{
    // Copied into a std::string so that the two endings can be added to it below, which a const
    // char* does not allow.
    const std::string name = GetParam();
    // Nothing is converted here: both NAME.TXT and NAME_t.dat have to stand in the NC2CL_EXAMPLES
    // directory already. This test also differs from the others in reading a directory that it
    // does not make itself.
    ViewRun run = run_clview(NC2CL_EXAMPLES, {"--program", name + ".TXT", name + "_t.dat"});
    EXPECT_EQ(run.err, "");
    const std::string report = section(run.out, "Word check:");
    // Cuts the heading at its first comma, which drops the number of blocks, so an example may
    // grow without a change here. With a finding, more text follows or the words after the comma
    // differ, and the comparison fails. If the section were empty, find would give npos and substr
    // would throw std::out_of_range, which also ends the test as a failure.
    EXPECT_EQ(report.substr(report.find(','), std::string::npos), ", none reported\n") << run.out;
}

// The parameter is the plain name and no struct with a name member, so a lambda returns it as the
// test name. The same string is the stem of the file names, so an example whose name has a dash or
// a dot would need a lambda that replaces those characters.
INSTANTIATE_TEST_SUITE_P(Examples, ClviewWordCheckExamples, ::testing::Values("PART1", "POCKET", "BADARCS"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
