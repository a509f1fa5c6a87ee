// clview end to end: a file compared with the conversion of its part program
// by the real nc2cl, the controller given or inferred, the first difference.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/clview_run.h"
#include "support/run_binary.h"

namespace {

// Converted for controller 2, yet the report names both: a program without feeds leaves nothing in
// the file to tell H33 from H55. The four statements are the header, TOOLNO, FROM and FINI, and
// the start point typed to nc2cl comes back out of FROM.
TEST(ClviewProgram, EmptyProgramMatchesItsFourLineFile)
{
    ScratchDir dir;
    convert(dir, "", "2 T5 0 0 20");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    // Named, as nc2cl names it: the file has no move (status 3).
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(from_heading(run.out, "Part program"),
              lines({"Part program PART1.TXT, controller H33 or H55 (both give this file), start point 0.00,0.00,20.00 "
                     "(from FROM)",
                     "  the file is exactly what nc2cl writes for this program: 4 statements from 0 blocks",
                     "PART1.TXT: not a single block in the part program: the file has no move", "",
                     "Arc check: 0 blocks in arc mode, none reported", "", "Word check: 0 blocks, none reported"}));
}

// One file checked against a program or controller that does not give it. The file is converted
// for controller 1 in all the cases, so a case gets its mismatch from a different checked program
// or from giving controller 2.
struct MismatchCase {
    const char* name;
    std::string converted;           // the program the file was converted from
    std::string checked;             // the program it is checked against
    std::string controller;          // --controller, or empty
    std::vector<std::string> replay; // the replay section up to the arc check
};

class ClviewMismatch : public ::testing::TestWithParam<MismatchCase> {};

TEST_P(ClviewMismatch, ShowsTheFirstDifferingLine)
{
    const MismatchCase& c = GetParam();
    ScratchDir dir;
    convert(dir, c.converted, "1 T5 0 0 20");
    // The checked program goes to a file of its own, so that PART1.TXT keeps the program the file
    // really came from and the report has to name OTHER.TXT.
    dir.write("OTHER.TXT", c.checked);
    std::vector<std::string> args = {"--program", "OTHER.TXT", "PART1_t.dat"};
    if (!c.controller.empty()) args.insert(args.begin(), {"--controller", c.controller});
    ViewRun run = run_clview(dir.path, args);
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_EQ(run.err, "");
    const std::string replay = from_heading(run.out, "Part program");
    // The + 1 keeps the line feed that ends the last replay line and drops the blank line after
    // it. Were the arc check missing, npos + 1 would wrap to 0 and the empty text would fail
    // against the expected lines.
    EXPECT_EQ(replay.substr(0, replay.find("\n\nArc check:") + 1), lines(c.replay));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ClviewMismatch,
    ::testing::Values(
        MismatchCase{"other_end_point",
                     "G01 X500 Y300 F250\nX250 Y-100\n",
                     "G01 X500 Y300 F250\nX250 Y-200\n",
                     "",
                     {"Part program OTHER.TXT, controller H33 (neither controller gives this file; H33 comes closer), "
                      "start point 0.00,0.00,20.00 (from FROM)",
                      "  MISMATCH: the file is not what nc2cl writes for this program",
                      "  first difference at line 6:", "    file        \"      GOTO/7.50,2.00,20.00\"",
                      "    conversion  \"      GOTO/7.50,1.00,20.00\""}},
        MismatchCase{"one_block_more_in_the_program",
                     "G01 X500 Y300\n",
                     "G01 X500 Y300\nX250 Y-100\n",
                     "",
                     {"Part program OTHER.TXT, controller H33 (neither controller gives this file; H33 comes closer), "
                      "start point 0.00,0.00,20.00 (from FROM)",
                      "  MISMATCH: the file is not what nc2cl writes for this program", "  first difference at line 5:",
                      "    file        \"      FINI\"", "    conversion  \"      GOTO/7.50,2.00,20.00\""}},
        MismatchCase{"wrong_controller_given",
                     "G01 X500 F512\n",
                     "G01 X500 F512\n",
                     "2",
                     {"Part program OTHER.TXT, controller H55 (given), start point 0.00,0.00,20.00 (from FROM)",
                      "  MISMATCH: the file is not what nc2cl writes for this program", "  first difference at line 4:",
                      "    file        \"      FEDRAT/12.0\"", "    conversion  \"      FEDRAT/512.0\""}}),
    case_name<MismatchCase>);

// F512 is the whole evidence here: it becomes FEDRAT/12.0 for H33 and FEDRAT/512.0 for H55, so
// exactly one controller gives each file back. A feed that both read alike, such as F250, would be
// reported as "both give this file" instead.
TEST(ClviewProgram, InfersTheControllerFromTheFeeds)
{
    ScratchDir dir;
    dir.write("P.TXT", "G01 X500 F512\n");
    run_binary(dir.path, "P.TXT 1 T5 0 0 0\n");
    ViewRun h33 = run_clview(dir.path, {"--program", "P.TXT", "P_t.dat"});
    EXPECT_EQ(h33.exit_status, 0);
    EXPECT_NE(h33.out.find("controller H33 (inferred from the file)"), std::string::npos) << h33.out;

    // Writes P_t.dat anew from the same program, so the run below must come to the other
    // controller from the file's contents alone.
    run_binary(dir.path, "P.TXT 2 T5 0 0 0\n");
    ViewRun h55 = run_clview(dir.path, {"--program", "P.TXT", "P_t.dat"});
    EXPECT_EQ(h55.exit_status, 0);
    EXPECT_NE(h55.out.find("controller H55 (inferred from the file)"), std::string::npos) << h55.out;
    // Also covers the spelling of the options with an equals sign; the other runs pass the value
    // as a separate argument.
    ViewRun given = run_clview(dir.path, {"--controller=2", "--program=P.TXT", "P_t.dat"});
    EXPECT_EQ(given.exit_status, 0);
    EXPECT_NE(given.out.find("controller H55 (given)"), std::string::npos) << given.out;
}

// Whichever controller the check infers, and in whatever order it tries
// them, it reports and draws exactly what the check under that controller
// given reports and draws; the controller's line alone differs.
struct InferenceCase {
    // The note must be the exact text between "controller " and ", start point", because the test
    // both looks for it and replaces it.
    const char* name;
    std::string converted;  // the program the file was converted from
    std::string replies;    // of the conversion: controller, tool, start point
    std::string checked;    // the program the file is checked against
    std::string controller; // the one the check should take
    std::string note;       // of the controller's line
};

class ClviewInference : public ::testing::TestWithParam<InferenceCase> {};

// Runs the check twice on one file, first inferring the controller and then with the expected one
// given, and rewrites the two known differences in the text, the controller's note and the
// picture's name. What is left must agree byte for byte, so a trace of the other controller's
// trial in the report or the drawing would show.
TEST_P(ClviewInference, ReportsAndDrawsAsTheControllerGiven)
{
    const InferenceCase& c = GetParam();
    ScratchDir dir;
    convert(dir, c.converted, c.replies);
    dir.write("OTHER.TXT", c.checked);
    // The pictures get different names so that the second run does not overwrite the first before
    // they are compared.
    ViewRun inferred = run_clview(dir.path, {"--program", "OTHER.TXT", "--svg", "inferred.svg", "PART1_t.dat"});
    ViewRun given = run_clview(
        dir.path, {"--program", "OTHER.TXT", "--controller", c.controller, "--svg", "given.svg", "PART1_t.dat"});
    EXPECT_EQ(inferred.exit_status, given.exit_status);
    EXPECT_EQ(inferred.err, "");
    const std::string controller_line = "controller " + c.note + ", start point";
    // Must stop the test, not just fail it: the replacement below uses the position of the note,
    // and std::string::replace throws when that position is npos.
    ASSERT_NE(inferred.out.find(controller_line), std::string::npos) << inferred.out;
    std::string out = inferred.out;
    // Turns, for example, "H55 (inferred from the file)" into "H55 (given)", which is what the
    // second run prints.
    out.replace(out.find(c.note), c.note.size(), std::string(c.controller == "1" ? "H33" : "H55") + " (given)");
    std::string given_out = given.out;
    // 9 is the length of "given.svg". The picture's name appears in the report, so it has to be
    // levelled as well.
    given_out.replace(given_out.find("given.svg"), 9, "inferred.svg");
    EXPECT_EQ(out, given_out);
    // The drawings are compared without any rewriting, so a picture must not tell whether the
    // controller was inferred or given.
    EXPECT_EQ(dir.read("inferred.svg"), dir.read("given.svg"));
}

// When neither controller gives the file, the one whose conversion agrees further on is taken. In
// neither_h55_closer the file holds FEDRAT/512.0: H33 already differs there, H55 only at the last
// point. In neither_at_the_first_feed F513 gives that statement under neither controller, both
// fail at the same line, and the tie goes to H33 although the file was made for H55. With
// both_give, too, the check must act as controller 1.
INSTANTIATE_TEST_SUITE_P(
    Files, ClviewInference,
    ::testing::Values(InferenceCase{"h33_gives", "G01 X500 F512\nG02 X500 Y500 J500\n", "1 T5 0 0 20",
                                    "G01 X500 F512\nG02 X500 Y500 J500\n", "1", "H33 (inferred from the file)"},
                      InferenceCase{"h55_gives", "G01 X500 F512\nG02 X500 Y500 J500\n", "2 T5 0 0 20",
                                    "G01 X500 F512\nG02 X500 Y500 J500\n", "2", "H55 (inferred from the file)"},
                      InferenceCase{"both_give", "G01 X500 F250\nG03 X-500 Y500 I-500\n", "2 T5 0 0 20",
                                    "G01 X500 F250\nG03 X-500 Y500 I-500\n", "1", "H33 or H55 (both give this file)"},
                      InferenceCase{"neither_h55_closer", "G01 X500 F512\nG02 X500 Y500 J500\nX250 Y-100\n",
                                    "2 T5 0 0 20", "G01 X500 F512\nG02 X500 Y500 J500\nX250 Y-200\n", "2",
                                    "H55 (neither controller gives this file; H55 comes closer)"},
                      InferenceCase{"neither_h33_closer", "G01 X500 F512\nG02 X500 Y500 J500\nX250 Y-100\n",
                                    "1 T5 0 0 20", "G01 X500 F512\nG02 X500 Y500 J500\nX250 Y-200\n", "1",
                                    "H33 (neither controller gives this file; H33 comes closer)"},
                      InferenceCase{"neither_at_the_first_feed", "G01 X500 F512\n", "2 T5 0 0 20", "G01 X500 F513\n",
                                    "1", "H33 (neither controller gives this file; H33 comes closer)"}),
    case_name<InferenceCase>);

// Without a picture the file is summed up in the reading beside its
// conversion; with one it is summed up first. Both ways tell the same, a
// damaged file and a missing program among them: what the summary refuses
// is the only message, and a program that cannot be read is told after the
// summary.
struct OneReadingCase {
    const char* name;
    std::string program;                      // the part program checked, as PART1.TXT
    // Called for each case without a test for an empty function, which would throw; a case without
    // damage therefore passes untouched.
    std::function<void(std::string&)> damage; // done to the converted file
    bool remove_program;                      // the program is gone when the file is checked
};

class ClviewOneReading : public ::testing::TestWithParam<OneReadingCase> {};

// Checks the same file without and with --svg, which selects the two ways of reading, and wants
// the same status, messages and report from both. The file always comes from the same three blocks
// for controller 2; only the damage and the checked program vary.
TEST_P(ClviewOneReading, TellsWhatTheSummaryFirstTells)
{
    const OneReadingCase& c = GetParam();
    ScratchDir dir;
    convert(dir, "G01 X500 Y300 F250\nG02 X500 Y500 J500\nX250 Y-100\n", "2 T5 0 0 20");
    std::string file = dir.read("PART1_t.dat");
    c.damage(file);
    dir.write("PART1_t.dat", file);
    // Comes after the conversion, which needed its own program under this name. From here on
    // PART1.TXT is the program to check against, and it may be removed again below.
    dir.write("PART1.TXT", c.program);
    if (c.remove_program) std::filesystem::remove(dir.path / "PART1.TXT");
    ViewRun one = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    ViewRun first = run_clview(dir.path, {"--program", "PART1.TXT", "--svg", "p.svg", "PART1_t.dat"});
    EXPECT_EQ(one.exit_status, first.exit_status);
    EXPECT_EQ(one.err, first.err);
    const std::string picture_line = "\nPicture written to p.svg\n";
    std::string first_out = first.out;
    // The picture's line is taken off only where it ends the output, since a refused file may end
    // without one. The size is tested first because the unsigned subtraction would wrap on a
    // shorter output and compare would throw.
    if (first_out.size() >= picture_line.size() &&
        first_out.compare(first_out.size() - picture_line.size(), picture_line.size(), picture_line) == 0) {
        first_out.resize(first_out.size() - picture_line.size());
    }
    EXPECT_EQ(one.out, first_out);
    // Two runs that both said nothing would agree as well; this keeps such a pair from passing.
    EXPECT_NE(one.out + one.err, "");
}

const auto untouched = [](std::string&) {};

// The damage relies on the layout nc2cl writes, which has no line end after FINI. So the line
// added after FINI brings its own \r\n first, and cutting 3 bytes leaves just the F of FINI. The
// bad number goes into the last GOTO, found with rfind, so that the reading has passed good
// statements and possibly a first difference before it meets the error.
INSTANTIATE_TEST_SUITE_P(
    Files, ClviewOneReading,
    ::testing::Values(
        OneReadingCase{"matching", "G01 X500 Y300 F250\nG02 X500 Y500 J500\nX250 Y-100\n", untouched, false},
        OneReadingCase{"mismatching", "G01 X500 Y300 F250\nG02 X500 Y500 J500\nX250 Y-200\n", untouched, false},
        OneReadingCase{"cut_short", "G01 X500 Y300 F250\n", [](std::string& f) { f.resize(f.size() / 2); }, false},
        OneReadingCase{"a_line_after_fini", "G01 X500 Y300 F250\n",
                       [](std::string& f) { f += "\r\n      GOTO/1.00,2.00,3.00\r\n"; }, false},
        OneReadingCase{"a_bad_number_late", "G01 X500 Y300 F250\n",
                       [](std::string& f) { f.replace(f.rfind("GOTO/"), 5, "GOTO/x"); }, false},
        OneReadingCase{"a_bad_start_point", "G01 X500 Y300 F250\n",
                       [](std::string& f) { f.replace(f.find("FROM/"), 5, "FROM/+"); }, false},
        OneReadingCase{"no_program", "", untouched, true},
        OneReadingCase{"no_program_and_a_bad_file", "", [](std::string& f) { f.resize(f.size() - 3); }, true}),
    case_name<OneReadingCase>);

TEST(ClviewProgram, TamperedFileIsAMismatch)
{
    ScratchDir dir;
    convert(dir, "G01 X500 Y300 F250\nX250 Y-100\n", "2 T5 0 0 20");
    std::string file = dir.read("PART1_t.dat");
    file.replace(file.find("GOTO/5.00"), 9, "GOTO/5.01");
    dir.write("PART1_t.dat", file);
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_NE(run.out.find("  first difference at line 5:\n    file        \"      GOTO/5.01,3.00,20.00\"\n"
                           "    conversion  \"      GOTO/5.00,3.00,20.00\"\n"),
              std::string::npos)
        << run.out;
}

// Line ends do not count in the comparison: neither \n in place of \r\n nor a line end added after
// FINI makes a difference.
TEST(ClviewProgram, FileWithLineFeedsOnlyStillMatches)
{
    ScratchDir dir;
    convert(dir, "G01 X500 Y300 F250\nX250 Y-100\n", "2 T5 0 0 20");
    std::string file = dir.read("PART1_t.dat");
    // Erasing the \r moves its \n to the same position, so the search can go on from there without
    // skipping or repeating a pair.
    for (std::size_t at = file.find("\r\n"); at != std::string::npos; at = file.find("\r\n", at)) file.erase(at, 1);
    dir.write("PART1_t.dat", file + "\n");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("the file is exactly what nc2cl writes"), std::string::npos) << run.out;
}

