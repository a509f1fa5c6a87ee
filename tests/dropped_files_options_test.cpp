// Files with --output-dir or --jobs but none of the answers: at a terminal
// the answers are asked once, as for files dropped on the program alone;
// without a terminal it stays a usage error, and an answer given in part
// is never completed by asking.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/batch_totals.h"
#include "support/case_name.h"
#include "support/expected_console.h"
#include "support/pty_run.h"
#include "support/run_binary.h"

namespace {

const std::string press_a_key = "Для продолжения нажмите любую клавишу!\n";

struct AskedCase {
    const char* name;
    std::vector<std::string> args;
    std::string reports; // what the run shows for the files, UTF-8
    std::vector<std::string> outputs;
};

class DroppedFilesWithOptions : public ::testing::TestWithParam<AskedCase> {};

TEST_P(DroppedFilesWithOptions, AskTheAnswersOnceAtATerminal)
{
    const AskedCase& c = GetParam();
    ScratchDir dir;
    std::filesystem::create_directory(dir.path / "out.d");
    dir.write("A.TXT", "X100\n");
    dir.write("B.TXT", "Y100\n");
    PtyOptions options;
    options.args = c.args;
    options.environment = {"LANG=C.UTF-8"};
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    ASSERT_TRUE(pty_wait_for(run, asks_controller)) << run.shown;
    pty_type(run, "2\n");
    ASSERT_TRUE(pty_wait_for(run, asks_tool)) << run.shown;
    pty_type(run, "T5\n");
    ASSERT_TRUE(pty_wait_for(run, "x=")) << run.shown;
    pty_type(run, "10 0 20\n");
    ASSERT_TRUE(pty_wait_for(run, press_a_key)) << run.shown;
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run), 0);
    EXPECT_EQ(run.shown, asks_controller + asks_tool + asks_start_point + "x=y=z=" + c.reports + press_a_key);

    // The files are the batch form's for the same answers.
    ScratchDir batch;
    std::filesystem::create_directory(batch.path / "out.d");
    batch.write("A.TXT", "X100\n");
    batch.write("B.TXT", "Y100\n");
    std::vector<std::string> args = {"-c", "2", "-t", "T5", "-s", "10,0,20"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ASSERT_EQ(run_command(batch.path, args).exit_status, 0);
    for (const std::string& output : c.outputs) EXPECT_EQ(dir.read(output), batch.read(output)) << output;
    EXPECT_EQ(dir.names(), batch.names());
}

INSTANTIATE_TEST_SUITE_P(
    Options, DroppedFilesWithOptions,
    ::testing::Values(AskedCase{"output_dir",
                                {"-o", "out.d", "A.TXT", "B.TXT"},
                                "Файл out.d/A_t.dat записан на диск!\nФайл out.d/B_t.dat записан на диск!\n" +
                                    batch_totals_line(2, 0, 0),
                                {"out.d/A_t.dat", "out.d/B_t.dat"}},
                      AskedCase{"jobs_after_the_files",
                                {"A.TXT", "B.TXT", "--jobs", "1"},
                                "Файл A_t.dat записан на диск!\nФайл B_t.dat записан на диск!\n" +
                                    batch_totals_line(2, 0, 0),
                                {"A_t.dat", "B_t.dat"}},
                      AskedCase{"output_dir_one_file",
                                {"--output-dir=out.d", "A.TXT"},
                                "Файл out.d/A_t.dat записан на диск!\n",
                                {"out.d/A_t.dat"}}),
    case_name<AskedCase>);

struct UnaskedCase {
    const char* name;
    std::vector<std::string> args;
    const char* error; // the usage error's line
};

class DroppedFilesWithOptionsUnasked : public ::testing::TestWithParam<UnaskedCase> {};

// Without a terminal, and with some of the answers given, nothing is asked.
TEST_P(DroppedFilesWithOptionsUnasked, AreUsageErrors)
{
    const UnaskedCase& c = GetParam();
    ScratchDir dir;
    std::filesystem::create_directory(dir.path / "out.d");
    dir.write("A.TXT", "X100\n");
    const CommandRun run = run_command(dir.path, c.args, "2 T5 0 0 0\n");
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.TXT", "out.d"}));
}

INSTANTIATE_TEST_SUITE_P(
    Options, DroppedFilesWithOptionsUnasked,
    ::testing::Values(
        UnaskedCase{"no_terminal", {"-o", "out.d", "A.TXT"}, "--controller is needed to convert files"},
        UnaskedCase{"a_controller_alone", {"-c", "2", "-o", "out.d", "A.TXT"}, "--tool is needed to convert files"},
        UnaskedCase{"a_tool_alone", {"-t", "T5", "A.TXT"}, "--controller is needed to convert files"}),
    case_name<UnaskedCase>);

// Some answers given at a terminal: still the usage error, nothing asked.
TEST(DroppedFilesWithOptionsUnasked, PartOfTheAnswersIsNotCompletedAtATerminal)
{
    ScratchDir dir;
    dir.write("A.TXT", "X100\n");
    PtyOptions options;
    options.args = {"-t", "T5", "A.TXT"};
    options.environment = {"LC_ALL=C"};
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    EXPECT_EQ(pty_finish(run), 2);
    EXPECT_NE(run.shown.find("--controller is needed to convert files"), std::string::npos) << run.shown;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.TXT"}));
}

} // namespace
