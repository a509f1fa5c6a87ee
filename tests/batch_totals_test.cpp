// The end of a batch run of several files: one line of totals on standard
// error, last, in the console's language and character set; standard output
// keeps its one line per file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/batch_totals.h"
#include "support/case_name.h"
#include "support/run_binary.h"

namespace {

const std::vector<std::string> answers = {"-c", "2", "-t", "T", "-s", "0,0,0"};
const std::string full_circle_message =
    ": Ошибка!!! Полная окружность: G02 X0 Y0 I500 Удалите данный кадр из UP-программы!!!\n";

struct TotalsCase {
    const char* name;
    std::vector<std::string> files; // G.TXT converts cleanly, M.TXT with a message, E.TXT is empty, NONE.TXT is missing
    int exit_status;
    std::string err; // UTF-8
};

class BatchTotals : public ::testing::TestWithParam<TotalsCase> {};

TEST_P(BatchTotals, EndTheRunOnStandardError)
{
    const TotalsCase& c = GetParam();
    ScratchDir dir;
    dir.write("G.TXT", "X100\n");
    dir.write("H.TXT", "Y100\n");
    dir.write("M.TXT", "G02 X0 Y0 I500\n");
    dir.write("E.TXT", "");
    std::vector<std::string> args = answers;
    args.insert(args.end(), c.files.begin(), c.files.end());
    const CommandRun run = run_command(dir.path, args);
    EXPECT_EQ(run.exit_status, c.exit_status);
    EXPECT_EQ(run.err, cp866(c.err));
    // Standard output: one line per file, nothing more.
    std::size_t lines = 0;
    for (char ch : run.out) lines += ch == '\n';
    EXPECT_EQ(lines, c.files.size()) << run.out;
}

// A run refused as a whole before any conversion (two files that would
// write one) converts nothing and sums up nothing.
TEST(BatchTotals, NotWrittenForARunRefusedBeforeItStarts)
{
    ScratchDir dir;
    dir.write("G.TXT", "X100\n");
    std::vector<std::string> args = answers;
    args.insert(args.end(), {"G.TXT", "G.TXT"});
    const CommandRun run = run_command(dir.path, args);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "nc2cl: G.TXT and G.TXT would both write G_t.dat; nothing was converted\n");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BatchTotals,
    ::testing::Values(TotalsCase{"one_file_has_none", {"G.TXT"}, 0, ""},
                      TotalsCase{"one_file_with_a_message_has_none", {"M.TXT"}, 3, "M.TXT:1" + full_circle_message},
                      TotalsCase{"one_refused_file_has_none", {"NONE.TXT"}, 1, ""},
                      TotalsCase{"two_written", {"G.TXT", "H.TXT"}, 0, batch_totals_line(2, 0, 0)},
                      TotalsCase{"written_with_messages_and_refused",
                                 {"G.TXT", "M.TXT", "NONE.TXT", "E.TXT", "H.TXT"},
                                 1,
                                 "M.TXT:1" + full_circle_message + "E.TXT: В UP-программе нет ни одного кадра!\n" +
                                     batch_totals_line(4, 2, 1)},
                      TotalsCase{"all_refused", {"NONE.TXT", "NOPE.TXT"}, 1, batch_totals_line(0, 0, 2)}),
    case_name<TotalsCase>);

// The line follows the locale as the other lines of the batch form do.
TEST(BatchTotalsLocale, IsInTheLocalesCharacterSet)
{
    if (testing_windows_build()) GTEST_SKIP() << "a console's pipe carries code page 866 on Windows";
    ScratchDir dir;
    dir.write("G.TXT", "X100\n");
    std::vector<std::string> args = answers;
    args.insert(args.end(), {"G.TXT", "NONE.TXT"});
    for (const char* locale : {"LC_ALL=C.UTF-8", "LANG=C.UTF-8"}) {
        const CommandRun run = run_command(dir.path, args, "", NC2CL_BINARY, {locale});
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.err, batch_totals_line(1, 0, 1)) << locale;
    }
}

} // namespace
