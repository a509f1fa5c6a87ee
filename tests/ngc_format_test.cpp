// `nc2cl --format ngc` through the real binary: the exact bytes of the
// G-code for each kind of block, what standard error and the status say,
// the name rule, -o, and the files it never writes: none for a program with a
// block the converter warns about or of another dialect, none over a .ngc
// that nc2cl did not write, no temporary left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/batch_totals.h"
#include "support/case_name.h"
#include "support/cp866_text.h"
#include "support/ngc_reader.h"
#include "support/pty_run.h"
#include "support/run_binary.h"

namespace {

std::vector<std::string> ngc_args(const std::string& controller, const std::string& start,
                                  const std::vector<std::string>& files)
{
    std::vector<std::string> args = {"--format", "ngc", "-c", controller, "-t", "T5", "-s", start};
    args.insert(args.end(), files.begin(), files.end());
    return args;
}

const std::string part1_ngc = "(nc2cl: PART1.TXT, H55, tool T5)\n"
                              "G21 G90 G17 G94\n"
                              "G0 X0 Y0 Z20\n"
                              "F250\n"
                              "G1 X5 Y3 Z20\n"
                              "G1 X7.5 Y2 Z20\n"
                              "M2\n";

TEST(NgcFormat, Part1IsItsProgramInGCode)
{
    ScratchDir dir;
    dir.write("PART1.TXT", read_file(std::filesystem::path(NC2CL_EXAMPLES) / "PART1.TXT"));
    const CommandRun run = run_command(dir.path, ngc_args("2", "0,0,20", {"PART1.TXT"}));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, cp866("Файл PART1.ngc записан на диск!\n"));
    EXPECT_EQ(dir.read("PART1.ngc"), part1_ngc);
    // Only the G-code: no cutter-location file, no temporary.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"PART1.TXT", "PART1.ngc"}));
}

TEST(NgcFormat, AptIsTheDefaultAndTheClFile)
{
    ScratchDir dir;
    dir.write("P.TXT", "G01 X500 Y300 F250\nX250 Y-100\n");
    const CommandRun apt = run_command(dir.path, {"--format", "apt", "-c", "2", "-t", "T5", "-s", "0,0,20", "P.TXT"});
    EXPECT_EQ(apt.exit_status, 0);
    const std::string cl = dir.read("P_t.dat");
    const CommandRun plain = run_command(dir.path, {"-c", "2", "-t", "T5", "-s", "0,0,20", "P.TXT"});
    EXPECT_EQ(plain.exit_status, 0);
    EXPECT_EQ(dir.read("P_t.dat"), cl);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"P.TXT", "P_t.dat"}));
}

struct NgcCase {
    const char* name;
    const char* controller;
    const char* start;
    std::string program;
    int exit_status;
    std::string body; // between the rapid move to the start and M2
    std::string err;  // standard error, code page 866 where the converter's own
};

class NgcBlocks : public ::testing::TestWithParam<NgcCase> {};

