// clview end to end: the status and message of every file and command line
// it refuses, and its help.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/clview_run.h"
#include "support/run_binary.h"

namespace {

// One refused command line or file. The file's bytes are written in every case, even where the
// arguments do not name it, so an empty string there means a file of no bytes, not an absent one.
struct ErrorCase {
    const char* name;
    int exit_status; // 1 a file that cannot be read or written, 2 a usage error
    std::vector<std::string> args;
    std::string file; // written as F_t.dat beside the worked example's PART1.TXT and PART1_t.dat
    std::string err;  // standard error, exactly
    // True for errors met after the cutter-location file itself was read and summarised: a part
    // program that cannot be opened, or a picture that cannot be created.
    bool summary;     // whether the summary was printed before the error
};

class ClviewErrors : public ::testing::TestWithParam<ErrorCase> {};

// Runs each case beside a good PART1.TXT and PART1_t.dat, so that the error comes from the one
// thing the case gets wrong. The checks are EXPECTs: a wrong status still shows the message that
// came with it.
TEST_P(ClviewErrors, EndWithTheirStatus)
{
    const ErrorCase& c = GetParam();
    ScratchDir dir;
    convert(dir, "G01 X500 Y300 F250\nX250 Y-100\n", "2 T5 0 0 20");
    dir.write("F_t.dat", c.file);
    // Serves as a path that exists but is no file, and as the parent of a path that does not
    // exist, DIR/NO/P.svg.
    std::filesystem::create_directory(dir.path / "DIR");
    ViewRun run = run_clview(dir.path, c.args);
    EXPECT_EQ(run.exit_status, c.exit_status);
    EXPECT_EQ(run.err, c.err);
    // rfind with position 0 looks for the text at the very start of the output. Comparing the
    // result with the flag checks both ways: a summary that is missing and one that should not be
    // there both fail.
    EXPECT_EQ(run.out.rfind("PART1_t.dat: cutter-location file of", 0) == 0, c.summary) << run.out;
    // Without a summary nothing at all may reach standard output, so a file found bad at its
    // fourth line must not leave a partly printed summary behind.
    if (!c.summary) {
        EXPECT_EQ(run.out, "");
    }
}

// Ends the messages of status 2 in the table. Those of status 1 go without it, because the command
// line was understood and the file was at fault.
const std::string see_help = "; see clview --help\n";
const std::string opening = "3 3##\r\n      TOOLNO/T5\r\n      FROM/0.00,0.00,20.00\r\n";

// The garbage case gives its length, 16, because the literal holds zero bytes that would otherwise
// end the string. Its quoted line stops before the first CR LF. A quoted line is cut to 80
// characters: for the 308 digits these are the 11 of the indented GOTO/ and then 69 nines, while
// the number itself is quoted whole. The usage cases name PART1_t.dat, which is good, so that the
// option alone causes the refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClviewErrors,
    ::testing::Values(
        ErrorCase{"malformed_number",
                  1,
                  {"F_t.dat"},
                  opening + "      GOTO/1.0,2.00,3.00\r\n      FINI",
                  "clview: F_t.dat:4: \"1.0\" is no number with 2 decimals\n    the line:       GOTO/1.0,2.00,3.00\n",
                  false},
        ErrorCase{"garbage",
                  1,
                  {"F_t.dat"},
                  std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                  "clview: F_t.dat:1: expected the header \"3 3##\"\n    the line: \\x89PNG\n",
                  false},
        ErrorCase{"empty_file", 1, {"F_t.dat"}, "", "clview: F_t.dat:1: the file is empty\n", false},
        // Its path length would be infinite, and so would its picture's coordinates.
        ErrorCase{"coordinate_of_308_digits",
                  1,
                  {"F_t.dat"},
                  opening + "      GOTO/" + std::string(308, '9') + ".00,2.00,3.00\r\n      FINI",
                  "clview: F_t.dat:4: \"" + std::string(308, '9') +
                      ".00\" is larger than any value nc2cl writes (at most 39 digits before the point)\n"
                      "    the line: " +
                      ("      GOTO/" + std::string(308, '9')).substr(0, 80) + "\n",
                  false},
        ErrorCase{"missing_fini",
                  1,
                  {"F_t.dat"},
                  opening + "      GOTO/1.00,2.00,3.00\r\n",
                  "clview: F_t.dat:5: the file ends without FINI\n",
                  false},
        ErrorCase{"statement_after_fini",
                  1,
                  {"F_t.dat"},
                  opening + "      FINI\r\n      GOTO/1.00,2.00,3.00\r\n",
                  "clview: F_t.dat:5: nothing may follow FINI\n    the line:       GOTO/1.00,2.00,3.00\n",
                  false},
        ErrorCase{"no_such_file",
                  1,
                  {"NONE_t.dat"},
                  "",
                  "clview: cannot open NONE_t.dat: No such file or directory\n",
                  false},
        ErrorCase{"directory", 1, {"DIR"}, "", "clview: DIR is a directory, not a cutter-location file\n", false},
        ErrorCase{"no_such_program",
                  1,
                  {"--program", "NONE.TXT", "PART1_t.dat"},
                  "",
                  "clview: cannot open the part program NONE.TXT: No such file or directory\n",
                  true},
        ErrorCase{"program_is_a_directory",
                  1,
                  {"--program", "DIR", "PART1_t.dat"},
                  "",
                  "clview: DIR is a directory, not a part program\n",
                  true},
        ErrorCase{"svg_cannot_be_written",
                  1,
                  {"--svg", "DIR/NO/P.svg", "PART1_t.dat"},
                  "",
                  "clview: cannot create DIR/NO/P.svg: No such file or directory\n",
                  true},
        ErrorCase{"no_arguments", 2, {}, "", "clview: no cutter-location file named" + see_help, false},
        ErrorCase{"unknown_option",
                  2,
                  {"--colour", "PART1_t.dat"},
                  "",
                  "clview: unknown option '--colour'" + see_help,
                  false},
        ErrorCase{"two_files",
                  2,
                  {"PART1_t.dat", "F_t.dat"},
                  "",
                  "clview: one file at a time: PART1_t.dat and F_t.dat" + see_help,
                  false},
        ErrorCase{"controller_3",
                  2,
                  {"--program", "PART1.TXT", "--controller", "3", "PART1_t.dat"},
                  "",
                  "clview: --controller takes H33, H55, 1 or 2, not '3'" + see_help,
                  false},
        ErrorCase{"controller_without_program",
                  2,
                  {"--controller", "1", "PART1_t.dat"},
                  "",
                  "clview: --controller and --start belong to --program" + see_help,
                  false},
        ErrorCase{"start_without_program",
                  2,
                  {"--start", "1,2,3", "PART1_t.dat"},
                  "",
                  "clview: --controller and --start belong to --program" + see_help,
                  false},
        ErrorCase{"start_of_two_numbers",
                  2,
                  {"--program", "PART1.TXT", "--start", "1,2", "PART1_t.dat"},
                  "",
                  "clview: --start takes X,Y,Z, three numbers, not '1,2'" + see_help,
                  false},
        ErrorCase{
            "svg_without_a_name", 2, {"PART1_t.dat", "--svg"}, "", "clview: --svg needs a value" + see_help, false}),
    case_name<ErrorCase>);

// Looks for fragments rather than the whole text, so the help may be reworded as long as each
// option, the exit status and the two stated limits stay in it.
TEST(ClviewHelp, ExplainsEveryOptionAndTheExitStatus)
{
    ScratchDir dir;
    ViewRun run = run_clview(dir.path, {"--help"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    for (const char* word : {"--program PART.TXT", "-c, --controller H33|H55", "-s, --start X,Y,Z", "--svg OUT.svg",
                             "-h, --help", "--version", "Exit status: 0", "0.02 mm", "98 characters"}) {
        // The fragment is added to the failure text because the loop would not otherwise show
        // which one was missing.
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
    }
}

} // namespace
