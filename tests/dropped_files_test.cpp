// Part programs handed to the converter with no option, as when files are
// dropped on nc2cl.exe: at a terminal it asks the controller, the tool and
// the start point once, converts every file with them exactly as the batch
// form does, and waits for a key; without a terminal to ask at, it is the
// usage error it always was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/batch_totals.h"
#include "support/case_name.h"
#include "support/expected_console.h"
#include "support/pty_run.h"
#include "support/run_binary.h"

namespace {

const std::string press_a_key = "Для продолжения нажмите любую клавишу!\n";
const std::string asks_answers = asks_controller + asks_tool + asks_start_point + "x=y=z=";

std::string written(const std::string& output_name) { return "Файл " + output_name + " записан на диск!\n"; }

PtyRun start_with_files(const ScratchDir& dir, const std::vector<std::string>& files)
{
    PtyOptions options;
    options.args = files;
    options.environment = {"LANG=C.UTF-8"};
    return pty_start(dir.path, NC2CL_BINARY, options);
}

struct DroppedCase {
    const char* name;
    std::vector<std::string> files;
    int exit_status;
    std::string reports; // what the batch form shows for the files, UTF-8
};

class DroppedFiles : public ::testing::TestWithParam<DroppedCase> {};

// The files and the console between the answers and the key are the batch
// form's for the same answers, and the status is its status.
TEST_P(DroppedFiles, AreConvertedWithTheAnswersAskedOnce)
{
    const DroppedCase& c = GetParam();
    ScratchDir dir;
    dir.write("A.TXT", "X100\n");
    dir.write("B.TXT", "G01 Y-250 F300\nG03 X-500 Y500 I500\n");
    dir.write("BAD.TXT", "G02 X0 Y0 I500\n");
    PtyRun run = start_with_files(dir, c.files);
    ASSERT_TRUE(pty_wait_for(run, asks_controller)) << run.shown;
    pty_type(run, "2\n");
    ASSERT_TRUE(pty_wait_for(run, asks_tool)) << run.shown;
    pty_type(run, "T5\n");
    ASSERT_TRUE(pty_wait_for(run, "x=")) << run.shown;
    pty_type(run, "10 0 20\n");
    ASSERT_TRUE(pty_wait_for(run, press_a_key)) << run.shown;
    EXPECT_FALSE(pty_exits_within(run, 300)) << "the window would close before the result is read";
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run), c.exit_status);
    EXPECT_EQ(run.shown, asks_answers + c.reports + press_a_key);

    ScratchDir batch;
    for (const char* name : {"A.TXT", "B.TXT", "BAD.TXT"}) batch.write(name, dir.read(name));
    std::vector<std::string> args = {"-c", "2", "-t", "T5", "-s", "10,0,20"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    EXPECT_EQ(run_command(batch.path, args).exit_status, c.exit_status);
    EXPECT_EQ(dir.names(), batch.names());
    for (const std::string& name : batch.names()) EXPECT_EQ(dir.read(name), batch.read(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DroppedFiles,
    ::testing::Values(DroppedCase{"one_file", {"A.TXT"}, 0, written("A_t.dat")},
                      DroppedCase{"two_files_in_their_order",
                                  {"B.TXT", "A.TXT"},
                                  0,
                                  written("B_t.dat") + written("A_t.dat") + batch_totals_line(2, 0, 0)},
                      DroppedCase{"a_block_message",
                                  {"A.TXT", "BAD.TXT"},
                                  3,
                                  written("A_t.dat") +
                                      "BAD.TXT:1: Ошибка!!! Полная окружность: G02 X0 Y0 I500 Удалите данный кадр из "
                                      "UP-программы!!!\n" +
                                      written("BAD_t.dat") + batch_totals_line(2, 1, 0)},
                      DroppedCase{"a_file_not_found",
                                  {"NONE.TXT", "A.TXT"},
                                  1,
                                  "NONE.TXT: Входной файл не найден!\n" + written("A_t.dat") +
                                      batch_totals_line(1, 0, 1)}),
    case_name<DroppedCase>);

// The answers are the dialogue's: a slip is refused and asked again.
TEST(DroppedFilesAtATerminal, SlipsAreAskedAgain)
{
    ScratchDir dir;
    dir.write("A.TXT", "X100\n");
    PtyRun run = start_with_files(dir, {"A.TXT"});
    ASSERT_TRUE(pty_wait_for(run, asks_controller)) << run.shown;
    pty_type(run, "H44\n2 T5\n10a\n10 0 20\n");
    ASSERT_TRUE(pty_wait_for(run, press_a_key)) << run.shown;
    pty_type(run, " ");
    EXPECT_EQ(pty_finish(run), 0);
    EXPECT_EQ(run.shown, asks_controller + "Неверно задан номер стойки! Введите 1 или 2.\n" + asks_controller +
                             asks_tool + asks_start_point + "x=" + "Неверно задана координата! Введите число.\n" +
                             "x=y=z=" + written("A_t.dat") + press_a_key);
    EXPECT_EQ(dir.read("A_t.dat"), cl_opening("T5", "10.00,0.00,20.00") + "      GOTO/10.99,0.00,20.00\r\n" + cl_end);
}

// Ctrl-D before the last answer: nothing is converted, and the key is
// awaited as at every ending at a terminal.
TEST(DroppedFilesAtATerminal, EndOfInputConvertsNothing)
{
    ScratchDir dir;
    dir.write("A.TXT", "X100\n");
    PtyRun run = start_with_files(dir, {"A.TXT"});
    ASSERT_TRUE(pty_wait_for(run, asks_controller)) << run.shown;
    pty_type(run, "2 T5\n");
    ASSERT_TRUE(pty_wait_for(run, "x=")) << run.shown;
    pty_type(run, "\x04");
    ASSERT_TRUE(pty_wait_for(run, press_a_key)) << run.shown;
    EXPECT_FALSE(pty_exits_within(run, 300));
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run), 1);
    EXPECT_EQ(run.shown, asks_controller + asks_tool + asks_start_point + "x= Ввод прерван: нет ответа на вопрос!\n" +
                             press_a_key);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"A.TXT"});
}

