// Arcs in the XY plane: the SURFACE statement of the circle, the chain of
// points and the end point, end to end through the converter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/expected_console.h"
#include "support/run_binary.h"

namespace {

struct ArcCase {
    const char* name;
    const char* start; // x y z as typed
    std::string program;
    std::vector<std::string> body; // statements between FROM and FINI, without their line ends
    std::string messages;          // block messages, UTF-8
};

class ArcConversion : public ::testing::TestWithParam<ArcCase> {};

TEST_P(ArcConversion, WritesByteForByte)
{
    const ArcCase& c = GetParam();
    Conversion run = convert(c.program, std::string("2 T ") + c.start);
    EXPECT_EQ(run.exit_status, c.messages.empty() ? 0 : 3); // 3: the file needs a look
    std::string expected;
    for (const std::string& statement : c.body) expected += "      " + statement + "\r\n";
    std::size_t body_start = run.file.find("\r\n", run.file.find("      FROM/")) + 2;
    EXPECT_EQ(run.file.substr(body_start), expected + cl_end);
    EXPECT_EQ(run.console, completed_console("PART1_t.dat", cp866(c.messages)));
}

const std::vector<std::string> counter_clockwise_quarter = {
    "SURFACE/20.00,25.00,2.50,0.00,0.00,1.00,5.00",
    "GOTO/24.92,25.88,2.50",
    "GOTO/24.68,26.75,2.50",
    "GOTO/24.29,27.55,2.50",
    "GOTO/23.77,28.28,2.50",
    "GOTO/23.12,28.90,2.50",
    "GOTO/22.38,29.39,2.50",
    "GOTO/21.56,29.74,2.50",
    "GOTO/20.69,29.95,2.50",
    "GOTO/20.00,30.00,2.50",
};

const std::vector<std::string> clockwise_quarter_from_the_top = {
    "SURFACE/20.00,25.00,2.50,0.00,0.00,-1.00,5.0000",
    "GOTO/20.88,29.92,2.50",
    "GOTO/21.75,29.68,2.50",
    "GOTO/22.55,29.29,2.50",
    "GOTO/23.28,28.77,2.50",
    "GOTO/23.90,28.12,2.50",
    "GOTO/24.39,27.38,2.50",
    "GOTO/24.74,26.56,2.50",
    "GOTO/24.95,25.69,2.50",
    "GOTO/25.00,25.00,2.50",
};

const std::string full_circle_message(const std::string& block)
{
    return "\nОшибка!!! Полная окружность:\n" + block + "Удалите данный кадр из UP-программы!!!\n";
}

INSTANTIATE_TEST_SUITE_P(
    Arcs, ArcConversion,
    ::testing::Values(
        ArcCase{"counter_clockwise_quarter", "25 25 2.5", "G03 X-500 Y500 I500\n", counter_clockwise_quarter, ""},
        ArcCase{"signs_of_i_and_j_play_no_part", "25 25 2.5", "G03 X-500 Y500 I-500 J-0\n", counter_clockwise_quarter,
                ""},
        ArcCase{"clockwise_quarter_from_the_top", "20 30 2.5", "G02 X500 Y-500 J500\n", clockwise_quarter_from_the_top,
                ""},
        // A J of -500 is a J of 500: the centre stays below the start, not above it.
        ArcCase{"sign_of_j_plays_no_part", "20 30 2.5", "G02 X500 Y-500 J-500\n", clockwise_quarter_from_the_top, ""},
        ArcCase{"sign_of_j_plays_no_part_from_the_origin",
                "0 0 0",
                "G02 X500 Y-500 J-500\n",
                {"SURFACE/0.00,-5.00,0.00,0.00,0.00,-1.00,5.0000", "GOTO/0.88,-0.07,0.00", "GOTO/1.75,-0.31,0.00",
                 "GOTO/2.55,-0.70,0.00", "GOTO/3.28,-1.22,0.00", "GOTO/3.90,-1.87,0.00", "GOTO/4.39,-2.61,0.00",
                 "GOTO/4.74,-3.43,0.00", "GOTO/4.95,-4.30,0.00", "GOTO/5.00,-5.00,0.00"},
                ""},
        // Every G of the line is read, also one right after a bare G.
        ArcCase{"code_right_after_a_bare_g", "25 25 2.5", "GG3 X-500 Y500 I500\n", counter_clockwise_quarter, ""},
        ArcCase{"arc_crossing_an_axis_of_its_circle",
                "40 20 2.5",
                "G03 X-3500 Y500 I2000 J1500\n",
                {"SURFACE/20.00,5.00,2.50,0.00,0.00,1.00,25.00", "GOTO/38.73,21.55,2.50", "GOTO/37.35,22.99,2.50",
                 "GOTO/35.86,24.32,2.50", "GOTO/5.00,25.00,2.50"},
                ""},
        ArcCase{"half_circle_has_an_empty_chain",
                "20 10 2.5",
                "G03 Y1000 J500\n",
                {"SURFACE/20.00,5.00,2.50,0.00,0.00,1.00,5.00", "GOTO/20.00,20.00,2.50"},
                ""},
        ArcCase{"counter_clockwise_without_i_and_j",
                "25 25 2.5",
                "G03 X-500 Y500\n",
                {"SURFACE/25.00,25.00,2.50,0.00,0.00,1.00,0.00", "GOTO/20.00,30.00,2.50"},
                ""},
        ArcCase{"clockwise_without_i_and_j",
                "25 25 2.5",
                "G02 X-500 Y500\n",
                {"SURFACE/25.00,25.00,2.50,0.00,0.00,-1.00,0.0000", "GOTO/20.00,30.00,2.50"},
                ""},
        // R = 0.02 steps by pi and R = 0.01 by 2 pi: a quarter arc has no chain.
        ArcCase{"radius_0_02",
                "0 0 0",
                "G03 X-2 Y2 I2\n",
                {"SURFACE/-0.01,0.00,0.00,0.00,0.00,1.00,0.02", "GOTO/-0.01,0.01,0.00"},
                ""},
        ArcCase{"radius_0_01",
                "0 0 0",
                "G02 X1 Y1 J1\n",
                {"SURFACE/0.00,-0.01,0.00,0.00,0.00,-1.00,0.0100", "GOTO/0.01,0.01,0.00"},
                ""},
        ArcCase{"full_circle_as_first_block_shows_its_line",
                "0 0 0",
                "G02 X0 Y0 I500 (CIRCLE)\nG01 X100\n",
                {"GOTO/1.00,0.00,0.00"},
                full_circle_message("G02 X0 Y0 I500 (CIRCLE)\n")},
        ArcCase{"z_only_block_in_arc_mode_is_a_full_circle",
                "0 0 0",
                "G03 X-500 Y500 I500\nZ100\nG01 X100\n",
                {"SURFACE/-5.00,0.00,0.00,0.00,0.00,1.00,5.00", "GOTO/-0.07,0.88,0.00", "GOTO/-0.31,1.75,0.00",
                 "GOTO/-0.70,2.55,0.00", "GOTO/-1.22,3.28,0.00", "GOTO/-1.87,3.90,0.00", "GOTO/-2.61,4.39,0.00",
                 "GOTO/-3.43,4.74,0.00", "GOTO/-4.30,4.95,0.00", "GOTO/-5.00,5.00,0.00", "GOTO/-4.00,5.00,1.00"},
                full_circle_message("Z100\n")},
        // A radius beyond 2^48 mm steps by 0 and one of 1e13 mm would need
        // twelve million points: such arcs get their circle and end point only.
        ArcCase{"step_of_zero_is_bounded",
                "0 0 0",
                "G03 X-30000000000000000 Y30000000000000000 I30000000000000000\n",
                {"SURFACE/-300000008176926.75,0.00,0.00,0.00,0.00,1.00,300000008176926.75",
                 "GOTO/-300000008176926.75,300000008176926.75,0.00"},
                ""},
        ArcCase{"chain_of_millions_is_bounded",
                "0 0 0",
                "G03 X-1000000000000000 Y1000000000000000 I1000000000000000\n",
                {"SURFACE/-9999999869911.04,0.00,0.00,0.00,0.00,1.00,9999999869911.04",
                 "GOTO/-9999999869911.04,9999999869911.04,0.00"},
                ""},
        ArcCase{"absurd_centre_finishes_at_once",
                "0 0 0",
                "G02 X100 Y-100 I28147497671065600\n",
                {"SURFACE/-281474976710656.00,0.00,0.00,0.00,0.00,-1.00,281474976710656.0000", "GOTO/1.00,-1.00,0.00"},
                ""},
        // The next arc starts where the last one ended.
        ArcCase{"arc_after_arc_starts_at_its_end",
                "0 0 0",
                "G03 X-100 Y100 I100\nX-100 Y-100 J100\n",
                {"SURFACE/-1.00,0.00,0.00,0.00,0.00,1.00,1.00", "GOTO/-0.07,0.39,0.00", "GOTO/-0.30,0.71,0.00",
                 "GOTO/-0.63,0.93,0.00", "GOTO/-1.00,1.00,0.00", "SURFACE/-1.00,0.00,0.00,0.00,0.00,1.00,1.00",
                 "GOTO/-1.39,0.92,0.00", "GOTO/-1.71,0.69,0.00", "GOTO/-1.93,0.36,0.00", "GOTO/-2.00,0.00,0.00"},
                ""},
        // Quarter arcs from one axis of the circle to the other (those of the first quadrant are above), and arcs
        // inside one quadrant that start and end between the axes; radius about 1 mm.
        ArcCase{"counter_clockwise_quarter_in_quadrant_2",
                "0 0 0",
                "G03 X-100 Y-100 J100\n",
                {"SURFACE/0.00,-1.00,0.00,0.00,0.00,1.00,1.00", "GOTO/-0.39,-0.07,0.00", "GOTO/-0.71,-0.30,0.00",
                 "GOTO/-0.93,-0.63,0.00", "GOTO/-1.00,-1.00,0.00"},
                ""},
        ArcCase{"counter_clockwise_quarter_in_quadrant_3",
                "0 0 0",
                "G03 X100 Y-100 I100\n",
                {"SURFACE/1.00,0.00,0.00,0.00,0.00,1.00,1.00", "GOTO/0.07,-0.39,0.00", "GOTO/0.30,-0.71,0.00",
                 "GOTO/0.63,-0.93,0.00", "GOTO/1.00,-1.00,0.00"},
                ""},
        ArcCase{"counter_clockwise_quarter_in_quadrant_4",
                "0 0 0",
                "G03 X100 Y100 J100\n",
                {"SURFACE/0.00,1.00,0.00,0.00,0.00,1.00,1.00", "GOTO/0.39,0.07,0.00", "GOTO/0.71,0.30,0.00",
                 "GOTO/0.93,0.63,0.00", "GOTO/1.00,1.00,0.00"},
                ""},
        ArcCase{"clockwise_quarter_in_quadrant_2",
                "0 0 0",
                "G02 X100 Y100 I100\n",
                {"SURFACE/1.00,0.00,0.00,0.00,0.00,-1.00,1.0000", "GOTO/0.07,0.39,0.00", "GOTO/0.30,0.71,0.00",
                 "GOTO/0.63,0.93,0.00", "GOTO/1.00,1.00,0.00"},
                ""},
        ArcCase{"clockwise_quarter_in_quadrant_3",
                "0 0 0",
                "G02 X-100 Y100 J100\n",
                {"SURFACE/0.00,1.00,0.00,0.00,0.00,-1.00,1.0000", "GOTO/-0.39,0.07,0.00", "GOTO/-0.71,0.30,0.00",
                 "GOTO/-0.93,0.63,0.00", "GOTO/-1.00,1.00,0.00"},
                ""},
        ArcCase{"clockwise_quarter_in_quadrant_4",
                "0 0 0",
                "G02 X-100 Y-100 I100\n",
                {"SURFACE/-1.00,0.00,0.00,0.00,0.00,-1.00,1.0000", "GOTO/-0.07,-0.39,0.00", "GOTO/-0.30,-0.71,0.00",
                 "GOTO/-0.63,-0.93,0.00", "GOTO/-1.00,-1.00,0.00"},
                ""},
        ArcCase{"counter_clockwise_inside_quadrant_1",
                "0 0 0",
                "G03 X-81 Y81 I98 J17\n",
                {"SURFACE/-0.97,-0.17,0.00,0.00,0.00,1.00,0.99", "GOTO/-0.14,0.36,0.00", "GOTO/-0.42,0.65,0.00",
                 "GOTO/-0.78,0.80,0.00", "GOTO/-0.81,0.81,0.00"},
                ""},
        ArcCase{"counter_clockwise_inside_quadrant_2",
                "0 0 0",
                "G03 X-81 Y-81 I17 J98\n",
                {"SURFACE/0.17,-0.97,0.00,0.00,0.00,1.00,0.99", "GOTO/-0.36,-0.14,0.00", "GOTO/-0.65,-0.42,0.00",
                 "GOTO/-0.80,-0.78,0.00", "GOTO/-0.81,-0.81,0.00"},
                ""},
        ArcCase{"counter_clockwise_inside_quadrant_3",
                "0 0 0",
                "G03 X81 Y-81 I98 J17\n",
                {"SURFACE/0.97,0.17,0.00,0.00,0.00,1.00,0.99", "GOTO/0.14,-0.36,0.00", "GOTO/0.42,-0.65,0.00",
                 "GOTO/0.78,-0.80,0.00", "GOTO/0.81,-0.81,0.00"},
                ""},
        ArcCase{"counter_clockwise_inside_quadrant_4",
                "0 0 0",
                "G03 X81 Y81 I17 J98\n",
                {"SURFACE/-0.17,0.97,0.00,0.00,0.00,1.00,0.99", "GOTO/0.36,0.14,0.00", "GOTO/0.65,0.42,0.00",
                 "GOTO/0.80,0.78,0.00", "GOTO/0.81,0.81,0.00"},
                ""},
        ArcCase{"clockwise_inside_quadrant_1",
                "0 0 0",
                "G02 X81 Y-81 I17 J98\n",
                {"SURFACE/-0.17,-0.97,0.00,0.00,0.00,-1.00,0.9946", "GOTO/0.36,-0.14,0.00", "GOTO/0.65,-0.42,0.00",
                 "GOTO/0.80,-0.78,0.00", "GOTO/0.81,-0.81,0.00"},
                ""},
        ArcCase{"clockwise_inside_quadrant_2",
                "0 0 0",
                "G02 X81 Y81 I98 J17\n",
                {"SURFACE/0.97,-0.17,0.00,0.00,0.00,-1.00,0.9946", "GOTO/0.14,0.36,0.00", "GOTO/0.42,0.65,0.00",
                 "GOTO/0.78,0.80,0.00", "GOTO/0.81,0.81,0.00"},
                ""},
        ArcCase{"clockwise_inside_quadrant_3",
                "0 0 0",
                "G02 X-81 Y81 I17 J98\n",
                {"SURFACE/0.17,0.97,0.00,0.00,0.00,-1.00,0.9946", "GOTO/-0.36,0.14,0.00", "GOTO/-0.65,0.42,0.00",
                 "GOTO/-0.80,0.78,0.00", "GOTO/-0.81,0.81,0.00"},
                ""},
        ArcCase{"clockwise_inside_quadrant_4",
                "0 0 0",
                "G02 X-81 Y-81 I98 J17\n",
                {"SURFACE/-0.97,0.17,0.00,0.00,0.00,-1.00,0.9946", "GOTO/-0.14,-0.36,0.00", "GOTO/-0.42,-0.65,0.00",
                 "GOTO/-0.78,-0.80,0.00", "GOTO/-0.81,-0.81,0.00"},
                ""},
        // One increment zero: the centre and the quadrant of the start are those of a neighbouring direction of the
        // move, or of the next quadrant when the start lies straight above, below, left or right of the centre. Most of
        // these arcs leave their quadrant or end off their circle, and their chains are folded back into it.
        ArcCase{"counter_clockwise_up_in_quadrant_1",
                "0 0 0",
                "G03 Y100 I100\n",
                {"SURFACE/-1.00,0.00,0.00,0.00,0.00,1.00,1.00", "GOTO/-0.07,0.39,0.00", "GOTO/0.00,1.00,0.00"},
                ""},
        ArcCase{"counter_clockwise_left_in_quadrant_1",
                "0 0 0",
                "G03 X-141 I71 J71\n",
                {"SURFACE/-0.70,-0.70,0.00,0.00,0.00,1.00,1.00", "GOTO/-1.41,0.00,0.00"},
                ""},
        ArcCase{"counter_clockwise_left_ending_on_the_centre",
                "0 0 0",
                "G03 X-100 I100\n",
                {"SURFACE/-1.00,0.00,0.00,0.00,0.00,1.00,1.00", "GOTO/-0.07,0.39,0.00", "GOTO/-0.30,0.71,0.00",
                 "GOTO/-0.63,0.93,0.00", "GOTO/-1.00,0.00,0.00"},
                ""},
        ArcCase{"counter_clockwise_left_from_the_top",
                "0 0 0",
                "G03 X-100 J100\n",
                {"SURFACE/0.00,-1.00,0.00,0.00,0.00,1.00,1.00", "GOTO/-0.39,-0.07,0.00", "GOTO/-1.00,0.00,0.00"},
                ""},
        ArcCase{"counter_clockwise_down_in_quadrant_2",
                "0 0 0",
                "G03 Y-100 I100 J100\n",
                {"SURFACE/1.00,-1.00,0.00,0.00,0.00,1.00,1.41", "GOTO/-0.27,-0.38,0.00", "GOTO/-0.40,-0.84,0.00",
                 "GOTO/0.00,-1.00,0.00"},
                ""},
        ArcCase{"counter_clockwise_down_from_the_left",
                "0 0 0",
                "G03 Y-100 I100\n",
                {"SURFACE/1.00,0.00,0.00,0.00,0.00,1.00,1.00", "GOTO/0.07,-0.39,0.00", "GOTO/0.00,-1.00,0.00"},
                ""},
        ArcCase{"counter_clockwise_right_ending_on_the_centre",
                "0 0 0",
                "G03 X100 I100\n",
                {"SURFACE/1.00,0.00,0.00,0.00,0.00,1.00,1.00", "GOTO/0.07,-0.39,0.00", "GOTO/0.30,-0.71,0.00",
                 "GOTO/0.63,-0.93,0.00", "GOTO/1.00,0.00,0.00"},
                ""},
        ArcCase{"counter_clockwise_right_from_the_bottom",
                "0 0 0",
                "G03 X100 J100\n",
                {"SURFACE/0.00,1.00,0.00,0.00,0.00,1.00,1.00", "GOTO/0.39,0.07,0.00", "GOTO/1.00,0.00,0.00"},
                ""},
        ArcCase{"clockwise_up_in_quadrant_3",
                "0 0 0",
                "G02 Y100 I100 J100\n",
                {"SURFACE/1.00,1.00,0.00,0.00,0.00,-1.00,1.4142", "GOTO/-0.27,0.38,0.00", "GOTO/-0.40,0.84,0.00",
                 "GOTO/0.00,1.00,0.00"},
                ""},
        ArcCase{"clockwise_up_from_the_left",
                "0 0 0",
                "G02 Y100 I100\n",
                {"SURFACE/1.00,0.00,0.00,0.00,0.00,-1.00,1.0000", "GOTO/0.07,0.39,0.00", "GOTO/0.00,1.00,0.00"},
                ""},
        ArcCase{"clockwise_left_in_quadrant_3",
                "0 0 0",
                "G02 X-200 I100 J100\n",
                {"SURFACE/1.00,1.00,0.00,0.00,0.00,-1.00,1.4142", "GOTO/-0.27,0.38,0.00", "GOTO/-2.00,0.00,0.00"},
                ""},
        ArcCase{"clockwise_left_from_the_left_has_no_chain",
                "0 0 0",
                "G02 X-100 I100\n",
                {"SURFACE/1.00,0.00,0.00,0.00,0.00,-1.00,1.0000", "GOTO/-1.00,0.00,0.00"},
                ""},
        ArcCase{"clockwise_down_from_the_right",
                "0 0 0",
                "G02 Y-100 I100\n",
                {"SURFACE/-1.00,0.00,0.00,0.00,0.00,-1.00,1.0000", "GOTO/-0.07,-0.39,0.00", "GOTO/0.00,-1.00,0.00"},
                ""},
        ArcCase{"clockwise_down_from_the_bottom_has_no_chain",
                "0 0 0",
                "G02 Y-100 J100\n",
                {"SURFACE/0.00,1.00,0.00,0.00,0.00,-1.00,1.0000", "GOTO/0.00,-1.00,0.00"},
                ""},
        ArcCase{"clockwise_right_in_quadrant_1",
                "0 0 0",
                "G02 X200 I100 J100\n",
                {"SURFACE/-1.00,-1.00,0.00,0.00,0.00,-1.00,1.4142", "GOTO/0.27,-0.38,0.00", "GOTO/2.00,0.00,0.00"},
                ""},
        ArcCase{"clockwise_right_from_the_right_has_no_chain",
                "0 0 0",
                "G02 X100 I100\n",
                {"SURFACE/-1.00,0.00,0.00,0.00,0.00,-1.00,1.0000", "GOTO/1.00,0.00,0.00"},
                ""},
        // Ends straight above the centre. The last angle of the chain lands a hair short of the quarter turn; an end
        // angle taken from the direction of the end point, a hair smaller, would write a second copy of the end point.
        ArcCase{"clockwise_to_the_top_of_6945_mm",
                "0 0 0",
                "G02 X10000 Y72 I10000 J694420\n",
                {"SURFACE/100.00,-6944.19,0.00,0.00,0.00,-1.00,6944.9200", "GOTO/33.33,0.39,0.00",
                 "GOTO/66.66,0.63,0.00", "GOTO/100.00,0.71,0.00"},
                ""},
        // A chain coordinate just above zero is written 0.00, not -0.00.
        ArcCase{"chain_x_just_above_zero",
                "5.71 14.70 0",
                "G02 X-1384 Y573 I165 J2355\n",
                {"SURFACE/7.36,38.24,0.00,0.00,0.00,-1.00,23.6077", "GOTO/3.77,14.91,0.00", "GOTO/1.87,15.28,0.00",
                 "GOTO/0.00,15.81,0.00", "GOTO/-1.81,16.49,0.00", "GOTO/-3.57,17.32,0.00", "GOTO/-5.25,18.29,0.00",
                 "GOTO/-6.85,19.40,0.00", "GOTO/-8.12,20.42,0.00"},
                ""},
        ArcCase{"chain_y_just_above_zero",
                "14.70 5.71 0",
                "G03 X573 Y-1384 I2355 J165\n",
                {"SURFACE/38.24,7.36,0.00,0.00,0.00,1.00,23.61", "GOTO/14.91,3.77,0.00", "GOTO/15.28,1.87,0.00",
                 "GOTO/15.81,0.00,0.00", "GOTO/16.49,-1.81,0.00", "GOTO/17.32,-3.57,0.00", "GOTO/18.29,-5.25,0.00",
                 "GOTO/19.40,-6.85,0.00", "GOTO/20.42,-8.12,0.00"},
                ""}),
    case_name<ArcCase>);

// Arcs of tens to hundreds of chain points, each compared with the whole file
// kept in fixtures/arcs/<name>.dat. A start or end straight above, below,
// left or right of the centre takes its angle from a quarter, half, three
// quarters or a full turn, with pi as 3.14159265 and the full turn as
// 6.2831853; at these radii a change in the last digit of an angle moves
// chain points.
struct ArcFileCase {
    const char* name; // also the name of the fixture
    std::string program;
};

class ArcFileConversion : public ::testing::TestWithParam<ArcFileCase> {};

std::string arc_fixture(const std::string& name)
{
    return read_file(std::string(NC2CL_FIXTURES) + "/arcs/" + name + ".dat");
}

TEST_P(ArcFileConversion, WritesTheFixtureByteForByte)
{
    const ArcFileCase& c = GetParam();
    const std::string expected = arc_fixture(c.name);
    ASSERT_FALSE(expected.empty()) << "no fixture for " << c.name;
    Conversion run = convert(c.program, "2 T 0 0 0");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, completed_console("PART1_t.dat"));
    EXPECT_EQ(run.file, expected);
}