// FROM shows two decimals; a start typed with more can be given.
TEST(ClviewProgram, StartPointWithMoreDecimalsThanFromShows)
{
    ScratchDir dir;
    convert(dir, "X100\n", "2 T5 0.014 0 0");
    // Pins the premise in exact bytes: 0.014 is shown as 0.01 in FROM, while the move of 1.00 was
    // added to the full value and gave 1.01. It also fixes the layout, with \r\n between lines and
    // nothing after FINI.
    ASSERT_EQ(dir.read("PART1_t.dat"), "3 3##\r\n      TOOLNO/T5\r\n      FROM/0.01,0.00,0.00\r\n"
                                       "      GOTO/1.01,0.00,0.00\r\n      FINI");
    // Without --start the replay begins at the 0.01 read from FROM, and X100 then comes out as
    // 1.00 instead of 1.01. The mismatch is expected: two decimals do not hold the start the
    // converter worked from.
    ViewRun from_file = run_clview(dir.path, {"--program", "PART1.TXT", "PART1_t.dat"});
    EXPECT_EQ(from_file.exit_status, 3);
    EXPECT_NE(from_file.out.find("    file        \"      GOTO/1.01,0.00,0.00\"\n"
                                 "    conversion  \"      GOTO/1.00,0.00,0.00\"\n"),
              std::string::npos)
        << from_file.out;

    // The replay uses 0.014 in full and matches, though the report still shows the start with two
    // decimals.
    ViewRun given = run_clview(dir.path, {"--program", "PART1.TXT", "--start", "0.014,0,0", "PART1_t.dat"});
    EXPECT_EQ(given.exit_status, 0) << given.out;
    EXPECT_NE(given.out.find("start point 0.01,0.00,0.00 (given)\n  the file is exactly what nc2cl writes"),
              std::string::npos)
        << given.out;
}