// Each kind of block, its G-code and what is said of it.
TEST_P(NgcBlocks, AreWrittenAsTheConverterTakesThem)
{
    const NgcCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", c.program);
    const CommandRun run = run_command(dir.path, ngc_args(c.controller, c.start, {"P.TXT"}));
    EXPECT_EQ(run.exit_status, c.exit_status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, cp866("Файл P.ngc записан на диск!\n"));
    const std::string ngc = dir.read("P.ngc");
    const std::size_t body = ngc.find('\n', ngc.find("\nG0 ") + 1) + 1;
    EXPECT_EQ(ngc.substr(body), c.body + "M2\n");
    // Every line one statement of the grammar, a comment one comment.
    EXPECT_EQ(read_ngc(ngc).fault, "");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"P.TXT", "P.ngc"}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NgcBlocks,
    ::testing::Values(
        // The quarter arc of the converter's worked example, counter-clockwise
        // around (20, 25); then back clockwise from the top.
        NgcCase{"followed_arcs", "2", "25,25,2.5", "G03 X-500 Y500 I500 F300\nG02 X500 Y-500 J500\n", 0,
                "F300\nG3 X20 Y30 I-5 J0\nG2 X25 Y25 I0 J-5\n", ""},
        // The whole arc at the height of its end, as the CL file has it.
        NgcCase{"arc_with_a_z_word", "2", "25,25,2.5", "F300\nG03 X-500 Y500 I500 Z-100\n", 0,
                "F300\nG1 Z1.5\nG3 X20 Y30 I-5 J0\n", ""},
        // H33 feed codes decoded, a repeated feed left out, a dwell of 2.5 s.
        NgcCase{"feeds_and_dwell", "1", "0,0,0", "G01 X100 F512\nG04 X250\nY100 F512\nX-100 F312\nZ-50 F4712\n", 0,
                "F12\nG1 X1 Y0 Z0\nG4 P2.5\nG1 X1 Y1 Z0\nF0.12\nG1 X0 Y1 Z0\nF1200\nG1 X0 Y1 Z-0.5\n", ""},
        // Exact to 0.0001 mm, without trailing zeros, not moved toward zero.
        NgcCase{"positions_as_programmed", "2", "-10,0.005,5", "G01 Y200 F100\nX1234567 Y-3\nX-7\n", 0,
                "F100\nG1 X-10 Y2.005 Z5\nG1 X12335.67 Y1.975 Z5\nG1 X12335.6 Y1.975 Z5\n", ""},
        // Moves before the first feed word take it, said in a comment and on standard error.
        NgcCase{"moves_before_the_first_feed", "2", "0,0,0", "G01 X100\nY100\nX100 F250\n", 3,
                "(nc2cl: no feed before line 3: the moves before it take its feed F250)\nF250\n"
                "G1 X1 Y0 Z0\nG1 X1 Y1 Z0\nG1 X2 Y1 Z0\n",
                "P.TXT:1: move before the first feed word (line 3): written with its feed F250\n"},
        // An arc whose end lies outside the quadrant of its start: the
        // converter's chain of points, unshifted (its CL file: GOTO/38.73,21.55,
        // 37.35,22.99, 35.86,24.32, 5.00,25.00).
        NgcCase{"arc_written_as_its_chain", "2", "40,20,2.5", "F100\nG03 X-3500 Y500 I2000 J1500\n", 3,
                "F100\n(nc2cl: line 2, end point outside the quadrant of the start [at 126.9 degrees; the chain "
                "runs to 53.1]: the chain covers 16.3 of the 90.0 degrees, the other 73.7 degrees are one chord, "
                "up to 5.00 mm off the arc: written as the converter's own path)\n"
                "G1 X38.7372 Y21.5504 Z2.5\nG1 X37.3546 Y22.995 Z2.5\nG1 X35.8609 Y24.3244 Z2.5\n"
                "G1 X5 Y25 Z2.5\n",
                "P.TXT:2: arc definition error: end point outside the quadrant of the start (at 126.9 degrees; the "
                "chain runs to 53.1): the chain covers 16.3 of the 90.0 degrees, the other 73.7 degrees are one "
                "chord, up to 5.00 mm off the arc; written as the converter's chain of 4 straight moves\n"},
        // No I and J: the converter's one straight move to the end.
        NgcCase{"arc_without_centre", "2", "25,25,0", "F100\nG03 X-500 Y500\n", 3,
                "F100\n(nc2cl: line 2, no I and J: the circle has radius 0 and the arc is written as one straight "
                "move: written as the converter's own path)\nG1 X20 Y30 Z0\n",
                "P.TXT:2: arc definition error: no I and J: the circle has radius 0 and the arc is written as one "
                "straight move; written as the converter's chain of 1 straight move\n"},
        // An end point that two of the circles fit: around the converter's
        // centre, as its CL file has it, and named as its judgement names it.
        NgcCase{"arc_that_two_circles_fit", "2", "0,0,0", "G01 X100 F250\nG03 X3 Y-2 I10 J20\n", 3,
                "F250\nG1 X1 Y0 Z0\nG3 X1.03 Y-0.02 I0.1 J0.2\n",
                "P.TXT:2: arc definition error: end point on 2 of the circles that I and J allow: centre 1.10,0.20 "
                "(8.9 degrees, nc2cl's) or centre 0.90,-0.20 (350.7 degrees); written around nc2cl's centre\n"}),
    case_name<NgcCase>);

