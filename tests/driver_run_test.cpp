// The converter run end to end: dialogue, file names, refusals and the
// reading of the part program as text, through the real binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "support/case_name.h"
#include "support/expected_console.h"
#include "support/full_device.h"
#include "support/locale_hint_text.h"
#include "support/pty_run.h"
#include "support/run_binary.h"

namespace {

const std::string replies_h55 = "PART1.TXT\n2\nT5\n0 0 20\n";

TEST(ConverterRun, EmptyProgramGivesTheFourLineFile)
{
    ScratchDir dir;
    dir.write("PART1.TXT", "");
    BinaryRun run = run_binary(dir.path, replies_h55);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, completed_console("PART1_t.dat"));
    EXPECT_EQ(dir.read("PART1_t.dat"), "3 3##\r\n      TOOLNO/T5\r\n      FROM/0.00,0.00,20.00\r\n      FINI");
}

TEST(ConverterRun, WorkedExampleByteForByte)
{
    ScratchDir dir;
    dir.write("PART1.TXT", "G01 X500 Y300 F250\nX250 Y-100\n");
    BinaryRun run = run_binary(dir.path, replies_h55);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, completed_console("PART1_t.dat"));
    EXPECT_EQ(dir.read("PART1_t.dat"), "3 3##\r\n"
                                       "      TOOLNO/T5\r\n"
                                       "      FROM/0.00,0.00,20.00\r\n"
                                       "      FEDRAT/250.0\r\n"
                                       "      GOTO/5.00,3.00,20.00\r\n"
                                       "      GOTO/7.50,2.00,20.00\r\n"
                                       "      FINI");
}

struct NamingCase {
    const char* input_name; // as typed, relative to the working directory
    const char* output_name;
};

void PrintTo(const NamingCase& c, std::ostream* os) { *os << c.input_name << " gives " << c.output_name; }

class OutputNaming : public ::testing::TestWithParam<NamingCase> {};

TEST_P(OutputNaming, FollowsTheFirstDot)
{
    const NamingCase& c = GetParam();
    ScratchDir dir;
    // Runs in dir/work, so that ../ names stay inside the scratch directory.
    std::filesystem::create_directories(dir.path / "work" / "NC.OLD");
    std::filesystem::path input = dir.path / "work" / c.input_name;
    std::filesystem::create_directories(input.parent_path());
    dir.write(std::filesystem::relative(input, dir.path).string(), "X100\n");

    BinaryRun run = run_binary(dir.path / "work", std::string(c.input_name) + "\n2\nT1\n0 0 0\n");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, completed_console(c.output_name));
    EXPECT_EQ(dir.read(std::string("work/") + c.output_name),
              cl_opening("T1", "0.00,0.00,0.00") + "      GOTO/1.00,0.00,0.00\r\n" + cl_end);
}

INSTANTIATE_TEST_SUITE_P(Names, OutputNaming,
                         ::testing::Values(NamingCase{"PART1.TXT", "PART1_t.dat"}, NamingCase{"A.B.C", "A_t.dat"},
                                           NamingCase{"PART1", "PART1_t.dat"},
                                           NamingCase{"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN_t.dat"},
                                           NamingCase{"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO._t.dat"},
                                           NamingCase{"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO.QRST_t.dat"},
                                           NamingCase{"./PART1.TXT", "./PART1_t.dat"},
                                           NamingCase{"../PART1.TXT", "._t.dat"},
                                           NamingCase{"NC.OLD/PART1.TXT", "NC_t.dat"}),
                         [](const ::testing::TestParamInfo<NamingCase>& info) {
                             // PART1.TXT reads input_PART1_dot_TXT
                             std::string name = "input_";
                             for (const char* c = info.param.input_name; *c != '\0'; ++c) {
                                 if (*c == '.')
                                     name += "_dot_";
                                 else if (*c == '/')
                                     name += "_slash_";
                                 else
                                     name += *c;
                             }
                             return name;
                         });

struct ReplyCase {
    const char* name;
    const char* replies;     // after the input name
    const char* tool;        // as written after TOOLNO/
    const char* from;        // as written after FROM/
    const char* feed_of_512; // what F512 is written as: decoded (H33) or not
    // 3 when a reply is one a terminal would refuse: read as it comes, named
    // on standard error, and the file must be looked at.
    int exit_status = 0;
};

class PendingReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(PendingReplies, AreTakenByTheNextQuestion)
{
    const ReplyCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", "F512\n");
    BinaryRun run = run_binary(dir.path, std::string("P.TXT") + c.replies);
    EXPECT_EQ(run.exit_status, c.exit_status);
    EXPECT_EQ(run.console, completed_console("P_t.dat"));
    EXPECT_EQ(dir.read("P_t.dat"), cl_opening(c.tool, c.from) + "      FEDRAT/" + c.feed_of_512 + "\r\n" + cl_end);
}

