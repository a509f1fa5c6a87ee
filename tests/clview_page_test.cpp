// clview --html end to end: the page beside the report and the picture,
// written whole or not at all, never over an input. What the page shows is
// tested in a browser (tests/page).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/run_binary.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> answers = {"-c", "1", "-t", "T1", "-s", "0,0,0"};

// P.TXT converted to P_t.dat in `dir`.
void convert_program(const ScratchDir& dir, const std::string& program)
{
    dir.write("P.TXT", program);
    // 3 where the converter names what the check reports too.
    const int status = run_command(dir.path, with(answers, {"P.TXT"})).exit_status;
    ASSERT_TRUE(status == 0 || status == 3) << status;
}

struct PageCase {
    const char* name;
    std::vector<std::string> args;
};

class PageOverAnInput : public ::testing::TestWithParam<PageCase> {};

} // namespace

TEST_P(PageOverAnInput, IsRefused)
{
    const PageCase& c = GetParam();
    ScratchDir dir;
    const std::string program = "G01 X100 Y200\nX300\n";
    convert_program(dir, program);
    const std::string file = dir.read("P_t.dat");
    fs::create_symlink("P_t.dat", dir.path / "LINK.html");
    const CommandRun run = run_command(dir.path, c.args, "", CLVIEW_BINARY);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(", an input of this run; the page goes to another file\n"), std::string::npos) << run.err;
    EXPECT_EQ(dir.read("P.TXT"), program);
    EXPECT_EQ(dir.read("P_t.dat"), file);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LINK.html", "P.TXT", "P_t.dat"}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PageOverAnInput,
    ::testing::Values(PageCase{"the_program", {"--program", "P.TXT", "--html", "P.TXT", "P_t.dat"}},
                      PageCase{"the_file", {"--html", "P_t.dat", "P_t.dat"}},
                      PageCase{"the_file_by_a_link", {"--html", "LINK.html", "P_t.dat"}},
                      PageCase{"beside_a_picture", {"--svg", "P.svg", "--html", "P_t.dat", "P_t.dat"}}),
    case_name<PageCase>);

// The page changes nothing of the report, of its status or of the picture
// written beside it; it holds its own script and loads nothing.
TEST(PageFile, StandsBesideTheReportAndThePicture)
{
    ScratchDir dir;
    // The second arc block has no I and J: a finding, status 3.
    convert_program(dir, "G01 X100 Y200\nG03 X-500 Y500 I500\nG03 X-500 Y500\nG01 Z-100\n");
    const std::vector<std::string> check = {"--program", "P.TXT"};
    const CommandRun plain = run_command(dir.path, with(check, {"P_t.dat"}), "", CLVIEW_BINARY);
    const CommandRun svg = run_command(dir.path, with(check, {"--svg", "ALONE.svg", "P_t.dat"}), "", CLVIEW_BINARY);
    const CommandRun both =
        run_command(dir.path, with(check, {"--svg", "P.svg", "--html", "P.html", "P_t.dat"}), "", CLVIEW_BINARY);
    EXPECT_EQ(plain.exit_status, 3);
    EXPECT_EQ(both.exit_status, 3);
    EXPECT_EQ(both.out, plain.out + "\nPicture written to P.svg\n\nPage written to P.html\n");
    EXPECT_EQ(both.err, "");
    EXPECT_EQ(dir.read("P.svg"), dir.read("ALONE.svg"));
    EXPECT_EQ(svg.exit_status, 3);

    const std::string page = dir.read("P.html");
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
    for (const char* outside : {"http:", "https:", "src=", "<link", "@import", "url("}) {
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    }
    // The report stands in the page as the console has it; the finding's place with it.
    EXPECT_NE(page.find("P.TXT:3: arc definition error"), std::string::npos);
    EXPECT_NE(page.find("\"program\":\"P.TXT\""), std::string::npos);

    const CommandRun alone = run_command(dir.path, {"--html", "F.html", "P_t.dat"}, "", CLVIEW_BINARY);
    const CommandRun summary = run_command(dir.path, {"P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(alone.exit_status, 0);
    EXPECT_EQ(alone.out, summary.out + "\nPage written to F.html\n");
    EXPECT_EQ(dir.read("F.html").find("\"program\":\"\""), dir.read("F.html").find("\"program\":"));
}

// A page that cannot be written leaves nothing, and an earlier page stays as it was.
TEST(PageFile, IsWrittenWholeOrNotAtAll)
{
    ScratchDir dir;
    convert_program(dir, "G01 X100 Y200\n");
    const CommandRun missing = run_command(dir.path, {"--html", "NO/P.html", "P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_NE(missing.err.find("cannot create NO/P.html"), std::string::npos) << missing.err;
    // An earlier page of clview's own, which only a page may replace.
    ASSERT_EQ(run_command(dir.path, {"--html", "P.html", "P_t.dat"}, "", CLVIEW_BINARY).exit_status, 0);
    const std::string earlier = dir.read("P.html");
    fs::create_directory(dir.path / "P.html.d");
    const CommandRun over = run_command(dir.path, {"--html", "P.html.d", "P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(over.exit_status, 1);
    EXPECT_EQ(dir.read("P.html"), earlier);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"P.TXT", "P.html", "P.html.d", "P_t.dat"}));
    const CommandRun again = run_command(dir.path, {"--html", "P.html", "P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(again.exit_status, 0);
    EXPECT_EQ(dir.read("P.html").rfind("<!DOCTYPE html>", 0), 0u);
}

TEST(PageFile, AndThePictureMayNotShareAName)
{
    ScratchDir dir;
    convert_program(dir, "G01 X100 Y200\n");
    const CommandRun run = run_command(dir.path, {"--svg", "X", "--html", "X", "P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err.find("--svg and --html name the same file: X"), std::string::npos) << run.err;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"P.TXT", "P_t.dat"}));
}