struct RefusedCase {
    const char* name;
    const char* controller;
    std::string program;
    std::string err; // standard error, UTF-8 here, code page 866 from the program
};

class NgcRefusals : public ::testing::TestWithParam<RefusedCase> {};

// A block the converter warns about, a move without a feed, a program of
// another dialect: no .ngc at all, status 1, and an earlier one as it was.
TEST_P(NgcRefusals, WriteNoFileAndKeepAnEarlierOne)
{
    const RefusedCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", c.program);
    const std::string earlier = "(nc2cl: P.TXT, H55, tool T1)\nG21 G90 G17 G94\nG0 X0 Y0 Z0\nM2\n";
    dir.write("P.ngc", earlier);
    const CommandRun run = run_command(dir.path, ngc_args(c.controller, "0,0,0", {"P.TXT"}));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, cp866(c.err));
    EXPECT_EQ(run.out, cp866("P.ngc: Не может записать выходной файл ! (кадры UP-программы непригодны для G-кода, см. "
                             "сообщения)\n"));
    EXPECT_EQ(dir.read("P.ngc"), earlier);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"P.TXT", "P.ngc"}));
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, NgcRefusals,
    ::testing::Values(
        RefusedCase{"arc_in_xz", "2", "G01 X500 F250\nG18 G02 X100 Z100 I50\nG17 G01 X100\n",
                    "P.TXT:2: arc in the XZ plane (G18), which the converter does not write; no .ngc is written\n"
                    "P.TXT:2: WARNING!: в UP есть G18(XZ)-файл P.ngc использовать нельзя!) Кадр: G18 G02 X100 Z100 "
                    "I50\n"},
        RefusedCase{"arc_in_yz", "2", "F250\nG19 G03 Y100 Z100 J50\n",
                    "P.TXT:2: arc in the YZ plane (G19), which the converter does not write; no .ngc is written\n"
                    "P.TXT:2: WARNING!: в UP есть G19(YZ)-файл P.ngc использовать нельзя!) Кадр: G19 G03 Y100 Z100 "
                    "J50\n"},
        RefusedCase{"full_circle", "2", "F250\nG02 X0 Y0 I500\n",
                    "P.TXT:2: full circle: both X and Y increments are zero in arc mode; no .ngc is written\n"
                    "P.TXT:2: Ошибка!!! Полная окружность: G02 X0 Y0 I500 Удалите данный кадр из UP-программы!!!\n"},
        RefusedCase{"feed_code_in_no_band", "1", "G01 X100 F250\n",
                    "P.TXT:1: feed code F250 fits no band of H33; no .ngc is written\n"
                    "P.TXT:1: Неверно задана подача! F250 не в диапазонах H33: 0, 300 < F <= 4000, F > 4300\n"},
        RefusedCase{"no_feed_word", "2", "G01 X100\nY100\n",
                    "P.TXT:1: move without a feed: the program has no feed word; no .ngc is written\n"},
        RefusedCase{"feed_of_zero_before_a_move", "1", "G01 X100 F512\nX100 F0\n",
                    "P.TXT:2: move at a feed of 0 mm/min, which a G-code controller refuses; no .ngc is written\n"},
        RefusedCase{"negative_feed", "2", "G01 X100 F-5\n",
                    "P.TXT:1: move at a feed of -5 mm/min, which a G-code controller refuses; no .ngc is written\n"},
        RefusedCase{"first_feed_of_zero_after_moves", "2", "G01 X100\nF0\nX100\n",
                    "P.TXT:2: the first feed word, F0, is no feed for the moves before it; no .ngc is written\n"},
        RefusedCase{"another_dialect", "2", "G90 G01 X0 Y0 F250\nX10.5 Y2\n",
                    "P.TXT: not in the dialect nc2cl reads (H33/H55); no .ngc is written\n"
                    "P.TXT:1: absolute coordinates (G90): the converter reads every X, Y and Z as an increment\n"
                    "    in 1 block\n"
                    "P.TXT:2: value with a decimal point (X10.5): the converter reads it in hundredths: 0.10 mm\n"
                    "    in 1 block\n"}),
    case_name<RefusedCase>);

