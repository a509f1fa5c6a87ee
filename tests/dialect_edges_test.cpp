// The dialect verdict of clview --program at the edges of its rules: which
// words select increments, what makes a move absolute, what is an O-word, an
// extra axis, a canned cycle, and how a value and a ';' rest are shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/run_binary.h"

namespace {

struct DialectCase {
    const char* name;
    std::string program;
    std::vector<std::string> findings; // the verdict's lines after its first; none: the program is in the dialect
};

// The verdict's lines, from "Dialect:" to the blank line after them.
std::string verdict_of(const std::string& out)
{
    const std::size_t begin = out.find("Dialect: ");
    if (begin == std::string::npos) return "no verdict in:\n" + out;
    return out.substr(begin, out.find("\n\n", begin) + 1 - begin);
}

class ProgramDialect : public ::testing::TestWithParam<DialectCase> {};

TEST_P(ProgramDialect, IsJudgedAtTheEdgesOfItsRules)
{
    const DialectCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", c.program);
    // nc2cl gives the same verdict: status 3 for a program of another dialect.
    ASSERT_EQ(run_command(dir.path, {"-c", "2", "-t", "T1", "-s", "0,0,0", "P.TXT"}).exit_status,
              c.findings.empty() ? 0 : 3);
    const CommandRun run = run_command(dir.path, {"--program", "P.TXT", "P_t.dat"}, "", CLVIEW_BINARY);
    std::string expected;
    if (c.findings.empty()) {
        expected = "Dialect: P.TXT is in the dialect nc2cl reads (H33/H55): no construct of another dialect\n";
    } else {
        expected = "Dialect: FOREIGN: P.TXT is not in the dialect nc2cl reads (H33/H55): 1 kind of construct of "
                   "another dialect\n";
        for (const std::string& line : c.findings) expected += line + "\n";
    }
    EXPECT_EQ(verdict_of(run.out), expected);
    EXPECT_EQ(run.exit_status, c.findings.empty() ? 0 : 3) << run.err;
    EXPECT_EQ(run.err, "");
}

const std::string zero_move = "absolute coordinates (G0 X0 Y0, and no G91 in the program): the converter reads every "
                              "X, Y and Z as an increment, and this move as none";

INSTANTIATE_TEST_SUITE_P(
    Dialects, ProgramDialect,
    ::testing::Values(
        // G91.1 sets the arc centres' mode, not the axes': the program has no G91.
        DialectCase{
            "g91_1_selects_no_increments", "G91.1\nG0 X0 Y0\nX100\n", {"P.TXT:2: " + zero_move, "    in 1 block"}},
        DialectCase{"one_zero_move_is_enough", "G0 X0 Y0\nX100\n", {"P.TXT:1: " + zero_move, "    in 1 block"}},
        DialectCase{"a_dwell_x0_is_no_zero_move", "G04 X0\nX100\n", {}},
        DialectCase{
            "a_lower_case_o_word",
            "o100\nX100\n",
            {"P.TXT:1: O-word flow (o100): the converter reads the lines once in text order", "    in 1 block"}},
        // A ten-thousandth below zero is no "-0.00".
        DialectCase{"a_tiny_negative_value_shown_as_zero",
                    "G01 X-.0001\n",
                    {"P.TXT:1: value with a decimal point (X-.0001): the converter reads it in hundredths: 0.00 mm",
                     "    in 1 block"}},
        // E names a channel of M66, not an axis.
        DialectCase{"m66_e0_is_no_extra_axis", "M66 E0\nX100\n", {}},
        // The rest of a line past 98 bytes is still in the ';' comment of
        // its first part, and named by the words of its own.
        DialectCase{"a_carried_semicolon_rest",
                    "X100 ;" + std::string(92, ' ') + "Y200 X300\n",
                    {"P.TXT:1:99: ; comment (X300): the converter reads the words in it", "    in 1 block"}},
        DialectCase{
            "g73_is_a_canned_cycle",
            "G73 X100 Y100\n",
            {"P.TXT:1: canned cycle (G73): the converter makes it one move to its X, Y and Z, without the cycle",
             "    in 1 block"}}),
    case_name<DialectCase>);

} // namespace
