// The report of a run is part of its work: a run whose report cannot be
// written fails, and every file of the batch form keeps its one line,
// whatever bytes its name holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/cp866_text.h"
#include "support/run_binary.h"

namespace {

const std::string plain_program = "N1 G1 X10 Y20 F100\nN2 X-10\nN3 Y-20\n";

struct LostReportCase {
    const char* name;
    const char* binary;
    std::vector<std::string> args;
    const char* stream; // the stream that goes to the full disk: 1 or 2
    int status;         // the status of a run that failed
};

class LostReports : public ::testing::TestWithParam<LostReportCase> {};

// The run with one of its standard streams on /dev/full, through a shell
// that puts it there.
CommandRun run_onto_a_full_disk(const ScratchDir& dir, const LostReportCase& c)
{
    std::vector<std::string> words = command_words(c.binary, c.args);
    std::vector<std::string> shell = {"-c", std::string("exec \"$@\" ") + c.stream + ">/dev/full", "sh"};
    shell.insert(shell.end(), words.begin(), words.end());
    return run_command(dir.path, shell, "", "/bin/sh");
}

TEST_P(LostReports, FailTheRun)
{
    const LostReportCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", plain_program);
    // An arc across the X axis, which ncsplit reports as it splits it.
    dir.write("ARC.TXT", "G01 X-100 F250\nG02 X100 Y100 I0 J100\n");
    ASSERT_EQ(run_command(dir.path, {"-c", "H55", "-t", "T5", "-s", "0,0,0", "P.TXT"}).exit_status, 0);
    // The same run with its streams to pipes succeeds.
    ASSERT_EQ(run_command(dir.path, c.args, "", c.binary).exit_status, 0);
    const CommandRun run = run_onto_a_full_disk(dir, c);
    EXPECT_EQ(run.exit_status, c.status);
    if (std::string(c.stream) == "1") {
        const std::string program = c.binary == std::string(CLVIEW_BINARY)    ? "clview"
                                    : c.binary == std::string(NCSPLIT_BINARY) ? "ncsplit"
                                                                              : "nc2cl";
        EXPECT_NE(run.err.find(program + ": the report could not be written to standard output\n"), std::string::npos)
            << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reports, LostReports,
    ::testing::Values(
        LostReportCase{"nc2cl_batch", NC2CL_BINARY, {"-c", "H55", "-t", "T5", "-s", "0,0,0", "P.TXT"}, "1", 1},
        LostReportCase{"nc2cl_version", NC2CL_BINARY, {"--version"}, "1", 1},
        LostReportCase{"nc2cl_help", NC2CL_BINARY, {"--help"}, "1", 1},
        LostReportCase{"clview_summary", CLVIEW_BINARY, {"P_t.dat"}, "1", 1},
        LostReportCase{"clview_check", CLVIEW_BINARY, {"--program", "P.TXT", "P_t.dat"}, "1", 1},
        LostReportCase{"clview_help", CLVIEW_BINARY, {"--help"}, "1", 1},
        LostReportCase{"ncsplit_report", NCSPLIT_BINARY, {"--report-only", "ARC.TXT"}, "2", 1},
        LostReportCase{"ncsplit_help", NCSPLIT_BINARY, {"--help"}, "1", 1}),
    case_name<LostReportCase>);

TEST(LostReports, FailTheDialogue)
{
    ScratchDir dir;
    dir.write("P.TXT", plain_program);
    std::vector<std::string> shell = {"-c", "exec \"$@\" >/dev/full", "sh"};
    for (const std::string& word : command_words(NC2CL_BINARY, {})) shell.push_back(word);
    const CommandRun run = run_command(dir.path, shell, "P.TXT 2 T5 0 0 0\n", "/bin/sh");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "nc2cl: the report could not be written to standard output\n");
}

// Lines of a text, without their ends.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', begin)) {
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    if (begin < text.size()) lines.push_back(text.substr(begin));
    return lines;
}

TEST(BatchNames, WithControlBytesKeepOneLinePerFile)
{
    if (testing_windows_build()) GTEST_SKIP() << "Windows names hold no control bytes";
    ScratchDir dir;
    // A block message (an arc in XZ), so that the name stands before it too.
    const std::string program = "G18 G02 X100 Z100 I50\n";
    dir.write("A\nB.TXT", program);
    dir.write("PLAIN.TXT", program);
    const std::vector<std::string> answers = {"-c", "H55", "-t", "T5", "-s", "0,0,0"};
    std::vector<std::string> args = answers;
    args.insert(args.end(), {"A\nB.TXT", "G\x1BONE.TXT", "C\rD.TXT", "PLAIN.TXT"});
    const CommandRun run = run_command(dir.path, args);
    EXPECT_EQ(run.exit_status, 1);

    // What the same files say under plain names, the escaped names put in.
    dir.write("AXB.TXT", program);
    std::vector<std::string> plain = answers;
    plain.insert(plain.end(), {"AXB.TXT", "GXONE.TXT", "CXD.TXT", "PLAIN.TXT"});
    CommandRun expected = run_command(dir.path, plain);
    for (std::string* text : {&expected.out, &expected.err}) {
        for (auto [from, to] :
             {std::pair<std::string, std::string>{"AXB", "A\\x0AB"}, {"GXONE", "G\\x1BONE"}, {"CXD", "C\\x0DD"}}) {
            for (std::size_t at = text->find(from); at != std::string::npos; at = text->find(from, at + to.size()))
                text->replace(at, from.size(), to);
        }
    }
    EXPECT_EQ(run.out, expected.out);
    EXPECT_EQ(run.err, expected.err);
    EXPECT_EQ(lines_of(run.err).size(), 3u) << run.err; // one message of each file with the arc, the totals
    EXPECT_EQ(dir.read("A\nB_t.dat"), dir.read("PLAIN_t.dat"));
}

TEST(BatchNames, ClashesShowEscapedNames)
{
    if (testing_windows_build()) GTEST_SKIP() << "Windows names hold no control bytes";
    ScratchDir dir;
    dir.write("A\n.TXT", plain_program);
    dir.write("A\n.NC", plain_program);
    const CommandRun run = run_command(dir.path, {"-c", "H55", "-t", "T5", "-s", "0,0,0", "A\n.TXT", "A\n.NC"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "nc2cl: A\\x0A.TXT and A\\x0A.NC would both write A\\x0A_t.dat; nothing was converted\n");
}

} // namespace