// Part programs of random blocks, converted by nc2cl: the replay gives every
// file back exactly, so that the statements clview attributes to blocks are
// the ones the converter wrote for them.
TEST(ClviewProgram, ReplayGivesBackWhatTheConverterWrote)
{
    // The fixed seed repeats the same programs on every run, so a failure can be reproduced; the
    // failing program is printed as well.
    std::mt19937 random(1999);
    const auto pick = [&random](std::initializer_list<const char*> words) {
        return std::string(*(words.begin() + random() % words.size()));
    };
    // Words are appended piece by piece: g++ 12 warns wrongly about "X" + text + " ".
    const auto word = [&random](std::string& block, char letter, int limit) {
        // Draws a whole number from -limit to limit: with 3000 the remainder runs from 0 to 6000
        // and the result from -3000 to 3000. The cast to int comes before the subtraction, because
        // the generator's values are unsigned and a negative result would wrap.
        block += letter;
        block += std::to_string(static_cast<int>(random() % (2 * limit + 1)) - limit);
        block += ' ';
    };
    for (int round = 0; round < 40; ++round) {
        std::string program;
        const int blocks = 1 + static_cast<int>(random() % 40);
        for (int b = 0; b < blocks; ++b) {
            std::string block;
            // Each part of a block is drawn independently, so blocks may be empty, carry centre
            // words without an end point, or hold two G codes in one word.
            if (random() % 3 == 0) block += pick({"G01 ", "G02 ", "G03 ", "G04 ", "G17 ", "G18 ", "G19 ", "G1G3 "});
            if (random() % 3 != 0) word(block, 'X', 3000);
            if (random() % 3 != 0) word(block, 'Y', 3000);
            if (random() % 5 == 0) word(block, 'Z', 500);
            if (random() % 2 == 0) word(block, 'I', 3000);
            if (random() % 2 == 0) word(block, 'J', 3000);
            if (random() % 6 == 0) block += pick({"F512 ", "F412 ", "F4712 ", "F250 ", "F0 ", "F12.5 "});
            // Puts a word behind at least 90 blanks, far to the right in the block. Converter and
            // replay must treat so long a block alike.
            if (random() % 12 == 0) block += std::string(90 + random() % 30, ' ') + "X100";
            // Mixes the three line ends within one program; \n is listed twice to come up in half
            // of the draws.
            program += block + pick({"\n", "\n", "\r\n", "\r"});
        }
        const std::string controller = random() % 2 == 0 ? "1" : "2";
        // X is 0.00 to 49.99, Y is -0.25 to -99.25 and Z a whole number up to 29. None needs more
        // than the two decimals FROM shows, which matters because the check below gets no --start
        // and takes the start point from the file.
        const std::string start = std::to_string(random() % 5000 / 100.0) + " -" + std::to_string(random() % 100) +
                                  ".25 " + std::to_string(random() % 30);
        ScratchDir dir;
        dir.write("P.TXT", program);
        BinaryRun converted = run_binary(dir.path, "P.TXT " + controller + " T9 " + start + "\n");
        // Status 3 is accepted because random blocks may well give a program that nc2cl converts
        // but reports on, such as one without a move.
        ASSERT_TRUE(converted.exit_status == 0 || converted.exit_status == 3);
        ViewRun run = run_clview(dir.path, {"--program", "P.TXT", "P_t.dat"});
        ASSERT_NE(run.exit_status, 2) << run.err;
        // The sentence decides, not the exit status: a file that matches exactly can still end
        // with 3, as the empty program's does.
        EXPECT_NE(run.out.find("\n  the file is exactly what nc2cl writes for this program:"), std::string::npos)
            << program << "\n"
            << run.out;
    }
}