INSTANTIATE_TEST_SUITE_P(
    LargeArcs, ArcFileConversion,
    ::testing::Values(
        // Starts a full turn round.
        ArcFileCase{"clockwise_quarter_of_100_mm", "G02 X-10000 Y-10000 I10000\n"},
        // Both angles are measured back from half a turn.
        ArcFileCase{"counter_clockwise_arc_of_437_mm", "G03 X-35409 Y-35409 I7580 J42989\n"},
        // Starts a quarter turn round, straight above the centre.
        ArcFileCase{"counter_clockwise_quarter_of_776_mm_from_the_top", "G03 X-77625 Y-77625 J77625\n"},
        // Ends straight below the centre. The last angle of the chain lands a
        // hair short of three quarters of a turn; an end angle taken from the
        // direction of the end point, a hair smaller still, would write a
        // second copy of the end point.
        ArcFileCase{"clockwise_quarter_of_5491_mm_to_the_bottom", "G02 X-549119 Y-549119 I549119\n"},
        // Start straight below or above the centre: the start angle is three
        // quarters or a quarter of a turn, not the arctangent of the offsets,
        // which differs in the ninth decimal.
        ArcFileCase{"counter_clockwise_quarter_of_27_mm_from_the_bottom", "G03 X2680 Y2680 J2680\n"},
        ArcFileCase{"clockwise_quarter_of_26_mm_from_the_bottom", "G02 X-2606 Y2606 J2606\n"},
        ArcFileCase{"clockwise_quarter_of_66_mm_from_the_top", "G02 X6597 Y-6597 J6597\n"},
        // Arcs of 450 to 720 mm between the axes of quadrants 2 and 3, where
        // both angles are measured from half a turn: at these radii a change
        // in the last digit of pi moves chain points.
        ArcFileCase{"counter_clockwise_arc_of_500_mm_in_quadrant_2", "G03 X-13197 Y-16535 I31597 J38751\n"},
        ArcFileCase{"counter_clockwise_arc_of_669_mm_in_quadrant_2", "G03 X-34116 Y-39679 I29636 J59987\n"},
        ArcFileCase{"counter_clockwise_arc_of_715_mm_in_quadrant_3", "G03 X34171 Y-12856 I41415 J58240\n"},
        ArcFileCase{"clockwise_arc_of_654_mm_in_quadrant_2", "G02 X28668 Y24879 I55377 J34855\n"},
        ArcFileCase{"clockwise_arc_of_459_mm_in_quadrant_3", "G02 X-37017 Y29250 I5890 J45502\n"}),
    case_name<ArcFileCase>);