// Exactly halfway between two floats up to its 831st significant digit, a 1:
// only that digit, past the 800 that are kept, takes it to the float above
// 0.005, written 0.01.
const std::string x_halfway_to_its_831st_digit =
    " 1 T1 0.00500000012107193470001220703125" + std::string(800, '0') + "1 0 0";

INSTANTIATE_TEST_SUITE_P(
    Dialogue, PendingReplies,
    ::testing::Values(
        ReplyCase{"all_on_one_line", " 2 T5 -10 0 5", "T5", "-10.00,0.00,5.00", "512.0"},
        ReplyCase{"one_per_line_with_blank_lines", "\n\n2\n\nT5\n1.5\n-2.25\n\n3\n", "T5", "1.50,-2.25,3.00", "512.0"},
        ReplyCase{"word_at_the_menu_becomes_the_tool", "\nT9\n1 2 3\n", "T9", "1.00,2.00,3.00", "12.0", 3},
        ReplyCase{"word_at_x_leaves_all_coordinates", " 2 T5 abc 4 5", "T5", "0.00,0.00,0.00", "512.0", 3},
        ReplyCase{"number_ends_where_it_stops_forming", " 2x 7 8 9", "x", "7.00,8.00,9.00", "512.0", 3},
        ReplyCase{"controller_3_acts_like_2", " 3 T5 0 0 0", "T5", "0.00,0.00,0.00", "512.0", 3},
        ReplyCase{"plus_sign_and_exponent", " +1 T5 1e2 +.5 -2.5E-1", "T5", "100.00,0.50,-0.25", "12.0"},
        ReplyCase{"e_without_digits_stays_pending", " 2 T5 1.5e+ 3 4", "T5", "1.50,0.00,0.00", "512.0", 3},
        ReplyCase{"inf_nan_and_hex_are_no_numbers", " 2 T5 inf nan 0x10", "T5", "0.00,0.00,0.00", "512.0", 3},
        ReplyCase{"float_overflow_is_consumed_and_ignored", " 2 T5 1e39 -4e38 7", "T5", "0.00,0.00,7.00", "512.0", 3},
        ReplyCase{"int_overflow_is_consumed_and_ignored", " 99999999999 T5 1 1 1", "T5", "1.00,1.00,1.00", "12.0", 3},
        // The ends of the int range are numbers (and act like 2); one beyond is ignored.
        ReplyCase{"lowest_int_is_a_controller_number", " -2147483648 T5 1 1 1", "T5", "1.00,1.00,1.00", "512.0", 3},
        ReplyCase{"highest_int_is_a_controller_number", " 2147483647 T5 1 1 1", "T5", "1.00,1.00,1.00", "512.0", 3},
        ReplyCase{"one_below_the_int_range_is_ignored", " -2147483649 T5 1 1 1", "T5", "1.00,1.00,1.00", "12.0", 3},
        ReplyCase{"one_above_the_int_range_is_ignored", " 2147483648 T5 1 1 1", "T5", "1.00,1.00,1.00", "12.0", 3},
        // A negative controller number is that number: not H33, so feeds are written as they stand.
        ReplyCase{"controller_minus_1_acts_like_2", " -1 T1 0 0 0", "T1", "0.00,0.00,0.00", "512.0", 3},
        // An exponent beyond what any number can use is out of range, however many digits: it never wraps round
        // to a small one (this one is 3 more than five times 2^64).
        ReplyCase{"exponent_of_20_digits_is_out_of_range", " 1 T1 1e92233720368547758083 4 5", "T1", "0.00,4.00,5.00",
                  "12.0", 3},
        ReplyCase{"cr_lf_replies", "\r\n2\r\nT5\r\n1\r\n2\r\n3\r\n", "T5", "1.00,2.00,3.00", "512.0"},
        ReplyCase{"vertical_tabs_between_replies", "\v2\vT\v1\v2\v3", "T", "1.00,2.00,3.00", "512.0"},
        // Nearest to the float 0.125 (written 0.13); cut after eight digits
        // the text would read as the float below it, written 0.12.
        ReplyCase{"long_coordinate_reply_rounded_from_all_its_digits", " 2 T5 0.1249999963 0 0", "T5", "0.13,0.00,0.00",
                  "512.0"},
        ReplyCase{"coordinate_rounded_from_digits_beyond_those_kept", x_halfway_to_its_831st_digit.c_str(), "T1",
                  "0.01,0.00,0.00", "12.0"},
        ReplyCase{"coordinate_rounded_once_to_single_precision", " 2 T5 0.125 1234.5 16777217", "T5",
                  "0.13,1234.50,16777216.00", "512.0"},
        ReplyCase{"tool_name_of_commas_and_slashes", " 2 A,B/C 0 0 0", "A,B/C", "0.00,0.00,0.00", "512.0"},
        ReplyCase{"long_tool_name_is_cut_and_its_rest_discarded",
                  " 2 T123456789012345678901234567890123456789012345 4 5 6", "T12345678901234567890123456789012345678",
                  "4.00,5.00,6.00", "512.0"},
        ReplyCase{"controller_and_tool_on_the_menu_line", " 2 T5\n1 2 3", "T5", "1.00,2.00,3.00", "512.0"}),
    case_name<ReplyCase>);

