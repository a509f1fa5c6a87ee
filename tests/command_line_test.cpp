// The converter's command line through the real binary: help, version,
// usage errors, and the batch form, whose files are those the dialogue
// writes for the same answers.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/batch_totals.h"
#include "support/case_name.h"
#include "support/expected_console.h"
#include "support/pty_run.h"
#include "support/run_binary.h"

namespace {

// Both spellings must give the same result: status 0, the text on standard output and nothing on
// standard error. No files are needed in the directory.
TEST(CommandLine, HelpIsAUsageTextOnStandardOutput)
{
    for (const char* option : {"--help", "-h"}) {
        ScratchDir dir;
        CommandRun run = run_command(dir.path, {option});
        EXPECT_EQ(run.exit_status, 0) << option;
        // rfind with position 0 matches at the start alone, so nothing may be printed before the
        // usage line.
        EXPECT_EQ(run.out.rfind("Usage: nc2cl\n", 0), 0u) << option;
        EXPECT_NE(run.out.find("--controller H33|H55 --tool NAME --start X,Y,Z"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
}

// Checks the form of the version and not its value, so a new release does not break the test.
TEST(CommandLine, VersionNamesTheProgram)
{
    ScratchDir dir;
    CommandRun run = run_command(dir.path, {"--version"});
    EXPECT_EQ(run.exit_status, 0);
    // nc2cl MAJOR.MINOR.PATCH
    ASSERT_EQ(run.out.rfind("nc2cl ", 0), 0u) << run.out;
    // Skips the six characters of "nc2cl " that the ASSERT above has found; without that check,
    // substr would throw on a shorter output. For "nc2cl 1.2.3" and a newline, this leaves "1.2.3"
    // and the newline.
    const std::string version = run.out.substr(6);
    std::size_t dots = 0;
    // The last character is left out of the loop, since it is the newline tested further down.
    // Whatever is left must be a digit or a dot.
    for (char c : version.substr(0, version.size() - 1)) {
        if (c == '.')
            ++dots;
        else
            EXPECT_TRUE(c >= '0' && c <= '9') << run.out;
    }
    EXPECT_EQ(dots, 2u) << run.out;
    EXPECT_EQ(version.back(), '\n');
}

// One command line that is refused before any conversion starts.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* error; // the one line on standard error, without "nc2cl: " and "; see nc2cl --help"
};

class UsageErrors : public ::testing::TestWithParam<UsageCase> {};

// P.TXT exists and holds a good block, so the refusal can come from the options alone. Standard
// error is compared whole: one message, and no second one for a later mistake on the same line.
TEST_P(UsageErrors, NameTheOptionAndTouchNoFile)
{
    const UsageCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", "X100\n");
    CommandRun run = run_command(dir.path, c.args);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("nc2cl: ") + c.error + "; see nc2cl --help\n");
    // P.TXT is still the one file there, so no output was created, not even an empty one.
    EXPECT_EQ(dir.names().size(), 1u);
}

// A complete set of answers that needs just a file. The cases below append to it, so an option may
// occur twice; the expected messages quote the later value, as with -c 1 followed by -c 3.
const std::vector<std::string> answers = {"-c", "1", "-t", "T1", "-s", "0,0,0"};

// With all three answers absent the message names the controller; each of the others is named once
// the rest are given. Coordinates must be exactly three and none empty, and a space does not hide
// a fourth: '1, 2 3,4' is refused. Control characters in a tool name are quoted as \x1A, \x1B and
// \x7F, so that the message does not send them to the terminal.
INSTANTIATE_TEST_SUITE_P(
    Options, UsageErrors,
    ::testing::Values(
        UsageCase{"unknown_long_option", {"--bogus", "P.TXT"}, "unknown option '--bogus'"},
        UsageCase{"unknown_short_option", {"-x"}, "unknown option '-x'"},
        UsageCase{"file_without_answers", {"P.TXT"}, "--controller is needed to convert files"},
        UsageCase{"tool_missing", {"-c", "1", "-s", "0,0,0", "P.TXT"}, "--tool is needed to convert files"},
        UsageCase{"start_missing", {"-c", "H33", "-t", "T", "P.TXT"}, "--start is needed to convert files"},
        UsageCase{"no_file", answers, "no part program to convert"},
        UsageCase{"value_missing", {"-t", "T", "--controller"}, "--controller needs a value"},
        UsageCase{"controller_not_on_the_menu", with(answers, {"-c", "3", "P.TXT"}),
                  "--controller takes H33, H55, 1 or 2, not '3'"},
        UsageCase{"coordinate_with_letters", with(answers, {"--start=10a,0,0", "P.TXT"}),
                  "--start takes X,Y,Z, three numbers, not '10a,0,0'"},
        UsageCase{"two_coordinates", with(answers, {"-s", "1,5", "P.TXT"}),
                  "--start takes X,Y,Z, three numbers, not '1,5'"},
        UsageCase{"four_coordinates", with(answers, {"-s", "1,2,3,4", "P.TXT"}),
                  "--start takes X,Y,Z, three numbers, not '1,2,3,4'"},
        UsageCase{"four_coordinates_with_spaces", with(answers, {"-s", "1, 2 3,4", "P.TXT"}),
                  "--start takes X,Y,Z, three numbers, not '1, 2 3,4'"},
        UsageCase{"empty_coordinate", with(answers, {"-s", "1,,3", "P.TXT"}),
                  "--start takes X,Y,Z, three numbers, not '1,,3'"},
        UsageCase{"tool_of_two_words", with(answers, {"-t", "T 5", "P.TXT"}), "--tool takes one word, not 'T 5'"},
        UsageCase{"tool_with_a_ctrl_z", with(answers, {"-t", "T\x1AX", "P.TXT"}),
                  "--tool takes a name without control characters, not 'T\\x1AX'"},
        UsageCase{"tool_with_an_escape", with(answers, {"--tool=\x1B[2J", "P.TXT"}),
                  "--tool takes a name without control characters, not '\\x1B[2J'"},
        UsageCase{"tool_with_a_delete", with(answers, {"-t", "T5\x7F", "P.TXT"}),
                  "--tool takes a name without control characters, not 'T5\\x7F'"},
        UsageCase{"no_jobs", with(answers, {"-j", "0", "P.TXT"}),
                  "--jobs takes a number of jobs from 1 to 9999, not '0'"},
        UsageCase{"help_with_a_value", {"--help=yes"}, "--help takes no value"}),
    case_name<UsageCase>);

// Block messages of every kind, one on a line of its own, one in the rest of
// a line longer than 98 bytes.
const std::string messages_program =
    "G01 X500 Y300 F250\n" + std::string(98, ' ') + "G18 G02 X100 Z100 I50\nG17 G02 X0 Y0 I500\nG01 X-100 F512\n";

// One set of answers in the two forms it can be given: the options of a batch run and the replies
// to the dialogue.
struct SameFileCase {
    const char* name;
    const char* controller; // as the option gives it
    // The menu takes a number, whereas the option also takes the name, in either case of letters:
    // H33 is the reply 1, H55 or h55 the reply 2.
    const char* menu_reply; // as the dialogue's menu takes it
    std::string tool;
    const char* start; // X,Y,Z
};

class BatchFiles : public ::testing::TestWithParam<SameFileCase> {};

// The same answers give the same file, typed or given as options.
TEST_P(BatchFiles, EqualTheDialoguesFiles)
{
    // Each way runs in a directory of its own. Both write P_t.dat, and in a shared directory the
    // second run would replace the file that the first is compared by.
    const SameFileCase& c = GetParam();
    ScratchDir typed;
    typed.write("P.TXT", messages_program);
    std::string start_typed = c.start;
    // The dialogue reads the coordinates as separate words, so "0,0,10" is typed as "0 0 10".
    for (char& ch : start_typed) ch = ch == ',' ? ' ' : ch;
    // The replies go in the order the dialogue asks for them: file, controller, tool, start point.
    // For the first case the whole line is "P.TXT 1 T12 0 0 10".
    BinaryRun dialogue =
        run_binary(typed.path, "P.TXT " + std::string(c.menu_reply) + " " + c.tool + " " + start_typed);
    // Status 3 is the expected success here, since the program contains blocks that are reported.
    // ASSERT stops the test before it compares a file that may not have been written.
    ASSERT_EQ(dialogue.exit_status, 3);

    ScratchDir given;
    given.write("P.TXT", messages_program);
    CommandRun batch = run_command(given.path, {"-c", c.controller, "--tool", c.tool, "--start", c.start, "P.TXT"});
    EXPECT_EQ(batch.exit_status, 3);
    EXPECT_EQ(given.read("P_t.dat"), typed.read("P_t.dat"));
    // The block messages do not appear on standard output in a batch run; the line for the written
    // file stands there alone.
    EXPECT_EQ(batch.out, cp866("Файл P_t.dat записан на диск!\n"));
}

// The 45 letters are more than the converter keeps of a tool name, so both ways must cut it alike.
// The last two cases use long decimals, exponents, a leading plus and a minus zero, where reading
// the numbers by different rules would show up in the FROM statement.
INSTANTIATE_TEST_SUITE_P(Answers, BatchFiles,
                         ::testing::Values(SameFileCase{"h33_by_name", "H33", "1", "T12", "0,0,10"},
                                           SameFileCase{"h55_by_number", "2", "2", "T5", "-10,0,5"},
                                           SameFileCase{"tool_of_45_characters", "h55", "2", std::string(45, 'K'),
                                                        "1,2,3"},
                                           SameFileCase{"many_decimals", "1", "1", "T",
                                                        "0.1249999963,16777217.000000000000000000000000000001,-0"},
                                           SameFileCase{"exponents_and_signs", "H55", "2", "T", "1e2,+.5,-2.5E-1"}),
                         case_name<SameFileCase>);

TEST(BatchConsole, BlockMessagesAreDiagnosticsWithTheirLines)
{
    ScratchDir dir;
    dir.write("P.TXT", messages_program);
    CommandRun run = run_command(dir.path, {"-c", "1", "-t", "T", "-s", "0,0,0", "P.TXT"});
    EXPECT_EQ(run.exit_status, 3);
    // F250 falls in the gap between 0 and 300 of the ranges named in the message. The F512 of the
    // last block lies within them and is not reported. X0 Y0 in the third line ends the arc where
    // it began, which makes it a full circle.
    EXPECT_EQ(run.err, cp866("P.TXT:1: Неверно задана подача! F250 не в диапазонах H33: 0, 300 < F <= 4000, F > 4300\n"
                             "P.TXT:2:99: WARNING!: в UP есть G18(XZ)-файл P_t.dat использовать нельзя!) "
                             "Кадр: G18 G02 X100 Z100 I50\n"
                             "P.TXT:3: Ошибка!!! Полная окружность: G17 G02 X0 Y0 I500 "
                             "Удалите данный кадр из UP-программы!!!\n"));
    EXPECT_EQ(run.out, cp866("Файл P_t.dat записан на диск!\n"));
}

// The missing file stands between two good ones, which shows that the run goes on after a failure
// and that its line keeps its place in the order given. The name with a space must arrive as one
// argument.
TEST(BatchConsole, AMissingFileAmongGoodOnesIsNamed)
{
    ScratchDir dir;
    dir.write("A.TXT", "X100\n");
    dir.write("B C.TXT", "Y100\n");
    CommandRun run = run_command(dir.path, {"-c", "2", "-t", "T", "-s", "0,0,0", "A.TXT", "NOPE.TXT", "B C.TXT"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, cp866("Файл A_t.dat записан на диск!\nNOPE.TXT: Входной файл не найден!\n"
                             "Файл B C_t.dat записан на диск!\n"));
    // The three numbers are files written, files with block messages, and files that failed.
    EXPECT_EQ(run.err, cp866(batch_totals_line(2, 0, 1)));
    EXPECT_EQ(dir.read("A_t.dat"), cl_opening("T", "0.00,0.00,0.00") + "      GOTO/1.00,0.00,0.00\r\n" + cl_end);
    // Y100 gives 0.00,1.00 and not 1.00,1.00: every file begins at the start point from the
    // options, not where the file before it ended.
    EXPECT_EQ(dir.read("B C_t.dat"), cl_opening("T", "0.00,0.00,0.00") + "      GOTO/0.00,1.00,0.00\r\n" + cl_end);
}

// The file is really there under its 80-letter name, so the refusal is for the length and not for
// a missing file. No output may be left beside it.
TEST(BatchConsole, ANameTooLongIsRefusedAsInTheDialogue)
{
    ScratchDir dir;
    const std::string long_name(80, 'A');
    dir.write(long_name, "X100\n");
    CommandRun run = run_command(dir.path, {"-c", "2", "-t", "T", "-s", "0,0,0", long_name});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, long_name + cp866(": Слишком длинное имя входного файла!\n"));
    EXPECT_EQ(dir.names().size(), 1u);
}

// The status and the lines of a batch run, file by file.
struct OutcomeCase {
    // A case is a directory's contents, the files named on the command line, and all that the run
    // must print and write. Console texts are kept in UTF-8 here and turned into code page 866 for
    // the comparison.
    const char* name;
    std::vector<std::pair<std::string, std::string>> programs; // name, bytes
    std::vector<std::pair<std::string, std::string>> links;    // name, target
    std::vector<std::string> given;                            // the files on the command line
    int exit_status;
    std::string out;                                          // UTF-8
    std::string err;                                          // UTF-8
    // Outputs of the files that did convert. It shows that a failure elsewhere in the run leaves
    // them complete.
    std::vector<std::pair<std::string, std::string>> written; // output files that must hold these bytes
};

class BatchOutcomes : public ::testing::TestWithParam<OutcomeCase> {};

// Runs with two jobs, so the expected order of lines also holds when files are converted at the
// same time.
TEST_P(BatchOutcomes, GiveTheStatusAndALineForEachFile)
{
    const OutcomeCase& c = GetParam();
    ScratchDir dir;
    for (const auto& [name, bytes] : c.programs) dir.write(name, bytes);
    // create_symlink takes the target first and the link second, the reverse of the order in the
    // pair.
    for (const auto& [name, target] : c.links) std::filesystem::create_symlink(target, dir.path / name);
    CommandRun run = run_command(dir.path, with({"-c", "2", "-t", "T", "-s", "0,0,0", "-j", "2"}, c.given));
    EXPECT_EQ(run.exit_status, c.exit_status);
    EXPECT_EQ(run.out, cp866(c.out));
    EXPECT_EQ(run.err, cp866(c.err));
    for (const auto& [name, bytes] : c.written) EXPECT_EQ(dir.read(name), bytes) << name;
}

// The message without its place, since the file and line differ from case to case and are put in
// front there.
const std::string full_circle_line =
    "Ошибка!!! Полная окружность: G02 X0 Y0 I500 Удалите данный кадр из UP-программы!!!\n";
// What X100 gives from the origin. The cases with a full circle expect the same bytes, because the
// reported block adds no statement to the file and does not move the position.
const std::string one_point_file = cl_opening("T", "0.00,0.00,0.00") + "      GOTO/1.00,0.00,0.00\r\n" + cl_end;

INSTANTIATE_TEST_SUITE_P(
    Files, BatchOutcomes,
    ::testing::Values(
        OutcomeCase{"one_block_message_is_status_3",
                    {{"P.TXT", "G02 X0 Y0 I500\nG01 X100\n"}},
                    {},
                    {"P.TXT"},
                    3,
                    "Файл P_t.dat записан на диск!\n",
                    "P.TXT:1: " + full_circle_line,
                    {{"P_t.dat", one_point_file}}},
        // The empty second line is a line of the program like any other.
        OutcomeCase{"empty_line_counts_as_a_line",
                    {{"P.TXT", "X100\n\nG02 X0 I100\n"}},
                    {},
                    {"P.TXT"},
                    3,
                    "Файл P_t.dat записан на диск!\n",
                    "P.TXT:3: Ошибка!!! Полная окружность: G02 X0 I100 Удалите данный кадр из UP-программы!!!\n",
                    {{"P_t.dat", one_point_file}}},
        // Reading the memory of the process at address 0 fails.
        OutcomeCase{"read_failure_is_no_written_file",
                    {{"A.TXT", "X100\n"}},
                    {{"BAD.TXT", "/proc/self/mem"}},
                    {"A.TXT", "BAD.TXT"},
                    1,
                    "Файл A_t.dat записан на диск!\nBAD.TXT: Ошибка чтения входного файла!\n",
                    batch_totals_line(1, 0, 1),
                    {{"A_t.dat", one_point_file}}},
        OutcomeCase{"failed_file_outranks_a_block_message",
                    {{"M.TXT", "G02 X0 Y0 I500\nG01 X100\n"}},
                    {},
                    {"NOPE.TXT", "M.TXT"},
                    1,
                    "NOPE.TXT: Входной файл не найден!\nФайл M_t.dat записан на диск!\n",
                    "M.TXT:1: " + full_circle_line + batch_totals_line(1, 1, 1),
                    {{"M_t.dat", one_point_file}}},
        OutcomeCase{"block_message_before_a_failed_file",
                    {{"M.TXT", "G02 X0 Y0 I500\nG01 X100\n"}},
                    {},
                    {"M.TXT", "NOPE.TXT"},
                    1,
                    "Файл M_t.dat записан на диск!\nNOPE.TXT: Входной файл не найден!\n",
                    "M.TXT:1: " + full_circle_line + batch_totals_line(1, 1, 1),
                    {{"M_t.dat", one_point_file}}},
        // Refused for their length, the two long names name no output that
        // could clash: each is refused on its own, and the other file converts.
        OutcomeCase{"names_too_long_are_each_refused",
                    {{"P.TXT", "X100\n"}},
                    {},
                    {std::string(80, 'A'), std::string(81, 'B'), "P.TXT"},
                    1,
                    std::string(80, 'A') + ": Слишком длинное имя входного файла!\n" + std::string(81, 'B') +
                        ": Слишком длинное имя входного файла!\nФайл P_t.dat записан на диск!\n",
                    batch_totals_line(1, 0, 2),
                    {{"P_t.dat", one_point_file}}}),
    case_name<OutcomeCase>);

// Asked for both, the converter gives the help, whichever comes first.
TEST(CommandLine, HelpWinsOverVersion)
{
    ScratchDir dir;
    const CommandRun help = run_command(dir.path, {"--help"});
    // Makes sure the text used for comparison is the help; two equal but wrong outputs would
    // otherwise pass.
    ASSERT_EQ(help.out.rfind("Usage: nc2cl\n", 0), 0u);
    // Covers both orders, with the long and the short spelling of help.
    const std::vector<std::vector<std::string>> both = {
        {"--help", "--version"}, {"--version", "--help"}, {"--version", "-h"}, {"-h", "--version"}};
    for (const std::vector<std::string>& args : both) {
        CommandRun run = run_command(dir.path, args);
        EXPECT_EQ(run.exit_status, 0) << args[0] << " " << args[1];
        EXPECT_EQ(run.out, help.out) << args[0] << " " << args[1];
        EXPECT_EQ(run.err, "");
    }
}

// A set of input files whose outputs would overwrite one another or an input, and the part of the
// message that names them.
struct ClashCase {
    const char* name;
    std::vector<std::string> files;
    const char* names_in_message;
};

class BatchClashes : public ::testing::TestWithParam<ClashCase> {};

// The clash is found before any file is converted, so the run stops with status 1 and an empty
// standard output. Every case gets the same directory, with an output file already in it.
TEST_P(BatchClashes, RefuseTheWholeRun)
{
    const ClashCase& c = GetParam();
    ScratchDir dir;
    dir.write("A.1.TXT", "X100\n");
    dir.write("A.2.TXT", "X200\n");
    dir.write("P.TXT", "X100\n");
    dir.write("P_t.dat", "kept\n");
    // A second name for P_t.dat. When P.TXT and LINK.TXT are both given, P.TXT would overwrite
    // what LINK.TXT reads, though no two names on the command line are alike.
    std::filesystem::create_symlink("P_t.dat", dir.path / "LINK.TXT");
    CommandRun run = run_command(dir.path, with(answers, c.files));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.names_in_message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was converted"), std::string::npos) << run.err;
    EXPECT_FALSE(dir.exists("A_t.dat"));
    // The old contents show that the output was not even opened for writing, which would have
    // emptied it.
    EXPECT_EQ(dir.read("P_t.dat"), "kept\n");
}

// An output's name is the input's up to its first dot, so A.1.TXT and A.2.TXT both lead to
// A_t.dat. The case with ./ in front shows that paths are compared by the file they mean and not
// by their spelling.
INSTANTIATE_TEST_SUITE_P(
    Outputs, BatchClashes,
    ::testing::Values(
        ClashCase{"two_inputs_one_output", {"A.1.TXT", "A.2.TXT"}, "A.1.TXT and A.2.TXT would both write A_t.dat"},
        ClashCase{"one_output_by_two_names", {"A.1.TXT", "./A.2.TXT"}, "A.1.TXT and ./A.2.TXT"},
        ClashCase{"output_is_an_input", {"P.TXT", "P_t.dat"}, "P.TXT would write P_t.dat"},
        ClashCase{"output_is_an_input_by_a_link", {"LINK.TXT", "P.TXT"}, "which is LINK.TXT"}),
    case_name<ClashCase>);

// Conversions at once give what conversions one by one give, reported in
// the order given.
TEST(BatchJobs, OneJobAndEightGiveTheSameFilesAndConsole)
{
    std::vector<std::string> files;
    ScratchDir one;
    ScratchDir eight;
    // The programs grow from 1 block for P0 to 921 for P23, before the extra one. With files of
    // such different lengths, jobs can finish in another order than they were started, which the
    // order of the report must not show.
    for (int i = 0; i < 24; ++i) {
        const std::string name = "P" + std::to_string(i) + ".TXT";
        std::string program;
        for (int k = 0; k <= i * 40; ++k) program += k % 7 == 0 ? "G03 X-500 Y500 I500 F300\n" : "G01 X100 Y-100\n";
        // Adds a full circle to P0, P5, P10, P15 and P20, so that block messages from several
        // files have to be kept apart and in order.
        if (i % 5 == 0) program += "G02 X0 Y0 I100\n";
        one.write(name, program);
        eight.write(name, program);
        files.push_back(name);
    }
    // The long option with a separate value here and -j8 in one word below: both forms are
    // accepted.
    CommandRun serial = run_command(one.path, with({"-c", "1", "-t", "T", "-s", "0,0,0", "--jobs", "1"}, files));
    CommandRun parallel = run_command(eight.path, with({"-c", "1", "-t", "T", "-s", "0,0,0", "-j8"}, files));
    EXPECT_EQ(serial.exit_status, 3);
    EXPECT_EQ(parallel.exit_status, 3);
    // Standard output and standard error are each compared whole, so lines mixed between files or
    // in another order fail here even when the files agree.
    EXPECT_EQ(parallel.out, serial.out);
    EXPECT_EQ(parallel.err, serial.err);
    for (const std::string& name : files) {
        const std::string output = name.substr(0, name.find('.')) + "_t.dat";
        EXPECT_EQ(eight.read(output), one.read(output)) << output;
    }
    // The equality above says nothing about which order it is. This ties it to the command line,
    // where P0 comes first.
    EXPECT_EQ(serial.out.find(cp866("Файл P0_t.dat")), 0u);
}

// A part program that arrives slowly, through a named pipe: one block at
// once and the other after `delay`, so that its conversion outlasts the
// progress line's first second on any machine.
class SlowProgram {
public:
    // The pipe is made before the constructor returns, so the converter finds a file under this
    // name even if the thread has not run yet. The object must outlive the run that reads the
    // pipe.
    SlowProgram(const std::filesystem::path& path, std::chrono::milliseconds delay)
    {
        if (::mkfifo(path.c_str(), 0600) != 0) {
            // A constructor returns no value, which rules out ASSERT. The failure is recorded and
            // the thread is not started, a state the destructor allows for.
            ADD_FAILURE() << "no named pipe " << path;
            return;
        }
        // Path and delay are copied into the thread, since it goes on running after the
        // constructor's parameters are gone.
        writer_ = std::thread([path, delay] {
            // Opened without blocking, once the converter reads it; a run that
            // never opens it leaves the writer after ten seconds.
            int fd = -1;
            for (int tries = 0; fd < 0 && tries < 1000; ++tries) {
                // With O_NONBLOCK, opening a pipe for writing fails at once while nobody reads it,
                // instead of waiting without end. O_CLOEXEC keeps the descriptor out of programs
                // started later: a copy held there would keep the reader from seeing the end of
                // the file.
                fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (fd < 0) return;
            write_all(fd, "X100\n");
            // The pipe stays open during the pause, so the converter waits for more input and does
            // not take the first block for the whole program.
            std::this_thread::sleep_for(delay);
            write_all(fd, "Y100\n");
            ::close(fd);
        });
    }
    // Waits for the writer, because destroying a thread that is still joinable ends the process.
    // If the pipe could not be made there is no thread to join.
    ~SlowProgram()
    {
        if (writer_.joinable()) writer_.join();
    }

private:
    // Writes all the bytes, however many calls it takes. The descriptor does not block, so a full
    // pipe answers EAGAIN; the call is then repeated after a millisecond. Any other failure ends
    // the writing without a word, and the missing block shows up in the converted file.
    static void write_all(int fd, std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EAGAIN) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            if (n <= 0) return;
            // A write may take just part of the bytes. The count is known to be positive here, so
            // the cast to an unsigned type keeps its value.
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    std::thread writer_;
};

// The two blocks the pipe delivers: X100 leads to 1,0 and Y100 from there to 1,1. The second point
// is present only if the converter read on after the pause.
const std::string slow_file =
    cl_opening("T", "0.00,0.00,0.00") + "      GOTO/1.00,0.00,0.00\r\n      GOTO/1.00,1.00,0.00\r\n" + cl_end;

// The run lasts past the first second, when a progress line would be due, but its standard error
// is captured and is no terminal. The exact comparison with the totals line leaves no room for
// progress text.
TEST(BatchProgress, NeverWrittenWhereNoTerminalReadsIt)
{
    ScratchDir dir;
    dir.write("B.TXT", "X100\nY100\n");
    CommandRun run;
    {
        // The inner block ends the writer before the results are checked. One job makes the second
        // file wait for the slow one, and 1500 ms takes the run past that second.
        SlowProgram slow(dir.path / "A.TXT", std::chrono::milliseconds(1500));
        run = run_command(dir.path, {"-c", "2", "-t", "T", "-s", "0,0,0", "-j", "1", "A.TXT", "B.TXT"});
    }
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, cp866(batch_totals_line(2, 0, 0)));
    EXPECT_EQ(dir.read("A_t.dat"), slow_file);
}

// The same slow run on a pseudo-terminal, where the progress line must appear and be gone again
// before other text is written. Everything sent to the terminal is collected in order, erasing
// sequences included.
TEST(BatchProgress, ShownAndErasedOnATerminal)
{
    ScratchDir dir;
    dir.write("B.TXT", "X100\nY100\n");
    PtyOptions options;
    options.args = {"-c", "2", "-t", "T", "-s", "0,0,0", "-j", "1", "A.TXT", "B.TXT"};
    options.environment = {"LC_ALL=C"};
    PtyRun run;
    {
        SlowProgram slow(dir.path / "A.TXT", std::chrono::milliseconds(1500));
        run = pty_start(dir.path, NC2CL_BINARY, options);
        // Finishes the run while the writer still exists. Waiting after the block would be too
        // late to keep the pipe's object alive for the whole run.
        EXPECT_EQ(pty_finish(run, 120000), 0);
    }
    // The count is 0 because the slow file is still being read and the single job has not come to
    // the other one. The carriage return puts the line over whatever stood there.
    EXPECT_NE(run.shown.find("\r0 of 2 files, "), std::string::npos) << run.shown;
    // ESC [ K clears from the cursor to the end of the line, so a shorter progress line leaves no
    // remains of a longer one.
    EXPECT_NE(run.shown.find(" blocks/s\x1b[K"), std::string::npos);
    // Each file's line stands on a clean line, and nothing but the totals after the last.
    const std::string last = cp866("Файл B_t.dat записан на диск!\n" + batch_totals_line(2, 0, 0));
    // Return and clear come directly before the file's own line; otherwise it would be written
    // over the progress text and leave its end visible.
    EXPECT_NE(run.shown.find("\r\x1b[K" + cp866("Файл A_t.dat")), std::string::npos);
    // Guards the subtraction below: with less output than expected it would wrap round to a huge
    // position, and substr would throw instead of reporting a plain failure.
    ASSERT_GE(run.shown.size(), last.size());
    // The output must end with exactly these two lines, so no progress text may follow the last
    // file or the totals.
    EXPECT_EQ(run.shown.substr(run.shown.size() - last.size()), last);
    EXPECT_EQ(dir.read("A_t.dat"), slow_file);
}

} // namespace