// Splits at \r\n and keeps the last line even without a line end, as FINI stands. "A\r\nB" gives A
// and B; a \r\n at the very end adds no empty line, and empty bytes give no lines.
std::vector<std::string> file_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(at, end - at));
        at = end == bytes.size() ? end : end + 2;
    }
    return lines;
}

// Puts \r\n between lines but not after the last, so that a file from nc2cl passes through
// file_lines and back unchanged. The test is i + 1 < size because size - 1 would wrap for an empty
// vector.
std::string joined(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) bytes += lines[i] + (i + 1 < lines.size() ? "\r\n" : "");
    return bytes;
}

struct DifferenceCase {
    const char* name;
    // Changes the file's lines; gives the 0-based line of the first
    // difference and what the file and the conversion hold there ("" for nothing).
    void (*change)(std::vector<std::string>& lines, std::size_t& line, std::string& file, std::string& conversion);
};

class ClviewFirstDifference : public ::testing::TestWithParam<DifferenceCase> {};

// The file is compared with the conversion as both come; the report names
// the first difference only, as far on in the file as it stands.
TEST_P(ClviewFirstDifference, IsReportedAlone)
{
    std::string program = "G01 F250\n";
    // Every move raises Y, by 0.07 or 0.03, so all 3000 points differ even at two decimals. A case
    // that leaves a point out therefore always leaves a different one at its place.
    for (int i = 0; i < 3000; ++i) program += i % 2 == 0 ? "X100 Y7\n" : "X-50 Y3\n";
    ScratchDir dir;
    convert(dir, program, "1 T1 0 0 0");
    std::vector<std::string> lines = file_lines(dir.read("PART1_t.dat"));
    const std::vector<std::string> converted = lines;
    std::size_t line = 0;
    std::string file, conversion;
    GetParam().change(lines, line, file, conversion);
    dir.write("PART1_t.dat", joined(lines));

    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "--svg", "diff.svg", "PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 3) << run.err;
    // The cases count lines from 0 and the report from 1. The text runs on to the arc check, so
    // nothing more may stand between the first difference and that section.
    std::string expected =
        "  MISMATCH: the file is not what nc2cl writes for this program\n  first difference at line " +
        std::to_string(line + 1) + ":\n";
    if (!file.empty()) expected += "    file        \"" + file + "\"\n";
    if (!conversion.empty()) expected += "    conversion  \"" + conversion + "\"\n";
    expected += "\nArc check:";
    EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
    // The one occurrence is in "first difference at line"; a second report would raise the count.
    EXPECT_EQ(count_of(run.out, "difference"), 1u);
    // The comma ends the number, so that a longer one beginning with the same digits does not
    // pass.
    EXPECT_NE(dir.read("diff.svg").find("MISMATCH at line " + std::to_string(line + 1) + ","), std::string::npos);
}