TEST(NgcFiles, AnEarlierFileOfNc2clIsReplaced)
{
    ScratchDir dir;
    dir.write("P.TXT", "G01 X100 F250\n");
    dir.write("P.ngc", "(nc2cl: P.TXT, H33, tool T1)\nG21 G90 G17 G94\nG0 X0 Y0 Z0\nM2\n");
    const CommandRun run = run_command(dir.path, ngc_args("2", "0,0,0", {"P.TXT"}));
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(dir.read("P.ngc"), "(nc2cl: P.TXT, H55, tool T5)\nG21 G90 G17 G94\nG0 X0 Y0 Z0\nF250\nG1 X1 Y0 Z0\nM2\n");
}

// A shop's own program of the name is never replaced, nor is anything that
// does not start with nc2cl's comment.
TEST(NgcFiles, AForeignFileIsRefusedUntouched)
{
    for (const std::string& foreign : {std::string("%\nO1000 (PART1)\nG21 G90\nM30\n"), std::string(""),
                                       std::string("(nc2cl"), std::string("(NC2CL: P.TXT)\n")}) {
        ScratchDir dir;
        dir.write("P.TXT", "G01 X100 F250\n");
        dir.write("Q.TXT", "G01 Y100 F250\n");
        dir.write("P.ngc", foreign);
        const CommandRun run = run_command(dir.path, ngc_args("2", "0,0,0", {"P.TXT", "Q.TXT"}));
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.out, cp866("P.ngc: Не может записать выходной файл ! (этот файл записан не nc2cl: первая строка "
                                 "не его комментарий)\nФайл Q.ngc записан на диск!\n"));
        EXPECT_EQ(run.err, cp866(batch_totals_line(1, 0, 1)));
        EXPECT_EQ(dir.read("P.ngc"), foreign);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"P.TXT", "P.ngc", "Q.TXT", "Q.ngc"}));
    }
}

