// What the README and the reference show a run printing is what the run
// prints: each quoted block is held to the programs, run in a folder of the
// examples as the text says, so that a report that changes its words cannot
// leave the documents telling the old ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/run_binary.h"

namespace fs = std::filesystem;

namespace {

const fs::path source_dir = NC2CL_SOURCE_DIR;

// The six lines of another dialect and the four of words read otherwise
// that the reference names line by line.
constexpr const char* foreign_program = "G90 G0 X27.733 Y10\n"
                                        "o100 repeat [3]\n"
                                        "G91 G01 X100\n"
                                        "o100 endrepeat\n"
                                        "G81 X100 Y100 Z-500 R100\n"
                                        "G01 X200 ; then Y300\n";
constexpr const char* otherwise_program = "(MOVE TO X5) G01 X500\nY100\nG02 X500 Y-500 J500\nG00 X100\n";
constexpr const char* ambiguous_program = "G03 X1000 Y0 I500 J500\nG01 X100\nG02 Y0 I500 (X1000 END)\n";

enum class Shown { standard_output, standard_error, output_file };

struct Step {
    const char* binary;
    std::vector<std::string> args;
    std::string input = "";
};

struct QuotedRun {
    std::string name;
    std::string document; // below the source directory
    std::string anchor;   // the text just before the block, on one line of the document
    std::vector<std::pair<std::string, std::string>> files; // written beside the examples
    std::vector<Step> before;                               // runs that make the run's inputs
    Step run;
    Shown shown = Shown::standard_output;
    std::string output_file = ""; // for Shown::output_file
    bool excerpt = false;         // the block is a part of what is shown ("..." at its end stands for the rest)
};

const std::vector<QuotedRun> quoted_runs = {
    {"readme_check_before_cutting",
     "README.md",
     "clview --program PART1.TXT PART1_t.dat\n```\n",
     {},
     {},
     {CLVIEW_BINARY, {"--program", "PART1.TXT", "PART1_t.dat"}}},
    {"readme_first_file",
     "README.md",
     "and `examples/PART1_t.dat` becomes",
     {},
     {},
     {NC2CL_BINARY, {"-c", "2", "-t", "T5", "-s", "0,0,20", "PART1.TXT"}},
     Shown::output_file,
     "PART1_t.dat"},
    {"summary",
     "doc/reference.md",
     "`clview POCKET_t.dat` prints the summary:",
     {},
     {},
     {CLVIEW_BINARY, {"POCKET_t.dat"}}},
    {"arc_check",
     "doc/reference.md",
     "adds, after the summary:",
     {},
     {},
     {CLVIEW_BINARY, {"--program", "BADARCS.TXT", "BADARCS_t.dat"}},
     Shown::standard_output,
     "",
     true},
    {"dialect_verdict",
     "doc/reference.md",
     "`G01 X200 ; then Y300`:",
     {{"P.TXT", foreign_program}},
     {{NC2CL_BINARY, {"-c", "1", "-t", "T", "-s", "0,0,0", "P.TXT"}}},
     {CLVIEW_BINARY, {"--program", "P.TXT", "P_t.dat"}},
     Shown::standard_output,
     "",
     true},
    {"word_check",
     "doc/reference.md",
     "`G02 X500 Y-500 J500`, `G00 X100`:",
     {{"P.TXT", otherwise_program}},
     {{NC2CL_BINARY, {"-c", "1", "-t", "T", "-s", "0,0,0", "P.TXT"}}},
     {CLVIEW_BINARY, {"--program", "P.TXT", "P_t.dat"}},
     Shown::standard_output,
     "",
     true},
    {"ngc",
     "doc/reference.md",
     "(`-c H55 -t T5 -s 0,0,20`):",
     {},
     {},
     {NC2CL_BINARY, {"--format", "ngc", "-c", "H55", "-t", "T5", "-s", "0,0,20", "PART1.TXT"}},
     Shown::output_file,
     "PART1.ngc"},
    {"repair_report",
     "doc/reference.md",
     "reports, on standard error:",
     {},
     {},
     {NCSPLIT_BINARY, {"BADARCS.TXT", "FIXED.TXT"}},
     Shown::standard_error},
    {"after_the_repair",
     "doc/reference.md",
     "reports only what no split can mend:",
     {},
     {{NCSPLIT_BINARY, {"BADARCS.TXT", "FIXED.TXT"}}, {NC2CL_BINARY, {}, "FIXED.TXT 1 T7 0 0 2.5\n"}},
     {CLVIEW_BINARY, {"--program", "FIXED.TXT", "FIXED_t.dat"}},
     Shown::standard_output,
     "",
     true},
    {"left_unchanged",
     "doc/reference.md",
     "ncsplit never guesses. An arc block",
     {{"PART.TXT", ambiguous_program}},
     {},
     {NCSPLIT_BINARY, {"--report-only", "PART.TXT"}},
     Shown::standard_error},
    {"foreign_not_repaired",
     "doc/reference.md",
     "reported on standard error, and the status is 3:",
     {{"P.TXT", foreign_program}},
     {},
     {NCSPLIT_BINARY, {"P.TXT", "FIXED.TXT"}},
     Shown::standard_error,
     "",
     true},
};

// The first fenced block after the anchor, as its lines read.
std::string block_after(const std::string& document, const std::string& anchor)
{
    const size_t at = document.find(anchor);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no \"" << anchor << "\" in the document";
        return "";
    }
    size_t open = document.find("\n```", at + anchor.size() - 1);
    if (open == std::string::npos) return "";
    open = document.find('\n', open + 1) + 1;
    const size_t close = document.find("\n```", open - 1);
    return document.substr(open, close - open + 1);
}

// A written file as a block shows it: its CR LF as LF, and a line end after
// the last line (FINI ends the file without one).
std::string as_quoted(std::string text)
{
    std::erase(text, '\r');
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
}

class QuotedRuns : public ::testing::TestWithParam<QuotedRun> {};

TEST_P(QuotedRuns, AreWhatTheProgramsPrint)
{
    const QuotedRun& quoted = GetParam();
    std::string block = block_after(read_file(source_dir / quoted.document), quoted.anchor);
    ASSERT_FALSE(block.empty());
    const ScratchDir dir;
    for (const auto& entry : fs::directory_iterator(source_dir / "examples"))
        fs::copy_file(entry.path(), dir.path / entry.path().filename());
    for (const auto& [name, bytes] : quoted.files) dir.write(name, bytes);
    for (const Step& step : quoted.before) {
        const CommandRun made = run_command(dir.path, step.args, step.input, step.binary);
        ASSERT_NE(made.exit_status, 2) << made.err;
    }
    const CommandRun run = run_command(dir.path, quoted.run.args, quoted.run.input, quoted.run.binary);
    ASSERT_NE(run.exit_status, 2) << run.err;
    const std::string shown = quoted.shown == Shown::standard_output  ? run.out
                              : quoted.shown == Shown::standard_error ? run.err
                                                                      : as_quoted(dir.read(quoted.output_file));
    if (!quoted.excerpt) {
        EXPECT_EQ(block, shown);
        return;
    }
    const std::string rest_marker = "...\n";
    if (block.size() > rest_marker.size() && block.ends_with("\n" + rest_marker))
        block.erase(block.size() - rest_marker.size());
    EXPECT_NE(shown.find(block), std::string::npos) << "quoted:\n" << block << "shown:\n" << shown;
}

INSTANTIATE_TEST_SUITE_P(Documents, QuotedRuns, ::testing::ValuesIn(quoted_runs), case_name<QuotedRun>);

} // namespace