struct NotAskedCase {
    const char* name;
    std::vector<std::string> args;
    bool terminal_input; // standard input the terminal, or a pipe beside it
    std::string error;   // the one line on standard error
};

class DroppedFilesNotAsked : public ::testing::TestWithParam<NotAskedCase> {};

// Only files and a terminal to ask at make the converter ask: replies from
// a pipe, or some of the answers given as options, stay usage errors.
TEST_P(DroppedFilesNotAsked, StayAUsageError)
{
    const NotAskedCase& c = GetParam();
    ScratchDir dir;
    dir.write("A.TXT", "X100\n");
    PtyOptions options;
    options.args = c.args;
    options.environment = {"LANG=C.UTF-8"};
    if (!c.terminal_input) options.piped_input = "2 T5 10 0 20\n";
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    EXPECT_TRUE(pty_exits_within(run, 20000)) << run.shown;
    EXPECT_EQ(pty_finish(run), 2);
    EXPECT_EQ(run.shown, c.error);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"A.TXT"});
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DroppedFilesNotAsked,
    ::testing::Values(NotAskedCase{"replies_from_a_pipe",
                                   {"A.TXT"},
                                   false,
                                   "nc2cl: --controller is needed to convert files; see nc2cl --help\n"},
                      NotAskedCase{"some_answers_given",
                                   {"-t", "T5", "A.TXT"},
                                   true,
                                   "nc2cl: --controller is needed to convert files; see nc2cl --help\n"},
                      NotAskedCase{"an_unknown_option",
                                   {"--colour", "A.TXT"},
                                   true,
                                   "nc2cl: unknown option '--colour'; see nc2cl --help\n"}),
    case_name<NotAskedCase>);

} // namespace
