// The same thing typed the same way everywhere: at a terminal the dialogue
// takes the controller by its menu name (H33, H55) and the start point as
// --start takes it (10,0,20 at x=), and a decimal comma is refused with a
// hint; a script's piped replies are read exactly as they always were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/expected_console.h"
#include "support/pty_run.h"
#include "support/run_binary.h"

namespace {

const std::string part = "X100\n";
const std::string press_a_key = "Для продолжения нажмите любую клавишу!\n";
const std::string bad_coordinate = "Неверно задана координата! Введите число.\n";
const std::string decimal_comma = "Неверно задана координата! Дробную часть отделяйте точкой: 1.5, не 1,5.\n";

struct TypedCase {
    const char* name;
    std::string typed; // after the file name, each reply on its own line
    std::string shown; // what the terminal shows after the controller menu's question, UTF-8
    const char* batch; // the answers of the batch form that give the same file: -c, -t, -s
    const char* tool;
    const char* start;
};

class TypedAtATerminal : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedAtATerminal, GivesTheFileOfTheBatchForm)
{
    const TypedCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", part);
    PtyOptions options;
    options.environment = {"LANG=C.UTF-8"};
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    ASSERT_TRUE(pty_wait_for(run, asks_input_name)) << run.shown;
    pty_type(run, "P.TXT\n" + c.typed);
    ASSERT_TRUE(pty_wait_for(run, press_a_key)) << run.shown;
    pty_type(run, " ");
    EXPECT_EQ(pty_finish(run), 0) << run.shown;
    EXPECT_EQ(run.shown, asks_input_name + c.shown + "\nФайл P_t.dat записан на диск!\n" + press_a_key);

    ScratchDir batch;
    batch.write("P.TXT", part);
    ASSERT_EQ(run_command(batch.path, {"-c", c.batch, "-t", c.tool, "-s", c.start, "P.TXT"}).exit_status, 0);
    EXPECT_EQ(dir.read("P_t.dat"), batch.read("P_t.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, TypedAtATerminal,
    ::testing::Values(TypedCase{"h55_for_2", "H55\nT5\n10 0 20\n",
                                asks_controller + asks_tool + asks_start_point + "x=y=z=", "2", "T5", "10,0,20"},
                      TypedCase{"h33_for_1", "H33 T5 0 0 0\n",
                                asks_controller + asks_tool + asks_start_point + "x=y=z=", "1", "T5", "0,0,0"},
                      TypedCase{"lower_case_h55", "h55\nT5\n0\n0\n0\n",
                                asks_controller + asks_tool + asks_start_point + "x=y=z=", "2", "T5", "0,0,0"},
                      TypedCase{"the_point_at_x_as_start_takes_it", "2\nT5\n10,0,20\n",
                                asks_controller + asks_tool + asks_start_point + "x=", "2", "T5", "10,0,20"},
                      TypedCase{"the_point_with_decimals", "2 T5 1.5,-2.25,3\n",
                                asks_controller + asks_tool + asks_start_point + "x=", "2", "T5", "1.5,-2.25,3"},
                      TypedCase{"a_decimal_comma_is_refused_with_a_hint", "2\nT5\n1,5\n1.5 0 0\n",
                                asks_controller + asks_tool + asks_start_point + "x=" + decimal_comma + "x=y=z=", "2",
                                "T5", "1.5,0,0"},
                      TypedCase{"a_decimal_comma_at_z", "2\nT5\n0 0 2,5\n2.5\n",
                                asks_controller + asks_tool + asks_start_point + "x=y=z=" + decimal_comma + "z=", "2",
                                "T5", "0,0,2.5"},
                      TypedCase{"two_values_at_y_are_a_slip", "2\nT5\n0\n1,2,3\n1 2\n",
                                asks_controller + asks_tool + asks_start_point + "x=y=" + bad_coordinate + "y=z=", "2",
                                "T5", "0,1,2"},
                      TypedCase{"another_name_is_asked_again", "H44\n1 T5 0 0 0\n",
                                asks_controller + "Неверно задан номер стойки! Введите 1 или 2.\n" + asks_controller +
                                    asks_tool + asks_start_point + "x=y=z=",
                                "1", "T5", "0,0,0"}),
    case_name<TypedCase>);

struct PipedCase {
    const char* name;
    const char* replies;
    const char* tool;
    const char* from;
    const char* first_point; // the GOTO/ of the block X100
    std::string notes;       // standard error
};

class PipedAsEver : public ::testing::TestWithParam<PipedCase> {};

// The piped dialogue is not the terminal's: its bytes and its status stay.
TEST_P(PipedAsEver, KeepsTheScriptsReading)
{
    const PipedCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", part);
    const CommandRun run = run_command(dir.path, {}, c.replies);
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_EQ(run.out, completed_console("P_t.dat"));
    EXPECT_EQ(run.err, c.notes);
    EXPECT_EQ(dir.read("P_t.dat"), cl_opening(c.tool, c.from) + "      GOTO/" + c.first_point + "\r\n" + cl_end);
}

const std::string controller_note =
    "nc2cl: the controller menu was answered 'H55', not 1 or 2: a terminal would ask again; look at the file\n";

INSTANTIATE_TEST_SUITE_P(
    Replies, PipedAsEver,
    ::testing::Values(PipedCase{"h55_is_no_number", "P.TXT H55 T5 0 0 0\n", "H55", "0.00,0.00,0.00", "1.00,0.00,0.00",
                                controller_note + "nc2cl: x= was answered 'T5', not one number: a terminal would ask "
                                                  "again; look at the file\n"},
                      PipedCase{"the_point_at_x", "P.TXT 2 T5 10,0,20\n", "T5", "10.00,0.00,0.00", "10.99,0.00,0.00",
                                "nc2cl: x= was answered '10,0,20', not one number: a terminal would ask again; look at "
                                "the file\n"},
                      PipedCase{"a_decimal_comma", "P.TXT 2 T5 1,5 0 0\n", "T5", "1.00,0.00,0.00", "2.00,0.00,0.00",
                                "nc2cl: x= was answered '1,5', not one number: a terminal would ask again; look at "
                                "the file\n"}),
    case_name<PipedCase>);

} // namespace
