// No output over a file of another kind: clview's picture replaces only a
// picture of its own, ncsplit's FIXED.TXT replaces an existing file only when
// the operator says so (-f, or a yes at the terminal). Every refusal leaves
// the file byte for byte as it was and nothing beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/pty_run.h"
#include "support/run_binary.h"

namespace {

const std::vector<std::string> answers = {"-c", "2", "-t", "T1", "-s", "0,0,0"};
const std::string part_program = "G01 X500 Y300 F250\nX250 Y-100\n";
const std::string bad_arc = "G03 X-700 Y100 I400 J300\n";

// P.TXT converted to P_t.dat in `dir`.
void convert_part(const ScratchDir& dir)
{
    dir.write("P.TXT", part_program);
    std::vector<std::string> args = answers;
    args.push_back("P.TXT");
    ASSERT_EQ(run_command(dir.path, args).exit_status, 0);
}

// A picture of clview's, of another path than P_t.dat's.
std::string clview_picture()
{
    ScratchDir other;
    other.write("Q.TXT", "G01 X900\n");
    std::vector<std::string> args = answers;
    args.push_back("Q.TXT");
    EXPECT_EQ(run_command(other.path, args).exit_status, 0);
    EXPECT_EQ(run_command(other.path, {"--svg", "Q.svg", "Q_t.dat"}, "", CLVIEW_BINARY).exit_status, 0);
    return other.read("Q.svg");
}

struct PictureTargetCase {
    const char* name;
    std::string bytes; // what OUT.svg holds before the run
};

class ClviewPictureTarget : public ::testing::TestWithParam<PictureTargetCase> {};

TEST_P(ClviewPictureTarget, RefusesAFileThatIsNoPictureOfItsOwn)
{
    const PictureTargetCase& c = GetParam();
    ScratchDir dir;
    convert_part(dir);
    dir.write("OUT.svg", c.bytes);
    const std::vector<std::string> before = dir.names();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--svg", "OUT.svg", "P_t.dat"},
          std::vector<std::string>{"--program", "P.TXT", "--svg", "OUT.svg", "P_t.dat"}}) {
        const CommandRun run = run_command(dir.path, args, "", CLVIEW_BINARY);
        EXPECT_EQ(run.exit_status, 1) << run.err;
        // Refused before any work: no summary, no check.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "clview: OUT.svg exists and is not a picture clview wrote; it is left as it is\n");
        EXPECT_EQ(dir.read("OUT.svg"), c.bytes);
        EXPECT_EQ(dir.names(), before);
    }
}

std::string picture_with(std::string picture, const std::string& from, const std::string& to)
{
    const std::size_t at = picture.find(from);
    if (at != std::string::npos) picture.replace(at, from.size(), to);
    return picture;
}