// In each case the conversion's text is saved before the lines are changed, and the file's text is
// read after it. The order matters, since both come from the same place in the same vector.
INSTANTIATE_TEST_SUITE_P(
    Files, ClviewFirstDifference,
    ::testing::Values(
        DifferenceCase{"a_point_changed_far_on",
                       [](std::vector<std::string>& l, std::size_t& line, std::string& file, std::string& conversion) {
                           line = 2500;
                           conversion = l[line];
                           l[line] = "      GOTO/1.00,2.00,0.00";
                           l[line + 7] = "      GOTO/3.00,4.00,0.00"; // a second difference goes unreported
                           file = l[line];
                       }},
        DifferenceCase{"a_point_left_out",
                       [](std::vector<std::string>& l, std::size_t& line, std::string& file, std::string& conversion) {
                           // Once the point is erased the next one moves up to this index, so the
                           // file shows the following point where the conversion still has the one
                           // left out.
                           line = 1234;
                           conversion = l[line];
                           l.erase(l.begin() + static_cast<std::ptrdiff_t>(line));
                           file = l[line];
                       }},
        DifferenceCase{"a_point_more_before_fini",
                       [](std::vector<std::string>& l, std::size_t& line, std::string& file, std::string& conversion) {
                           // Taken before the insertion, this is the index of FINI. The extra
                           // point then stands there, so the file shows a GOTO against the
                           // conversion's FINI.
                           line = l.size() - 1;
                           conversion = l[line];
                           l.insert(l.end() - 1, "      GOTO/1.00,2.00,0.00");
                           file = l[line];
                       }},
        DifferenceCase{"a_feed_more_at_the_start",
                       [](std::vector<std::string>& l, std::size_t& line, std::string& file, std::string& conversion) {
                           // Index 3 is the fourth line, directly after the header, TOOLNO and
                           // FROM. The added feed shifts all the lines after it, yet only this one
                           // may be reported.
                           line = 3;
                           conversion = l[line];
                           l.insert(l.begin() + 3, "      FEDRAT/99.0");
                           file = l[line];
                       }}),
    case_name<DifferenceCase>);

} // namespace