TEST(NgcFiles, NamesAreTheOwnNameUpToItsFirstDotThenNgc)
{
    ScratchDir dir;
    std::filesystem::create_directories(dir.path / "many.d");
    std::filesystem::create_directories(dir.path / "out");
    dir.write("A.B.TXT", "G01 X100 F250\n");
    dir.write("many.d/P01.TXT", "G01 X100 F250\n");
    dir.write("NODOT", "G01 X100 F250\n");
    const CommandRun beside = run_command(dir.path, ngc_args("2", "0,0,0", {"A.B.TXT", "many.d/P01.TXT", "NODOT"}));
    EXPECT_EQ(beside.exit_status, 0) << beside.err;
    EXPECT_EQ(beside.out,
              cp866("Файл A.ngc записан на диск!\nФайл many.d/P01.ngc записан на диск!\nФайл NODOT.ngc записан на "
                    "диск!\n"));
    EXPECT_EQ(dir.read("many.d/P01.ngc").substr(0, 32), "(nc2cl: P01.TXT, H55, tool T5)\nG");
    std::vector<std::string> in_dir = {"-o", "out"};
    const std::vector<std::string> rest = ngc_args("2", "0,0,0", {"A.B.TXT", "many.d/P01.TXT"});
    in_dir.insert(in_dir.end(), rest.begin(), rest.end());
    const CommandRun into = run_command(dir.path, in_dir);
    EXPECT_EQ(into.exit_status, 0) << into.err;
    EXPECT_EQ(into.out, cp866("Файл out/A.ngc записан на диск!\nФайл out/P01.ngc записан на диск!\n"));
    EXPECT_EQ(dir.read("out/A.ngc"), dir.read("A.ngc"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path / "out"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.ngc", "P01.ngc"}));
    // Two inputs that would write one .ngc refuse the run.
    dir.write("many.d/A.TXT", "G01 X100 F250\n");
    const CommandRun clash = run_command(dir.path, ngc_args("2", "0,0,0", {"A.B.TXT", "many.d/A.TXT", "-o", "out"}));
    EXPECT_EQ(clash.exit_status, 1);
    EXPECT_EQ(clash.err, "nc2cl: A.B.TXT and many.d/A.TXT would both write out/A.ngc; nothing was converted\n");
}

TEST(NgcFiles, TheCommentKeepsNamesOnOneCommentInUtf8)
{
    ScratchDir dir;
    dir.write("P(1).TXT", "G01 X100 F250\n");
    const CommandRun run =
        run_command(dir.path, {"--format=ngc", "-c", "1", "-t", "Фреза(6)", "-s", "0,0,0", "P(1).TXT"}, "",
                    NC2CL_BINARY, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(run.exit_status, 1) << run.err; // F250 fits no band of H33: no file
    EXPECT_FALSE(dir.exists("P(1).ngc"));
    dir.write("Q(1).TXT", "G01 X100 F512\n");
    const CommandRun good =
        run_command(dir.path, {"--format=ngc", "-c", "1", "-t", "Фреза(6)", "-s", "0,0,0", "Q(1).TXT"}, "",
                    NC2CL_BINARY, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(good.exit_status, 0) << good.err;
    EXPECT_EQ(dir.read("Q(1).ngc").substr(0, dir.read("Q(1).ngc").find('\n')), "(nc2cl: Q[1].TXT, H33, tool Фреза[6])");
}

TEST(NgcFiles, AFormatOtherThanAptOrNgcIsAUsageError)
{
    ScratchDir dir;
    dir.write("P.TXT", "X100\n");
    const CommandRun run = run_command(dir.path, {"--format", "gcode", "-c", "1", "-t", "T", "-s", "0,0,0", "P.TXT"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "nc2cl: --format takes apt or ngc, not 'gcode'; see nc2cl --help\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"P.TXT"}));
}

// Files and the format alone, as dropped on a shortcut that adds it: the
// answers are asked once at the terminal and every file is G-code.
TEST(NgcDropped, FilesWithTheFormatAloneAskTheAnswers)
{
    ScratchDir dir;
    dir.write("PART1.TXT", read_file(std::filesystem::path(NC2CL_EXAMPLES) / "PART1.TXT"));
    PtyOptions options;
    options.args = {"--format", "ngc", "PART1.TXT"};
    options.environment = {"LANG=C.UTF-8"};
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    ASSERT_TRUE(pty_wait_for(run, "------------->")) << run.shown;
    pty_type(run, "2\nT5\n");
    ASSERT_TRUE(pty_wait_for(run, "x=")) << run.shown;
    pty_type(run, "0 0 20\n");
    ASSERT_TRUE(pty_wait_for(run, "Для продолжения нажмите любую клавишу!\n")) << run.shown;
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run), 0);
    EXPECT_NE(run.shown.find("Файл PART1.ngc записан на диск!"), std::string::npos) << run.shown;
    EXPECT_EQ(dir.read("PART1.ngc"), part1_ngc);
    EXPECT_FALSE(dir.exists("PART1_t.dat"));
}

} // namespace
