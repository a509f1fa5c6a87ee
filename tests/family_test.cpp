// The three programs as one family, through the binaries: the same exit
// status for the same outcome (0 clean, 3 findings, 1 a file that cannot be
// read or written, 2 a usage error), -h, --help and --version in each, and a
// usage error as one line on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/run_binary.h"

namespace {

// What a run prints besides its status.
enum class Shown {
    help,     // its --help on standard output, nothing on standard error
    version,  // "PROGRAM MAJOR.MINOR.PATCH" on standard output
    one_line, // nothing on standard output; "PROGRAM: ...; see PROGRAM --help" on standard error
    anything, // the program's own report, whatever it is
};

struct FamilyCase {
    const char* name;
    const char* program; // nc2cl, clview or ncsplit
    std::vector<std::string> args;
    int exit_status;
    Shown shown;
};

const char* binary_of(const std::string& program)
{
    if (program == "clview") return CLVIEW_BINARY;
    if (program == "ncsplit") return NCSPLIT_BINARY;
    return NC2CL_BINARY;
}

// A clean part program, one with an arc that crosses an axis (nc2cl writes
// it without a word, clview reports it, ncsplit splits it), one with a full
// circle (a block message for nc2cl, a finding for clview, a block ncsplit
// leaves), their cutter-location files, a part program whose output name is
// a directory, and no NO/.
void prepare(const ScratchDir& dir)
{
    dir.write("P.TXT", "G01 X100 F250\nG03 X-500 Y500 I500\n");
    dir.write("ARC.TXT", "G01 X100 F250\nG03 X-3500 Y500 I2000 J1500\n");
    dir.write("BAD.TXT", "G01 X100\nG02 X0 Y0 I500\n");
    dir.write("W.TXT", "X100\n");
    dir.write("INCH.TXT", "G20\nG01 X100\n"); // of another dialect
    std::filesystem::create_directory(dir.path / "W_t.dat");
    ASSERT_EQ(run_command(dir.path, {"-c", "2", "-t", "T1", "-s", "0,0,0", "P.TXT"}).exit_status, 0);
    // nc2cl judges what it converts: the arc and the other dialect end with status 3.
    ASSERT_EQ(run_command(dir.path, {"-c", "2", "-t", "T1", "-s", "0,0,0", "ARC.TXT"}).exit_status, 3);
    ASSERT_EQ(run_command(dir.path, {"-c", "2", "-t", "T1", "-s", "0,0,0", "BAD.TXT"}).exit_status, 3);
    ASSERT_EQ(run_command(dir.path, {"-c", "2", "-t", "T1", "-s", "0,0,0", "INCH.TXT"}).exit_status, 3);
}

std::string help_of(const char* binary)
{
    const ScratchDir dir;
    return run_command(dir.path, {"--help"}, "", binary).out;
}

class Family : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(Family, EndsWithTheStatusOfItsOutcome)
{
    const FamilyCase& c = GetParam();
    const char* binary = binary_of(c.program);
    ScratchDir dir;
    prepare(dir);
    if (HasFatalFailure()) return;
    const CommandRun run = run_command(dir.path, c.args, "", binary);
    EXPECT_EQ(run.exit_status, c.exit_status) << run.out << run.err;
    const std::string program = c.program;
    switch (c.shown) {
    case Shown::help: {
        const std::string help = help_of(binary);
        EXPECT_NE(help.find("Usage: " + program), std::string::npos) << help;
        EXPECT_NE(help.find("\nExit status: 0 "), std::string::npos) << help;
        EXPECT_EQ(run.out, help);
        EXPECT_EQ(run.err, "");
        break;
    }
    case Shown::version: {
        // The family's one version, the project's; nc2cl's own is checked
        // for its form elsewhere.
        const std::string version = run_command(dir.path, {"--version"}).out;
        ASSERT_EQ(version.rfind("nc2cl ", 0), 0u) << version;
        EXPECT_EQ(run.out, program + version.substr(5));
        EXPECT_EQ(run.err, "");
        break;
    }
    case Shown::one_line:
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind(program + ": ", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_NE(run.err.find("; see " + program + " --help\n"), std::string::npos) << run.err;
        break;
    case Shown::anything: break;
    }
}

const std::vector<std::string> answers = {"-c", "H55", "-t", "T1", "-s", "0,0,0"};

INSTANTIATE_TEST_SUITE_P(
    Statuses, Family,
    ::testing::Values(
        // nc2cl
        FamilyCase{"nc2cl_short_help", "nc2cl", {"-h"}, 0, Shown::help},
        FamilyCase{"nc2cl_help", "nc2cl", {"--help"}, 0, Shown::help},
        FamilyCase{"nc2cl_version", "nc2cl", {"--version"}, 0, Shown::version},
        FamilyCase{"nc2cl_help_before_version", "nc2cl", {"--help", "--version"}, 0, Shown::help},
        FamilyCase{"nc2cl_version_before_help", "nc2cl", {"--version", "-h"}, 0, Shown::help},
        FamilyCase{"nc2cl_clean", "nc2cl", with(answers, {"P.TXT"}), 0, Shown::anything},
        FamilyCase{"nc2cl_block_message", "nc2cl", with(answers, {"BAD.TXT"}), 3, Shown::anything},
        FamilyCase{"nc2cl_arc_not_followed", "nc2cl", with(answers, {"ARC.TXT"}), 3, Shown::anything},
        FamilyCase{"nc2cl_program_of_another_dialect", "nc2cl", with(answers, {"INCH.TXT"}), 3, Shown::anything},
        FamilyCase{"nc2cl_cannot_read", "nc2cl", with(answers, {"NONE.TXT"}), 1, Shown::anything},
        FamilyCase{"nc2cl_cannot_write", "nc2cl", with(answers, {"W.TXT"}), 1, Shown::anything},
        FamilyCase{"nc2cl_unknown_option", "nc2cl", {"--colour", "P.TXT"}, 2, Shown::one_line},
        FamilyCase{"nc2cl_missing_value", "nc2cl", {"P.TXT", "-c"}, 2, Shown::one_line},
        FamilyCase{"nc2cl_controller_refused", "nc2cl", with(answers, {"-c", "H44", "P.TXT"}), 2, Shown::one_line},
        // Files without options and no terminal to ask the answers at.
        FamilyCase{"nc2cl_files_alone", "nc2cl", {"P.TXT"}, 2, Shown::one_line},
        // clview
        FamilyCase{"clview_short_help", "clview", {"-h"}, 0, Shown::help},
        FamilyCase{"clview_help", "clview", {"--help"}, 0, Shown::help},
        FamilyCase{"clview_version", "clview", {"--version"}, 0, Shown::version},
        FamilyCase{"clview_help_before_version", "clview", {"--help", "--version"}, 0, Shown::help},
        FamilyCase{"clview_version_before_help", "clview", {"--version", "-h"}, 0, Shown::help},
        FamilyCase{"clview_clean",
                   "clview",
                   {"--program", "P.TXT", "-c", "H55", "-s", "0,0,0", "P_t.dat"},
                   0,
                   Shown::anything},
        FamilyCase{"clview_summary", "clview", {"P_t.dat"}, 0, Shown::anything},
        FamilyCase{"clview_finding", "clview", {"--program", "BAD.TXT", "BAD_t.dat"}, 3, Shown::anything},
        FamilyCase{
            "clview_arc_the_converter_passes", "clview", {"--program", "ARC.TXT", "ARC_t.dat"}, 3, Shown::anything},
        FamilyCase{
            "clview_program_of_another_dialect", "clview", {"--program", "INCH.TXT", "INCH_t.dat"}, 3, Shown::anything},
        FamilyCase{"clview_other_program", "clview", {"--program", "BAD.TXT", "P_t.dat"}, 3, Shown::anything},
        FamilyCase{"clview_cannot_read", "clview", {"NONE_t.dat"}, 1, Shown::anything},
        FamilyCase{"clview_program_cannot_be_read", "clview", {"--program", "NONE.TXT", "P_t.dat"}, 1, Shown::anything},
        FamilyCase{"clview_cannot_write", "clview", {"--svg", "NO/P.svg", "P_t.dat"}, 1, Shown::anything},
        FamilyCase{"clview_malformed_file", "clview", {"P.TXT"}, 1, Shown::anything},
        FamilyCase{"clview_unknown_option", "clview", {"--colour", "P_t.dat"}, 2, Shown::one_line},
        FamilyCase{"clview_missing_value", "clview", {"P_t.dat", "--svg"}, 2, Shown::one_line},
        FamilyCase{
            "clview_controller_refused", "clview", {"--program", "P.TXT", "-c", "H44", "P_t.dat"}, 2, Shown::one_line},
        FamilyCase{
            "clview_start_refused", "clview", {"--program", "P.TXT", "-s", "0x10,0,0", "P_t.dat"}, 2, Shown::one_line},
        FamilyCase{"clview_no_file", "clview", {}, 2, Shown::one_line},
        // ncsplit
        FamilyCase{"ncsplit_short_help", "ncsplit", {"-h"}, 0, Shown::help},
        FamilyCase{"ncsplit_help", "ncsplit", {"--help"}, 0, Shown::help},
        FamilyCase{"ncsplit_version", "ncsplit", {"--version"}, 0, Shown::version},
        FamilyCase{"ncsplit_help_before_version", "ncsplit", {"--help", "--version"}, 0, Shown::help},
        FamilyCase{"ncsplit_version_before_help", "ncsplit", {"--version", "-h"}, 0, Shown::help},
        FamilyCase{"ncsplit_clean", "ncsplit", {"P.TXT", "F.TXT"}, 0, Shown::anything},
        FamilyCase{"ncsplit_split", "ncsplit", {"ARC.TXT", "F.TXT"}, 0, Shown::anything},
        FamilyCase{"ncsplit_block_left", "ncsplit", {"BAD.TXT", "F.TXT"}, 3, Shown::anything},
        FamilyCase{"ncsplit_block_left_reported_only", "ncsplit", {"--report-only", "BAD.TXT"}, 3, Shown::anything},
        FamilyCase{"ncsplit_program_of_another_dialect", "ncsplit", {"INCH.TXT", "F.TXT"}, 3, Shown::anything},
        FamilyCase{"ncsplit_cannot_read", "ncsplit", {"NONE.TXT", "F.TXT"}, 1, Shown::anything},
        FamilyCase{"ncsplit_cannot_write", "ncsplit", {"P.TXT", "NO/F.TXT"}, 1, Shown::anything},
        FamilyCase{"ncsplit_output_is_the_input", "ncsplit", {"P.TXT", "./P.TXT"}, 1, Shown::anything},
        FamilyCase{"ncsplit_unknown_option", "ncsplit", {"--fix", "P.TXT", "F.TXT"}, 2, Shown::one_line},
        FamilyCase{"ncsplit_help_with_a_value", "ncsplit", {"--help=yes"}, 2, Shown::one_line},
        FamilyCase{"ncsplit_one_name", "ncsplit", {"P.TXT"}, 2, Shown::one_line}),
    case_name<FamilyCase>);

} // namespace
