// What each kind of block writes, end to end through the converter.
#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"
#include "support/expected_console.h"

namespace {

struct DispatchCase {
    const char* name;
    const char* replies; // controller, tool, start point
    const char* from;    // the start statement's values
    std::string program;
    std::string body;     // statements between FROM and FINI
    std::string messages; // block messages on the console, UTF-8
    // A piped reply a terminal would refuse (a controller not on the menu)
    // is taken as it comes, but the file then needs a look too.
    bool reply_refused_at_a_terminal = false;
};

class MotionDispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(MotionDispatch, WritesTheBlockStatements)
{
    const DispatchCase& c = GetParam();
    Conversion run = convert(c.program, c.replies);
    const bool needs_a_look = !c.messages.empty() || c.reply_refused_at_a_terminal;
    EXPECT_EQ(run.exit_status, needs_a_look ? 3 : 0); // 3: the file needs a look
    EXPECT_EQ(run.file, cl_opening("T", c.from) + c.body + cl_end);
    EXPECT_EQ(run.console, completed_console("PART1_t.dat", cp866(c.messages)));
}

const std::string xz_warning = "WARNING!: в UP есть G18(XZ)-файл PART1_t.dat использовать нельзя!)\n";
const std::string yz_warning = "WARNING!: в UP есть G19(YZ)-файл PART1_t.dat использовать нельзя!)\n";
const std::string bad_feed = "Неверно задана подача!\n";

INSTANTIATE_TEST_SUITE_P(
    Blocks, MotionDispatch,
    ::testing::Values(
        DispatchCase{"feed_only_block_h33", "1 T 0 0 0", "0.00,0.00,0.00", "F512\n", "      FEDRAT/12.0\r\n", ""},
        DispatchCase{"feed_only_block_h55", "2 T 0 0 0", "0.00,0.00,0.00", "F512\n", "      FEDRAT/512.0\r\n", ""},
        DispatchCase{"feed_then_point_h33", "1 T 0 0 0", "0.00,0.00,0.00", "X100 F512\n",
                     "      FEDRAT/12.0\r\n      GOTO/1.00,0.00,0.00\r\n", ""},
        DispatchCase{"feed_then_point_other_controller", "7 T 0 0 0", "0.00,0.00,0.00", "X100 F512\n",
                     "      FEDRAT/512.0\r\n      GOTO/1.00,0.00,0.00\r\n", "", true},
        DispatchCase{"worked_example_on_h33", "1 T 0 0 20", "0.00,0.00,20.00", "G01 X500 Y300 F250\nX250 Y-100\n",
                     "      FEDRAT/250.0\r\n      GOTO/5.00,3.00,20.00\r\n      GOTO/7.50,2.00,20.00\r\n", bad_feed},
        DispatchCase{"zero_feed_codes", "1 T 0 0 0", "0.00,0.00,0.00", "F0\nF-0\nF-\n",
                     "      FEDRAT/0.0\r\n      FEDRAT/0.0\r\n      FEDRAT/0.0\r\n", ""},
        DispatchCase{"negative_zero_feed_undecoded", "2 T 0 0 0", "0.00,0.00,0.00", "F-0\nF-\n",
                     "      FEDRAT/-0.0\r\n      FEDRAT/0.0\r\n", ""},
        // The dwell block writes its feed only; the next block's point
        // keeps the dwell block's X, taken back to 10.
        DispatchCase{"dwell_with_feed", "1 T 10 0 0", "10.00,0.00,0.00", "G04 X250 F512\nY100\n",
                     "      FEDRAT/12.0\r\n      GOTO/9.99,1.00,0.00\r\n", ""},
        DispatchCase{"g_only_blocks", "2 T 0 0 0", "0.00,0.00,0.00", "G17\nG2\nG1\nX100\n",
                     "      GOTO/1.00,0.00,0.00\r\n", ""},
        DispatchCase{"z_only_move_keeps_the_start_x_y", "2 T 1 2 3", "1.00,2.00,3.00", "Z-500\n",
                     "      GOTO/1.00,2.00,-2.00\r\n", ""},
        DispatchCase{"straight_moves_while_g18_and_g19", "2 T 0 0 0", "0.00,0.00,0.00", "G18\nX100\nG19 Y100\n",
                     "      GOTO/1.00,0.00,0.00\r\n      GOTO/1.00,1.00,0.00\r\n", ""},
        DispatchCase{"arcs_outside_xy_are_refused", "2 T 0 0 0", "0.00,0.00,0.00",
                     "G18 G02 X100 Z100 I50\nG19 G03 Y100 J50 F300\nG01 G17 X100\n",
                     "      FEDRAT/300.0\r\n      GOTO/2.00,1.00,1.00\r\n", xz_warning + yz_warning},
        DispatchCase{"two_xz_arcs_in_a_row", "2 T 0 0 0", "0.00,0.00,0.00", "G18 G03 X100 Z100\nX100\nG01 Y100\n",
                     "      GOTO/2.00,1.00,1.00\r\n", xz_warning + xz_warning},
        DispatchCase{"arc_block_with_centre_words_only", "2 T 0 0 0", "0.00,0.00,0.00", "G02\nI500 J500\nG01 X100\n",
                     "      GOTO/1.00,0.00,0.00\r\n", ""},
        // A word whose value text holds no digit is present with the value 0.
        DispatchCase{"word_without_a_number_clears_its_field", "2 T 0 0 0", "0.00,0.00,0.00", "X100\nX-\n",
                     "      GOTO/1.00,0.00,0.00\r\n      GOTO/1.00,0.00,0.00\r\n", ""},
        DispatchCase{"z_text_follows_a_change_of_z", "2 T 0 0 20", "0.00,0.00,20.00", "X100\nZ-2000\n",
                     "      GOTO/1.00,0.00,20.00\r\n      GOTO/1.00,0.00,0.00\r\n", ""},
        DispatchCase{"blocks_without_coordinates_reset_between_blocks", "2 T 0 0 0", "0.00,0.00,0.00",
                     "N10\n%\nX100\n\nY100\n", "      GOTO/1.00,0.00,0.00\r\n      GOTO/1.00,1.00,0.00\r\n", ""}),
    case_name<DispatchCase>);

} // namespace