TEST(ConverterRun, SingleRoundingOfALongCoordinateReply)
{
    // 16777217 lies exactly between two floats; a digit far out decides it
    // upward. Read through a double first, it would become the tie and round
    // to even, 16777216.
    ScratchDir dir;
    dir.write("P.TXT", "");
    run_binary(dir.path, "P.TXT 2 T 16777217.000000000000000000000000000001 16777217 0");
    EXPECT_EQ(dir.read("P_t.dat"), cl_opening("T", "16777218.00,16777216.00,0.00") + cl_end);
}

TEST(ConverterRefusals, MissingInputFile)
{
    ScratchDir dir;
    BinaryRun run = run_binary(dir.path, "NOFILE.TXT\n2\nT5\n0 0 0\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.console, cp866("\nВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:\n Входной файл не найден!\n"));
    EXPECT_FALSE(dir.exists("NOFILE_t.dat"));
}

// A NUL byte is a byte of the reply like any other, not the end of the
// input: the name it begins names no file.
TEST(ConverterRefusals, NameBeginningWithANulByte)
{
    ScratchDir dir;
    dir.write("P.TXT", "X100\n");
    BinaryRun run = run_binary(dir.path, std::string("\0P.TXT 1 T1 0 0 0\n", 19));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.console, cp866("\nВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:\n Входной файл не найден!\n"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"P.TXT"});
}

TEST(ConverterRefusals, DirectoryAsInput)
{
    ScratchDir dir;
    std::filesystem::create_directory(dir.path / "PARTS");
    BinaryRun run = run_binary(dir.path, "PARTS\n2\nT5\n0 0 0\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.console, cp866("\nВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:\n Входной файл не найден!\n"));
    EXPECT_FALSE(dir.exists("PARTS._t.dat"));
    EXPECT_FALSE(dir.exists("PARTS_t.dat"));
}

TEST(ConverterRefusals, NoInputNameBecauseStandardInputIsEmpty)
{
    ScratchDir dir;
    BinaryRun run = run_binary(dir.path, "", "/dev/null");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.console, cp866("\nВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:\n Ввод прерван: нет ответа на вопрос!\n"));
}

TEST(ConverterRefusals, InputNameLongerThan79Characters)
{
    ScratchDir dir;
    std::string name79(79, 'A');
    std::string name80(80, 'A');
    dir.write(name80, "X100\n");

    BinaryRun refused = run_binary(dir.path, name80 + " 2 T5 0 0 0\n");
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.console, cp866("\nВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:\n Слишком длинное имя входного файла!\n"));
    EXPECT_EQ(dir.names().size(), 1u);

    // 79 characters is a name like any other; this one names no file.
    BinaryRun missing = run_binary(dir.path, name79 + " 2 T5 0 0 0\n");
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_EQ(missing.console, cp866("\nВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:\n Входной файл не найден!\n"));
}

TEST(ConverterRefusals, OutputFileCannotBeCreated)
{
    ScratchDir dir;
    dir.write("PART1.TXT", "X100\n");
    std::filesystem::create_directory(dir.path / "PART1_t.dat");
    BinaryRun run = run_binary(dir.path, replies_h55);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.console, cp866("\nВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:\nНе может записать выходной файл !\n"));
}

TEST(ConverterRefusals, WriteFailureIsNeverReportedAsSuccess)
{
    if (!full_device_available(NC2CL_BINARY))
        GTEST_SKIP() << "no device node of the test's own: no mount namespace for it here, or wine's server outside it";
    ScratchDir dir;
    dir.write("PART1.TXT", "G01 X500 Y300 F250\nX250 Y-100\n");
    std::filesystem::create_symlink(full_device_in(dir), dir.path / "PART1_t.dat");
    const CommandRun run = run_with_full_device(dir, NC2CL_BINARY, {}, replies_h55);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, dialogue_prompts() + cp866("Не может записать выходной файл !\n"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "PART1_t.dat"));
}