// The chain of the arc in quadrant 2 as a model of the formulas computed
// outside this program has it: its 17th line.
TEST(ArcFileConversion, QuadrantTwoFixtureAgreesWithAnOutsideModel)
{
    std::istringstream lines(arc_fixture("counter_clockwise_arc_of_500_mm_in_quadrant_2"));
    std::string line;
    for (int n = 0; n < 17 && std::getline(lines, line);) ++n;
    EXPECT_EQ(line, "      GOTO/-80.80,-83.25,0.00\r");
}

// Numbers of one statement, e.g. "GOTO/1.00,2.00,3.00" gives {1, 2, 3}.
std::vector<double> statement_values(const std::string& line)
{
    std::vector<double> values;
    std::stringstream numbers(line.substr(line.find('/') + 1));
    for (std::string field; std::getline(numbers, field, ',');) values.push_back(std::stod(field));
    return values;
}

// A program of single-quadrant arcs in every quadrant and both directions,
// with straight moves between them: every chain point lies on the circle of
// its SURFACE statement, within what the 0.01 mm grid and the shift toward
// zero allow, and the chain runs in the direction of the arc.
TEST(ArcChains, LieOnTheirCircles)
{
    std::mt19937 random(866);
    std::string program;
    struct Quadrant {
        int cos_sign, sin_sign;
    };
    const Quadrant quadrants[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    int arcs = 0;
    for (int round = 0; round < 60; ++round) {
        const Quadrant q = quadrants[round % 4];
        bool clockwise = (round / 4) % 2 == 1;
        long radius = 50 + static_cast<long>(random() % 50000); // 0.5 to 500 mm in 0.01 mm
        // From one axis of the circle to the other within the quadrant.
        long start_x = q.cos_sign * radius, start_y = 0;
        long end_x = 0, end_y = q.sin_sign * radius;
        if (clockwise != (q.cos_sign * q.sin_sign < 0)) std::swap(start_x, end_x), std::swap(start_y, end_y);
        char block[128];
        std::snprintf(block, sizeof block, "G0%d X%ld Y%ld I%ld J%ld\n", clockwise ? 2 : 3, end_x - start_x,
                      end_y - start_y, start_x == 0 ? 0L : radius, start_y == 0 ? 0L : radius);
        program += block;
        program += "G01 X" + std::to_string(random() % 2000) + " Y-" + std::to_string(random() % 2000) + "\n";
        ++arcs;
    }
    Conversion run = convert(program, "2 T 0 0 5");
    ASSERT_EQ(run.exit_status, 0);
    ASSERT_EQ(run.console, completed_console("PART1_t.dat"));

    // Each SURFACE statement is followed by the arc's chain and end point,
    // then by the one point of the straight move after the arc.
    std::vector<std::vector<std::string>> arcs_written;
    std::stringstream lines(run.file);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("      SURFACE/", 0) == 0)
            arcs_written.push_back({line});
        else if (line.rfind("      GOTO/", 0) == 0 && !arcs_written.empty())
            arcs_written.back().push_back(line);
    }
    int surfaces = static_cast<int>(arcs_written.size());
    int chain_points = 0;
    for (std::vector<std::string>& written : arcs_written) {
        ASSERT_GE(written.size(), 3u);
        written.pop_back(); // the straight move
        std::vector<double> circle = statement_values(written[0]);
        bool clockwise = circle[5] < 0;
        double last_angle = std::nan("");
        for (std::size_t i = 1; i < written.size(); ++i) {
            std::vector<double> point = statement_values(written[i]);
            // Written centre and point both stand up to 0.01 mm off the true ones.
            double distance = std::hypot(point[0] - circle[0], point[1] - circle[1]);
            EXPECT_NEAR(distance, circle[6], 0.03) << written[i];
            double angle = std::atan2(point[1] - circle[1], point[0] - circle[0]);
            if (!std::isnan(last_angle)) {
                double turn = std::remainder(angle - last_angle, 2 * M_PI);
                EXPECT_GT(clockwise ? -turn : turn, 0) << written[i];
                // Neighbouring points span no more than the chord allowed (measured
                // on the written 0.01 mm grid, so with a little slack).
                double chord_sagitta = circle[6] * (1 - std::cos(turn / 2));
                EXPECT_LT(chord_sagitta, 0.021) << written[i];
            }
            last_angle = angle;
            ++chain_points;
        }
    }
    EXPECT_EQ(surfaces, arcs);
    EXPECT_GT(chain_points, 20 * arcs);
}

} // namespace
