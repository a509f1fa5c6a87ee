// The batch form over directories of part programs: each output named after
// the file's own name, beside it or in --output-dir; refusals that say why.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/batch_totals.h"
#include "support/case_name.h"
#include "support/expected_console.h"
#include "support/run_binary.h"

namespace {

const std::vector<std::string> answers = {"-c", "2", "-t", "T", "-s", "0,0,0"};

const std::string program = "X100\n";
const std::string program_file = cl_opening("T", "0.00,0.00,0.00") + "      GOTO/1.00,0.00,0.00\r\n" + cl_end;

struct NameCase {
    const char* name;
    std::vector<std::string> inputs;  // made in the scratch directory (parents too) and converted
    std::vector<std::string> options; // before the files
    std::vector<std::string> outputs; // the files written, each one's line on standard output in order
};

class BatchNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(BatchNames, FollowTheFilesOwnName)
{
    const NameCase& c = GetParam();
    ScratchDir dir;
    std::filesystem::create_directories(dir.path / "out.d");
    for (const std::string& input : c.inputs) {
        std::filesystem::create_directories((dir.path / input).parent_path());
        dir.write(input, program);
    }
    CommandRun run = run_command(dir.path, with(with(answers, c.options), c.inputs));
    EXPECT_EQ(run.exit_status, 0) << run.err;
    const int files = static_cast<int>(c.inputs.size());
    EXPECT_EQ(run.err, files > 1 ? cp866(batch_totals_line(files, 0, 0)) : "");
    std::string lines;
    for (const std::string& output : c.outputs) {
        lines += cp866("Файл " + output + " записан на диск!\n");
        EXPECT_EQ(read_file(dir.path / output), program_file) << output;
    }
    EXPECT_EQ(run.out, lines);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, BatchNames,
    ::testing::Values(NameCase{"beside_the_input", {"many/P01.TXT"}, {}, {"many/P01_t.dat"}},
                      NameCase{
                          "a_dot_in_the_directory_does_not_cut", {"shop.pc/nc/P03.TXT"}, {}, {"shop.pc/nc/P03_t.dat"}},
                      NameCase{"a_directory_of_programs_through_dot_dot",
                               {"many/../many/A.TXT", "many/../many/B.TXT"},
                               {},
                               {"many/../many/A_t.dat", "many/../many/B_t.dat"}},
                      NameCase{"cut_at_the_own_names_first_dot", {"dir.d/P2.V1.TXT"}, {}, {"dir.d/P2_t.dat"}},
                      NameCase{"a_name_without_a_dot", {"many/PART"}, {}, {"many/PART_t.dat"}},
                      NameCase{"into_the_output_directory",
                               {"many/P01.TXT", "P02.TXT"},
                               {"-o", "out.d"},
                               {"out.d/P01_t.dat", "out.d/P02_t.dat"}},
                      NameCase{"into_the_output_directory_given_with_a_slash",
                               {"many/P01.TXT"},
                               {"--output-dir=out.d/"},
                               {"out.d/P01_t.dat"}}),
    case_name<NameCase>);

// Two directories of the same names cannot meet in one output directory.
TEST(BatchNamesRefused, TwoFilesOfOneNameInOneOutputDirectory)
{
    ScratchDir dir;
    std::filesystem::create_directories(dir.path / "a");
    std::filesystem::create_directories(dir.path / "b");
    std::filesystem::create_directories(dir.path / "out");
    dir.write("a/P.TXT", program);
    dir.write("b/P.TXT", program);
    CommandRun run = run_command(dir.path, with(answers, {"-o", "out", "a/P.TXT", "b/P.TXT"}));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "nc2cl: a/P.TXT and b/P.TXT would both write out/P_t.dat; nothing was converted\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path / "out"));
}

// A file whose own name starts with a dot, or a name with no file's name in
// it, gives no output name: that file is refused, the others converted.
TEST(BatchNamesRefused, AFileWhoseOwnNameGivesNone)
{
    ScratchDir dir;
    std::filesystem::create_directories(dir.path / "many");
    dir.write("many/.P.TXT", program);
    dir.write("A.TXT", program);
    CommandRun run = run_command(dir.path, with(answers, {"many/.P.TXT", "A.TXT", "gone/", "many/"}));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, cp866(batch_totals_line(1, 0, 3)));
    // A directory that is there is told as one.
    EXPECT_EQ(run.out, cp866("many/.P.TXT: Из имени входного файла не получается имя выходного!\n"
                             "Файл A_t.dat записан на диск!\n"
                             "gone/: Из имени входного файла не получается имя выходного!\n"
                             "many/: Входной файл - это каталог!\n"));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.TXT", "A_t.dat", "many"}));
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path / "many")->path().filename(), ".P.TXT");
}