struct TextCase {
    const char* name;
    std::string program;
    std::string body; // the statements between FROM and FINI
};

class ProgramText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ProgramText, IsReadAsLinesOfText)
{
    const TextCase& c = GetParam();
    ScratchDir dir;
    dir.write("PART1.TXT", c.program);
    BinaryRun run = run_binary(dir.path, replies_h55);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.console, completed_console("PART1_t.dat"));
    EXPECT_EQ(dir.read("PART1_t.dat"), cl_opening("T5", "0.00,0.00,20.00") + c.body + cl_end);
}

std::string padded(std::string words, std::size_t length)
{
    words.resize(length, ' ');
    return words;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ProgramText,
    ::testing::Values(TextCase{"last_line_without_line_feed", "X100\nY200",
                               "      GOTO/1.00,0.00,20.00\r\n      GOTO/1.00,2.00,20.00\r\n"},
                      TextCase{"crlf_line_ends", "X100\r\nY200\r\n",
                               "      GOTO/1.00,0.00,20.00\r\n      GOTO/1.00,2.00,20.00\r\n"},
                      // 97 characters and the line feed are one block ...
                      TextCase{"line_of_97_characters", padded("X100", 97) + "\nY100\n",
                               "      GOTO/1.00,0.00,20.00\r\n      GOTO/1.00,1.00,20.00\r\n"},
                      TextCase{"line_of_97_characters_with_crlf", padded("X100", 97) + "\r\nY100\r\n",
                               "      GOTO/1.00,0.00,20.00\r\n      GOTO/1.00,1.00,20.00\r\n"},
                      // ... 98 characters leave the line feed as a block of its own, and
                      // what stands after the 98th character is a block too.
                      TextCase{"line_of_98_characters", padded("X100", 98) + "\nY100\n",
                               "      GOTO/1.00,0.00,20.00\r\n      GOTO/1.00,1.00,20.00\r\n"},
                      TextCase{"rest_of_a_long_line_is_a_block", padded("X100", 98) + "Y300 Z-100\n",
                               "      GOTO/1.00,0.00,20.00\r\n      GOTO/1.00,3.00,19.00\r\n"},
                      TextCase{"ctrl_z_ends_the_input", "X100\nY100\x1AY500\nZ500\n",
                               "      GOTO/1.00,0.00,20.00\r\n      GOTO/1.00,1.00,20.00\r\n"},
                      TextCase{"ctrl_z_in_the_first_byte", "\x1AX100\n", ""},
                      TextCase{"nul_ends_the_text_of_its_block", std::string("X100\0Y500\nY100\n", 15),
                               "      GOTO/1.00,0.00,20.00\r\n      GOTO/1.00,1.00,20.00\r\n"},
                      TextCase{"lone_cr_is_an_ordinary_byte", "X100\rY100\rZ100\r", "      GOTO/1.00,1.00,21.00\r\n"}),
    case_name<TextCase>);

TEST(ConverterRun, StartPointIsWrittenUnshifted)
{
    ScratchDir dir;
    dir.write("PART1.TXT", "Y200\n");
    run_binary(dir.path, "PART1.TXT\n2\nT5\n-10\n0\n5\n");
    EXPECT_EQ(dir.read("PART1_t.dat"),
              cl_opening("T5", "-10.00,0.00,5.00") + "      GOTO/-10.00,2.00,5.00\r\n" + cl_end);
}

// At a terminal the operator reads the result first: the run ends with the
// key press, not before.
TEST(ConverterAtATerminal, EndsOnlyAfterAKey)
{
    ScratchDir dir;
    dir.write("P.TXT", "X100\n");
    PtyOptions options;
    options.environment = {"LC_ALL=C"};
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    ASSERT_TRUE(pty_wait_for(run, cp866("ВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:\n")));
    pty_type(run, "P.TXT 2 T 0 0 0\n");
    ASSERT_TRUE(pty_wait_for(run, cp866("нажмите любую клавишу!\n")));
    EXPECT_FALSE(pty_exits_within(run, 300));
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run), 0);
    EXPECT_EQ(run.shown, locale_hint + completed_console("P_t.dat"));
    EXPECT_EQ(dir.read("P_t.dat"), cl_opening("T", "0.00,0.00,0.00") + "      GOTO/1.00,0.00,0.00\r\n" + cl_end);
}

} // namespace
