// Reading at the edges: a Ctrl-Z in a part program far longer than one read,
// and the cutter-location file's fixed lines and its line length limit as
// clview reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/run_binary.h"

namespace {

// Moves enough to fill several reads of 64 KiB.
std::string many_moves()
{
    std::string moves;
    while (moves.size() < 3 * 65536) moves += "G01 X100 Y-100\n";
    return moves;
}

struct CtrlZCase {
    const char* name;
    std::size_t at; // where in the program the line with the Ctrl-Z starts
};

class ProgramCtrlZ : public ::testing::TestWithParam<CtrlZCase> {};

// The Ctrl-Z inside a line ends the program there: the file is that of the
// program cut before it, however much follows.
TEST_P(ProgramCtrlZ, InsideALineEndsTheProgram)
{
    const std::string moves = many_moves();
    const std::string before = moves.substr(0, GetParam().at) + "X200";
    ScratchDir dir;
    dir.write("CUT.TXT", before + "\n");
    dir.write("P.TXT", before + "\x1A" + "X300 Y300\n" + moves);
    const CommandRun cut = run_command(dir.path, {"-c", "2", "-t", "T1", "-s", "0,0,0", "CUT.TXT"});
    ASSERT_EQ(cut.exit_status, 0) << cut.err;
    const CommandRun run = run_command(dir.path, {"-c", "2", "-t", "T1", "-s", "0,0,0", "P.TXT"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string expected = dir.read("CUT_t.dat");
    const std::string file = dir.read("P_t.dat");
    EXPECT_EQ(file.size(), expected.size());
    EXPECT_TRUE(file == expected);
}

INSTANTIATE_TEST_SUITE_P(Reads, ProgramCtrlZ,
                         ::testing::Values(CtrlZCase{"in_the_first_read", 15 * 100},
                                           CtrlZCase{"in_a_later_read", 15 * 5000}),
                         case_name<CtrlZCase>);

const std::string header = "3 3##\r\n      TOOLNO/T1\r\n";

struct ClCase {
    const char* name;
    std::string file;
    std::string err; // clview's report on standard error
};

class CutterFileLines : public ::testing::TestWithParam<ClCase> {};

TEST_P(CutterFileLines, AreRefusedAtTheirLine)
{
    const ClCase& c = GetParam();
    ScratchDir dir;
    dir.write("P_t.dat", c.file);
    const CommandRun run = run_command(dir.path, {"P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
}

// A GOTO of the spelling nc2cl writes, one more byte of leading zeros than a
// line of the limit holds: the limit counts the CR of the line end.
std::string long_goto(std::size_t length_with_cr)
{
    const std::string word = "      GOTO/";
    const std::string numbers = "1.00,0.00,0.00";
    return word + std::string(length_with_cr - 1 - word.size() - numbers.size(), '0') + numbers + "\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cl, CutterFileLines,
    ::testing::Values(
        // Line 3 is FROM/, even when it is a GOTO/ clview could read at once,
        // in the middle of the file and as its last bytes.
        ClCase{"a_goto_on_line_3", header + "      GOTO/50.00,0.00,0.00\r\n      GOTO/59.99,0.00,0.00\r\n      FINI",
               "clview: P_t.dat:3: expected FROM/ and the start point\n    the line:       GOTO/50.00,0.00,0.00\n"},
        ClCase{"a_goto_on_line_3_without_a_line_end", header + "      GOTO/50.00,0.00,0.00",
               "clview: P_t.dat:3: expected FROM/ and the start point\n    the line:       GOTO/50.00,0.00,0.00\n"},
        ClCase{"a_line_one_byte_over_the_limit",
               header + "      FROM/50.00,0.00,0.00\r\n" + long_goto(2049) + "      FINI",
               "clview: P_t.dat:4: a line longer than 2048 bytes\n    the line:       GOTO/" +
                   std::string(80 - 11, '0') + "\n"}),
    case_name<ClCase>);

// A line of exactly the limit is read as any other.
TEST(CutterFileLineLimit, ALineOfTheLimitIsRead)
{
    ScratchDir dir;
    dir.write("P_t.dat", header + "      FROM/50.00,0.00,0.00\r\n" + long_goto(2048) + "      FINI");
    const CommandRun run = run_command(dir.path, {"P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("  path length  49.00 mm in 1 moves\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  X            1.00 .. 50.00  (49.00 mm)\n"), std::string::npos) << run.out;
}

struct ExtentCase {
    const char* name;
    const char* start; // FROM/'s X
    std::string moves;
    const char* x_line;
};

class CutterFileSummary : public ::testing::TestWithParam<ExtentCase> {};

// The extent starts at the start point: moves all to one side of it stretch
// it from FROM/, not from zero.
TEST_P(CutterFileSummary, TheXExtentStartsAtFrom)
{
    const ExtentCase& c = GetParam();
    ScratchDir dir;
    dir.write("P_t.dat", header + "      FROM/" + c.start + ",0.00,0.00\r\n" + c.moves + "      FINI");
    const CommandRun run = run_command(dir.path, {"P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find(c.x_line), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Cl, CutterFileSummary,
                         ::testing::Values(ExtentCase{"moves_above_the_start", "50.00",
                                                      "      GOTO/60.00,0.00,0.00\r\n      GOTO/70.00,0.00,0.00\r\n",
                                                      "  X            50.00 .. 70.00  (20.00 mm)\n"},
                                           ExtentCase{"moves_below_the_start", "-50.00",
                                                      "      GOTO/-60.00,0.00,0.00\r\n      GOTO/-70.00,0.00,0.00\r\n",
                                                      "  X            -70.00 .. -50.00  (20.00 mm)\n"}),
                         case_name<ExtentCase>);

} // namespace
