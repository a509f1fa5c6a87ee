// A script's piped replies: read exactly as they always were, the console on
// standard output byte for byte the same, but a reply that a terminal would
// refuse is named on standard error and the run ends with status 3.
#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"
#include "support/expected_console.h"
#include "support/run_binary.h"

namespace {

struct ScriptCase {
    const char* name;
    const char* replies; // after the file name
    const char* tool;    // as written after TOOLNO/
    const char* from;    // as written after FROM/
    const char* feed;    // what F512 is written as
    int exit_status;
    std::string notes; // standard error
};

class ScriptReplies : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptReplies, AreReadAsBeforeAndNamed)
{
    const ScriptCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", "F512\n");
    CommandRun run = run_command(dir.path, {}, std::string("P.TXT ") + c.replies + "\n");
    EXPECT_EQ(run.exit_status, c.exit_status);
    EXPECT_EQ(run.out, completed_console("P_t.dat"));
    EXPECT_EQ(run.err, c.notes);
    EXPECT_EQ(dir.read("P_t.dat"), cl_opening(c.tool, c.from) + "      FEDRAT/" + c.feed + "\r\n" + cl_end);
}

std::string note(const char* asked, const std::string& reply, const char* expected)
{
    return std::string("nc2cl: ") + asked + " was answered '" + reply + "', not " + expected +
           ": a terminal would ask again; look at the file\n";
}

INSTANTIATE_TEST_SUITE_P(
    Piped, ScriptReplies,
    ::testing::Values(ScriptCase{"replies_a_terminal_takes", "2 T5 0 0 20", "T5", "0.00,0.00,20.00", "512.0", 0, ""},
                      // 0 is read for x, and ",0,20" goes on to y and z: named once.
                      ScriptCase{"start_point_with_commas", "2 T5 0,0,20", "T5", "0.00,0.00,0.00", "512.0", 3,
                                 note("x=", "0,0,20", "one number")},
                      ScriptCase{"start_point_copied_from_the_screen", "2 T5 x=0 y=0 z=20", "T5", "0.00,0.00,0.00",
                                 "512.0", 3, note("x=", "x=0", "one number")},
                      // H33 is no number: the controller stays 1, and H33 becomes the tool.
                      ScriptCase{"controller_by_its_name", "H33 T5 0 0 20", "H33", "0.00,0.00,0.00", "12.0", 3,
                                 note("the controller menu", "H33", "1 or 2") + note("x=", "T5", "one number")},
                      ScriptCase{"controller_not_on_the_menu", "3 T5 0 0 20", "T5", "0.00,0.00,20.00", "512.0", 3,
                                 note("the controller menu", "3", "1 or 2")},
                      ScriptCase{"coordinate_beyond_single_precision", "2 T5 1e39 0 20", "T5", "0.00,0.00,20.00",
                                 "512.0", 3, note("x=", "1e39", "a number that fits single precision")},
                      ScriptCase{"coordinate_with_letters_after_it", "2 T5 10 0 20mm", "T5", "10.00,0.00,20.00",
                                 "512.0", 3, note("z=", "20mm", "one number")},
                      ScriptCase{"a_long_reply_is_named_by_its_start",
                                 "2 T5 0 0 2,0000000000000000000000000000000000000000000", "T5", "0.00,0.00,2.00",
                                 "512.0", 3, note("z=", "2," + std::string(38, '0') + "...", "one number")}),
    case_name<ScriptCase>);

// A named reply does not hide a failure: input that ends early is status 1.
TEST(ScriptRepliesEndingEarly, StayAFailure)
{
    ScratchDir dir;
    dir.write("P.TXT", "X100\n");
    CommandRun run = run_command(dir.path, {}, "P.TXT 3 T5 0\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, note("the controller menu", "3", "1 or 2"));
}

} // namespace
