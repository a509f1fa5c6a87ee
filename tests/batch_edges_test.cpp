// The batch form at the edges of its names and options: the backslash is a
// directory separator on every system, the output name's length limit is
// exact, and the options' ranges end where --help says.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/expected_console.h"
#include "support/run_binary.h"

namespace {

const std::vector<std::string> answers = {"-c", "2", "-t", "T", "-s", "0,0,0"};

const std::string program = "X100\n";
const std::string program_file = cl_opening("T", "0.00,0.00,0.00") + "      GOTO/1.00,0.00,0.00\r\n" + cl_end;

struct SeparatorCase {
    const char* name;
    std::vector<std::string> options; // before the file
    const char* input;                // one file of the scratch directory, a backslash in its name
    const char* output;               // the one file written
};

class BatchBackslashNames : public ::testing::TestWithParam<SeparatorCase> {};

// On Linux the backslash is a byte of the file's name; the output is named
// as on Windows all the same: after what follows the last backslash, cut at
// that part's first dot.
TEST_P(BatchBackslashNames, EndTheDirectoryPart)
{
    const SeparatorCase& c = GetParam();
    if (testing_windows_build()) GTEST_SKIP() << "a backslash in a Linux file's name";
    ScratchDir dir;
    std::filesystem::create_directory(dir.path / "o");
    dir.write(c.input, program);
    const CommandRun run = run_command(dir.path, with(with(answers, c.options), {c.input}));
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, cp866(std::string("Файл ") + c.output + " записан на диск!\n"));
    EXPECT_EQ(read_file(dir.path / c.output), program_file);
}

INSTANTIATE_TEST_SUITE_P(Names, BatchBackslashNames,
                         ::testing::Values(SeparatorCase{"beside_the_input", {}, "x.y\\P.TXT", "x.y\\P_t.dat"},
                                           SeparatorCase{
                                               "in_the_output_directory", {"-o", "o"}, "a\\P.TXT", "o/P_t.dat"}),
                         case_name<SeparatorCase>);

// The output name's room holds 159 bytes and its end: a name of 159 is
// written, one of 160 refused before anything is opened.
TEST(BatchOutputNameLength, TheLongestNameFitsAndOneByteMoreIsRefused)
{
    ScratchDir dir;
    dir.write("P.TXT", program);
    const std::string suffix = "/P_t.dat";
    const std::string fits(159 - suffix.size(), 'd');
    const std::string too_long(160 - suffix.size(), 'e');
    std::filesystem::create_directory(dir.path / fits);
    std::filesystem::create_directory(dir.path / too_long);

    const CommandRun written = run_command(dir.path, with(answers, {"-o", fits, "P.TXT"}));
    EXPECT_EQ(written.exit_status, 0) << written.err;
    EXPECT_EQ(written.out, cp866("Файл " + fits + suffix + " записан на диск!\n"));
    EXPECT_EQ(read_file(dir.path / fits / "P_t.dat"), program_file);

    const CommandRun refused = run_command(dir.path, with(answers, {"-o", too_long, "P.TXT"}));
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.out, cp866("P.TXT: Слишком длинное имя выходного файла!\n"));
    EXPECT_EQ(refused.err, "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path / too_long));
}

struct EdgeCase {
    const char* name;
    std::vector<std::string> args;
    const char* error; // the one line on standard error, without "nc2cl: " and "; see nc2cl --help"
};

class BatchOptionEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(BatchOptionEdges, AreUsageErrors)
{
    const EdgeCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", program);
    const CommandRun run = run_command(dir.path, c.args);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("nc2cl: ") + c.error + "; see nc2cl --help\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"P.TXT"});
}

INSTANTIATE_TEST_SUITE_P(
    Options, BatchOptionEdges,
    ::testing::Values(EdgeCase{"jobs_one_above_the_most", with(answers, {"--jobs", "10000", "P.TXT"}),
                               "--jobs takes a number of jobs from 1 to 9999, not '10000'"},
                      // The last control byte below the blank.
                      EdgeCase{"tool_with_a_unit_separator", with(answers, {"-t", "T\x1FX", "P.TXT"}),
                               "--tool takes a name without control characters, not 'T\\x1FX'"}),
    case_name<EdgeCase>);

// The most jobs there may be are taken.
TEST(BatchMostJobs, AreTaken)
{
    ScratchDir dir;
    dir.write("P.TXT", program);
    const CommandRun run = run_command(dir.path, with(answers, {"--jobs", "9999", "P.TXT"}));
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, cp866("Файл P_t.dat записан на диск!\n"));
    EXPECT_EQ(dir.read("P_t.dat"), program_file);
}

} // namespace