TEST(BatchNamesRefused, AnOutputDirectoryThatIsNotThereIsAUsageError)
{
    for (const char* option : {"-o", "--output-dir"}) {
        ScratchDir dir;
        dir.write("A.TXT", program);
        dir.write("F.TXT", program);
        for (const char* missing : {"nope", "F.TXT"}) {
            CommandRun run = run_command(dir.path, with(answers, {option, missing, "A.TXT"}));
            EXPECT_EQ(run.exit_status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, std::string("nc2cl: --output-dir takes a directory that exists, not '") + missing +
                                   "'; see nc2cl --help\n");
            EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.TXT", "F.TXT"}));
        }
    }
}

struct RefusalCase {
    const char* name;
    const char* file;    // made as the case says, then converted beside A.TXT
    const char* message; // its line on standard output, UTF-8
};

class BatchRefusals : public ::testing::TestWithParam<RefusalCase> {};

// A file that cannot be opened is named with the reason; the others are converted.
TEST_P(BatchRefusals, SayWhyAFileCannotBeOpened)
{
    const RefusalCase& c = GetParam();
    ScratchDir dir;
    dir.write("A.TXT", program);
    const std::string kind = c.name;
    if (kind == "a_directory") std::filesystem::create_directory(dir.path / c.file);
    if (kind == "not_readable") {
        if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
        dir.write(c.file, program);
        ::chmod((dir.path / c.file).c_str(), 0);
    }
    CommandRun run = run_command(dir.path, with(answers, {c.file, "A.TXT"}));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, cp866(batch_totals_line(1, 0, 1)));
    EXPECT_EQ(run.out, cp866(std::string(c.file) + ": " + c.message + "\nФайл A_t.dat записан на диск!\n"));
    EXPECT_EQ(dir.read("A_t.dat"), program_file);
}

INSTANTIATE_TEST_SUITE_P(Files, BatchRefusals,
                         ::testing::Values(RefusalCase{"not_found", "NOPE.TXT", "Входной файл не найден!"},
                                           RefusalCase{"a_directory", "D.TXT", "Входной файл - это каталог!"},
                                           RefusalCase{"not_readable", "R.TXT", "Нет доступа к входному файлу!"}),
                         case_name<RefusalCase>);

// A part program without a single block gives a file with no move: written,
// but named, so that the run asks for a look.
TEST(BatchConsoleEmpty, APartProgramWithoutABlockIsNamed)
{
    ScratchDir dir;
    dir.write("E.TXT", "");
    dir.write("Z.TXT", "\x1a"
                       "X100\n"); // Ctrl-Z ends the program before its first line
    dir.write("A.TXT", program);
    CommandRun run = run_command(dir.path, with(answers, {"E.TXT", "A.TXT", "Z.TXT"}));
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_EQ(run.err,
              cp866("E.TXT: В UP-программе нет ни одного кадра!\nZ.TXT: В UP-программе нет ни одного кадра!\n" +
                    batch_totals_line(3, 2, 0)));
    EXPECT_EQ(run.out, cp866("Файл E_t.dat записан на диск!\nФайл A_t.dat записан на диск!\n"
                             "Файл Z_t.dat записан на диск!\n"));
    EXPECT_EQ(dir.read("E_t.dat"), cl_opening("T", "0.00,0.00,0.00") + cl_end);
    EXPECT_EQ(dir.read("Z_t.dat"), cl_opening("T", "0.00,0.00,0.00") + cl_end);
}

struct FeedCase {
    const char* name;
    const char* block;
    const char* message; // after "P.TXT:1: ", UTF-8
};

class BatchFeedMessages : public ::testing::TestWithParam<FeedCase> {};

// The message names the F word as the converter read it and the bands it misses.
TEST_P(BatchFeedMessages, NameTheFeedWordAndTheBands)
{
    const FeedCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", c.block);
    CommandRun run = run_command(dir.path, {"-c", "H33", "-t", "T", "-s", "0,0,0", "P.TXT"});
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_EQ(run.err, cp866(std::string("P.TXT:1: Неверно задана подача! ") + c.message +
                             " не в диапазонах H33: 0, 300 < F <= 4000, F > 4300\n"));
}

INSTANTIATE_TEST_SUITE_P(Codes, BatchFeedMessages,
                         ::testing::Values(FeedCase{"below_the_low_bands", "G01 X100 F250\n", "F250"},
                                           FeedCase{"the_low_groups_edge", "F300\n", "F300"},
                                           FeedCase{"negative", "F-512\n", "F-512"},
                                           FeedCase{"fraction", "F4000.5\n", "F4000.5"},
                                           FeedCase{"between_the_groups", "F4001\n", "F4001"}),
                         case_name<FeedCase>);

} // namespace