// The cases that need a picture of clview's are made in the test itself;
// these are files any slip may name.
INSTANTIATE_TEST_SUITE_P(
    Files, ClviewPictureTarget,
    ::testing::Values(PictureTargetCase{"part_program", part_program}, PictureTargetCase{"empty", ""},
                      PictureTargetCase{"cutter_location_file",
                                        "3 3##\r\n      TOOLNO/T1\r\n      FROM/0.00,0.00,0.00\r\n      FINI"},
                      PictureTargetCase{
                          "svg_of_another_program",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "width=\"10\" height=\"10\">\n<title>a drawing</title>\n</svg>\n"},
                      PictureTargetCase{"declaration_alone", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"}),
    case_name<PictureTargetCase>);

TEST(ClviewPictureTarget, RefusesAPictureWhoseHeadWasEdited)
{
    ScratchDir dir;
    convert_part(dir);
    const std::string own = clview_picture();
    ASSERT_FALSE(own.empty());
    // Each of the three lines that make a picture clview's, changed.
    for (const std::string& edited : {picture_with(own, "encoding=\"UTF-8\"", "encoding=\"utf-8\""),
                                      picture_with(own, "font-family=\"DejaVu Sans", "font-family=\"Serif"),
                                      picture_with(own, ": the path in the XY plane</title>", ": my notes</title>")}) {
        ASSERT_NE(edited, own);
        dir.write("OUT.svg", edited);
        const CommandRun run = run_command(dir.path, {"--svg", "OUT.svg", "P_t.dat"}, "", CLVIEW_BINARY);
        EXPECT_EQ(run.exit_status, 1) << run.err;
        EXPECT_EQ(dir.read("OUT.svg"), edited);
    }
}

TEST(ClviewPictureTarget, ReplacesItsOwnPictureAndCreatesANewOne)
{
    ScratchDir dir;
    convert_part(dir);
    const std::string own = clview_picture();
    dir.write("OUT.svg", own);
    CommandRun run = run_command(dir.path, {"--svg", "OUT.svg", "P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    const std::string replaced = dir.read("OUT.svg");
    EXPECT_NE(replaced, own);
    EXPECT_NE(replaced.find("<title>P_t.dat: the path in the XY plane</title>"), std::string::npos);
    // The picture just written is one of its own too: drawn again, the same bytes.
    run = run_command(dir.path, {"--svg", "OUT.svg", "P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(dir.read("OUT.svg"), replaced);
    run = run_command(dir.path, {"--svg", "NEW.svg", "P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(dir.read("NEW.svg"), replaced);
}

// The backplot page likewise: it replaces a page of clview's own only, and
// refuses any other file, an HTML page of another program among them, before
// any work, leaving it as it was.
TEST(ClviewPageTarget, ReplacesOnlyAPageOfItsOwn)
{
    ScratchDir dir;
    convert_part(dir);
    const std::string others[] = {part_program, "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<title>notes</title>\n",
                                  clview_picture(), ""};
    for (const std::string& other : others) {
        dir.write("OUT.html", other);
        const CommandRun run = run_command(dir.path, {"--html", "OUT.html", "P_t.dat"}, "", CLVIEW_BINARY);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "clview: OUT.html exists and is not a page clview wrote; it is left as it is\n");
        EXPECT_EQ(dir.read("OUT.html"), other);
    }
    std::filesystem::remove(dir.path / "OUT.html");
    CommandRun run = run_command(dir.path, {"--html", "OUT.html", "P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    const std::string page = dir.read("OUT.html");
    EXPECT_NE(page.find("<title>P_t.dat: backplot</title>"), std::string::npos);
    run = run_command(dir.path, {"--html", "OUT.html", "P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(dir.read("OUT.html"), page);
}

// --- ncsplit ---------------------------------------------------------------

TEST(NcsplitExistingFixed, IsRefusedWithoutForceBeforeAnythingIsRead)
{
    ScratchDir dir;
    dir.write("PART.TXT", bad_arc);
    dir.write("OTHER.TXT", part_program);
    const CommandRun run = run_command(dir.path, {"PART.TXT", "OTHER.TXT"}, "", NCSPLIT_BINARY);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    // The message alone: no report of the repair, which was not made.
    EXPECT_EQ(run.err, "ncsplit: OTHER.TXT exists and is not replaced without -f (--force)\n");
    EXPECT_EQ(dir.read("OTHER.TXT"), part_program);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"OTHER.TXT", "PART.TXT"}));
    // Not even read: a part program that is missing is not what is said.
    const CommandRun missing = run_command(dir.path, {"NONE.TXT", "OTHER.TXT"}, "", NCSPLIT_BINARY);
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_EQ(missing.err, run.err);
}

TEST(NcsplitExistingFixed, IsReplacedWithForce)
{
    ScratchDir dir;
    dir.write("PART.TXT", bad_arc);
    const CommandRun fresh = run_command(dir.path, {"PART.TXT", "NEW.TXT"}, "", NCSPLIT_BINARY);
    ASSERT_EQ(fresh.exit_status, 0) << fresh.err;
    const std::string repaired = dir.read("NEW.TXT");
    ASSERT_NE(repaired, bad_arc);
    for (const char* force : {"-f", "--force"}) {
        dir.write("FIXED.TXT", part_program);
        const CommandRun run = run_command(dir.path, {force, "PART.TXT", "FIXED.TXT"}, "", NCSPLIT_BINARY);
        EXPECT_EQ(run.exit_status, 0) << force << run.err;
        EXPECT_EQ(run.err, fresh.err) << force;
        EXPECT_EQ(dir.read("FIXED.TXT"), repaired) << force;
        // The option after the names counts alike.
        dir.write("FIXED.TXT", part_program);
        EXPECT_EQ(run_command(dir.path, {"PART.TXT", "FIXED.TXT", force}, "", NCSPLIT_BINARY).exit_status, 0);
        EXPECT_EQ(dir.read("FIXED.TXT"), repaired) << force;
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"FIXED.TXT", "NEW.TXT", "PART.TXT"}));
}

TEST(NcsplitExistingFixed, ReportOnlyNeedsNoForce)
{
    ScratchDir dir;
    dir.write("PART.TXT", bad_arc);
    dir.write("FIXED.TXT", part_program);
    const CommandRun run = run_command(dir.path, {"--report-only", "PART.TXT", "FIXED.TXT"}, "", NCSPLIT_BINARY);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(dir.read("FIXED.TXT"), part_program);
}

struct ReplyCase {
    const char* name;
    const char* reply; // typed at the question
    bool replaced;
};

class NcsplitAsksAtATerminal : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(NcsplitAsksAtATerminal, ReplacesOnlyAfterAYes)
{
    if (testing_windows_build_of(NCSPLIT_BINARY)) GTEST_SKIP() << "a Linux pseudo-terminal";
    const ReplyCase& c = GetParam();
    ScratchDir dir;
    dir.write("PART.TXT", bad_arc);
    dir.write("FIXED.TXT", part_program);
    PtyOptions options;
    options.args = {"PART.TXT", "FIXED.TXT"};
    options.environment = {"LC_ALL=C"};
    PtyRun run = pty_start(dir.path, NCSPLIT_BINARY, options);
    ASSERT_TRUE(pty_wait_for(run, "FIXED.TXT exists: replace it? [y/N] ")) << run.shown;
    EXPECT_EQ(run.shown, "FIXED.TXT exists: replace it? [y/N] ");
    pty_type(run, c.reply);
    const int status = pty_finish(run);
    if (c.replaced) {
        EXPECT_EQ(status, 0) << run.shown;
        EXPECT_NE(dir.read("FIXED.TXT"), part_program);
        EXPECT_NE(run.shown.find("PART.TXT:1: split into 2 arcs"), std::string::npos) << run.shown;
    } else {
        EXPECT_EQ(status, 1) << run.shown;
        EXPECT_EQ(dir.read("FIXED.TXT"), part_program);
        EXPECT_NE(run.shown.find("ncsplit: FIXED.TXT exists and was not replaced\n"), std::string::npos) << run.shown;
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"FIXED.TXT", "PART.TXT"}));
}

INSTANTIATE_TEST_SUITE_P(Replies, NcsplitAsksAtATerminal,
                         ::testing::Values(ReplyCase{"y", "y\n", true}, ReplyCase{"yes", "yes\n", true},
                                           ReplyCase{"capital_y", " Y\n", true}, ReplyCase{"n", "n\n", false},
                                           ReplyCase{"empty", "\n", false}, ReplyCase{"other", "ok\n", false},
                                           ReplyCase{"end_of_input", "\x04", false}),
                         case_name<ReplyCase>);

} // namespace
