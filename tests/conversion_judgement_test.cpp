// nc2cl judges every part program as it converts it, with the dialect
// verdict and the arc check of clview --program: the file is written as
// ever, each kind found is named with its first line and how many blocks
// hold it, and the run ends with status 3. In the batch form and for files
// dropped on it on standard error, in clview's words; in the dialogue at a
// terminal in Russian; the piped dialogue keeps its bytes and its status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "inspect/dialect.h"
#include "inspect/line_reading.h"
#include "inspect/plain_block.h"
#include "support/batch_totals.h"
#include "support/case_name.h"
#include "support/cp866_text.h"
#include "support/expected_console.h"
#include "support/piped_program.h"
#include "support/pty_run.h"
#include "support/run_binary.h"

namespace {

struct JudgedCase {
    const char* name;
    std::string program;
    std::string batch_err; // standard error of the batch form, cp866 where Russian
    int batch_status;
    std::string block_messages; // of the piped dialogue, as bytes
    int dialogue_status;        // of the piped dialogue: the judgement changes nothing there
    std::string terminal;       // the judgement's lines at a UTF-8 terminal
};

const std::string full_circle_line =
    cp866("P.TXT:1: Ошибка!!! Полная окружность: G02 X0 Y0 I500 Удалите данный кадр из UP-программы!!!\n");
const std::string full_circle_dialogue =
    cp866("\nОшибка!!! Полная окружность:\n") + "G02 X0 Y0 I500\n" + cp866("Удалите данный кадр из UP-программы!!!\n");
const std::string full_circle_terminal =
    "\nОшибка!!! Полная окружность:\nG02 X0 Y0 I500\nУдалите данный кадр из UP-программы!!!\n";

// The controller is the H55's, so that no feed code is reported.
const std::vector<JudgedCase> judged_cases = {
    {"cam_post_in_millimetres", "G90 G21\nG0 X0 Y0\nG1 X10. Y5. F300\nG2 X20. Y15. R10.\nG1 X1.5\n",
     "P.TXT:1: absolute coordinates (G90): the converter reads every X, Y and Z as an increment; in 1 block\n"
     "P.TXT:3: value with a decimal point (X10.): the converter reads it in hundredths: 0.10 mm; in 3 blocks\n"
     "P.TXT:1: millimetres (G21): the converter reads every value in hundredths of a millimetre; in 1 block\n"
     "P.TXT:4: arc definition error: no I and J: the circle has radius 0 and the arc is written as one straight "
     "move; in 1 block\n",
     3, "", 0,
     "Внимание! Строка 1: абсолютные координаты (G90), кадров: 1\n"
     "Внимание! Строка 3: значение с десятичной точкой (X10.), кадров: 3\n"
     "Внимание! Строка 1: значения в миллиметрах (G21), кадров: 1\n"
     "Внимание! Строка 4: дуга без I и J, кадров: 1\n"},
    {"decimal_points", "G01 X1.5 Y200\nX100 Y2.5\n",
     "P.TXT:1: value with a decimal point (X1.5): the converter reads it in hundredths: 0.01 mm; in 2 blocks\n", 3, "",
     0, "Внимание! Строка 1: значение с десятичной точкой (X1.5), кадров: 2\n"},
    {"lower_case", "g01 x100 y200\ng02 x100 y-100 i100\n",
     "P.TXT:1: lower-case address words (g01): the converter reads capitals only and ignores them; in 2 blocks\n", 3,
     "", 0, "Внимание! Строка 1: строчные буквы адресов (g01), кадров: 2\n"},
    {"arcs_off_their_circles", "G01 X100\nG02 X1000 Y-100 I500\nG01 Y100\nG02 X1200 Y-30 I500\n",
     "P.TXT:2: arc definition error: end point 10.03 mm off the circle: 15.03 mm from the centre, the radius is "
     "5.00; in 2 blocks\n",
     3, "", 0, "Внимание! Строка 2: конец дуги не на окружности, кадров: 2\n"},
    {"an_arc_ending_outside_its_quadrant", "G01 X100 F250\nG03 X-3500 Y500 I2000 J1500\n",
     "P.TXT:2: arc definition error: end point outside the quadrant of the start (at 126.9 degrees; the chain runs "
     "to 53.1): the chain covers 16.3 of the 90.0 degrees, the other 73.7 degrees are one chord, up to 5.00 mm off "
     "the arc; in 1 block\n",
     3, "", 0, "Внимание! Строка 2: конец дуги вне квадранта начала, кадров: 1\n"},
    {"absolute_by_its_moves_to_zero", "G0 X0 Y0\nG01 X100 Y100\n",
     "P.TXT:1: absolute coordinates (G0 X0 Y0, and no G91 in the program): the converter reads every X, Y and Z as "
     "an increment, and this move as none; in 1 block\n",
     3, "", 0, "Внимание! Строка 1: абсолютные координаты (G0 X0 Y0), кадров: 1\n"},
    // The block messages come as they always did, the judgement after them.
    {"after_a_block_message", "G02 X0 Y0 I500\nG01 X1.5\n",
     full_circle_line +
         "P.TXT:2: value with a decimal point (X1.5): the converter reads it in hundredths: 0.01 mm; in 1 block\n",
     3, full_circle_dialogue, 3,
     full_circle_terminal + "\nФайл P_t.dat записан на диск!\n" +
         "Внимание! Строка 2: значение с десятичной точкой (X1.5), кадров: 1\n"},
    {"clean", "G01 Y-250 F300\nG03 X-500 Y500 I500\nG02 X500 Y-500 J500\n", "", 0, "", 0, ""},
};

const std::vector<std::string> batch_answers = {"-c", "2", "-t", "T5", "-s", "0,0,0"};

std::vector<std::string> batch_of(const std::string& name)
{
    std::vector<std::string> args = batch_answers;
    args.push_back(name);
    return args;
}

class ConverterJudgement : public ::testing::TestWithParam<JudgedCase> {};

// The batch form names each kind on standard error and ends with status 3;
// its file is the piped dialogue's, byte for byte, and the piped dialogue
// says and ends as it always did.
TEST_P(ConverterJudgement, NamesEachKindInTheBatchFormOnly)
{
    const JudgedCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", c.program);
    const CommandRun batch = run_command(dir.path, batch_of("P.TXT"));
    EXPECT_EQ(batch.exit_status, c.batch_status);
    EXPECT_EQ(batch.err, c.batch_err);
    EXPECT_EQ(batch.out, cp866("Файл P_t.dat записан на диск!\n"));
    const std::string batch_file = dir.read("P_t.dat");

    ScratchDir piped;
    piped.write("P.TXT", c.program);
    const BinaryRun dialogue = run_binary(piped.path, "P.TXT 2 T5 0 0 0\n");
    EXPECT_EQ(dialogue.exit_status, c.dialogue_status);
    EXPECT_EQ(dialogue.console, completed_console("P_t.dat", c.block_messages));
    EXPECT_EQ(piped.read("P_t.dat"), batch_file);
    EXPECT_EQ(piped.names(), (std::vector<std::string>{"P.TXT", "P_t.dat"}));
}

// The words are clview's own: each line's text stands in the report of
// clview --program on the same file, a verdict's line as it is, an arc's
// finding under the block it is found in.
TEST_P(ConverterJudgement, SaysWhatClviewSays)
{
    const JudgedCase& c = GetParam();
    if (c.batch_status != 3) GTEST_SKIP() << "nothing to say";
    ScratchDir dir;
    dir.write("P.TXT", c.program);
    ASSERT_EQ(run_command(dir.path, batch_of("P.TXT")).exit_status, 3);
    const CommandRun check = run_command(dir.path, {"--program", "P.TXT", "P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(check.exit_status, 3) << check.err;
    std::size_t at = 0;
    for (std::size_t end = c.batch_err.find('\n'); end != std::string::npos;
         at = end + 1, end = c.batch_err.find('\n', at)) {
        const std::string line = c.batch_err.substr(at, end - at);
        if (line.rfind("P.TXT:", 0) != 0 || line.find("; in ") == std::string::npos) continue;
        const std::string said = line.substr(0, line.rfind("; in "));
        const std::string arc = ": arc definition error: ";
        const std::size_t arc_at = said.find(arc);
        if (arc_at == std::string::npos) {
            EXPECT_NE(check.out.find(said + "\n"), std::string::npos) << said << "\n" << check.out;
        } else {
            const std::string finding = said.substr(arc_at + arc.size());
            EXPECT_NE(check.out.find(said.substr(0, arc_at) + arc), std::string::npos) << check.out;
            EXPECT_NE(check.out.find("\n    " + finding + "\n"), std::string::npos) << finding << "\n" << check.out;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Judged, ConverterJudgement, ::testing::ValuesIn(judged_cases), case_name<JudgedCase>);

// Several files: each file's kinds under its own name, the status the worst.
TEST(ConverterJudgementOfSeveralFiles, NamesEachFileItsKinds)
{
    ScratchDir dir;
    dir.write("A.TXT", "G01 X1.5\n");
    dir.write("B.TXT", "G01 X100\n");
    dir.write("C.TXT", "g01 x100\n");
    std::vector<std::string> args = batch_answers;
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) args.push_back(name);
    const CommandRun run = run_command(dir.path, args);
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_EQ(run.err,
              "A.TXT:1: value with a decimal point (X1.5): the converter reads it in hundredths: 0.01 mm; in 1 block\n"
              "C.TXT:1: lower-case address words (g01): the converter reads capitals only and ignores them; in 1 "
              "block\n" +
                  cp866(batch_totals_line(3, 2, 0)));
}

// The judgement is made in the conversion's one reading: a part program on
// a named pipe is judged as a file is.
TEST(ConverterJudgementOfAPipe, IsMadeInTheOneReading)
{
    if (testing_windows_build()) GTEST_SKIP() << "a Linux named pipe";
    const JudgedCase& c = judged_cases.front();
    ScratchDir dir;
    PipedProgram pipe(dir.path / "P.TXT");
    std::thread writer([&] {
        if (pipe.send(c.program)) pipe.close();
    });
    const CommandRun run = run_command(dir.path, batch_of("P.TXT"));
    writer.join();
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_EQ(run.err, c.batch_err);

    ScratchDir file;
    file.write("P.TXT", c.program);
    ASSERT_EQ(run_command(file.path, batch_of("P.TXT")).exit_status, 3);
    EXPECT_EQ(dir.read("P_t.dat"), file.read("P_t.dat"));
}

class ConverterJudgementAtATerminal : public ::testing::TestWithParam<JudgedCase> {};

// At a terminal the kinds are told in Russian after the line that the file
// was written and before the key is asked for; the status is the batch form's.
TEST_P(ConverterJudgementAtATerminal, TellsEachKindInRussian)
{
    if (testing_windows_build()) GTEST_SKIP() << "a Linux pseudo-terminal";
    const JudgedCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", c.program);
    PtyOptions options;
    options.environment = {"LANG=C.UTF-8"};
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    ASSERT_TRUE(pty_wait_for(run, asks_input_name)) << run.shown;
    pty_type(run, "P.TXT 2 T5 0 0 0\n");
    const std::string press_a_key = "Для продолжения нажмите любую клавишу!\n";
    ASSERT_TRUE(pty_wait_for(run, press_a_key)) << run.shown;
    pty_type(run, " ");
    EXPECT_EQ(pty_finish(run), c.batch_status);
    std::string closing = c.terminal;
    // Where there is a block message the case gives the whole ending.
    if (c.block_messages.empty()) closing = "\nФайл P_t.dat записан на диск!\n" + c.terminal;
    EXPECT_EQ(run.shown,
              asks_input_name + asks_controller + asks_tool + asks_start_point + "x=y=z=" + closing + press_a_key);
    ScratchDir batch;
    batch.write("P.TXT", c.program);
    ASSERT_EQ(run_command(batch.path, batch_of("P.TXT")).exit_status, c.batch_status);
    EXPECT_EQ(dir.read("P_t.dat"), batch.read("P_t.dat"));
}

INSTANTIATE_TEST_SUITE_P(Judged, ConverterJudgementAtATerminal, ::testing::ValuesIn(judged_cases),
                         case_name<JudgedCase>);

// Files dropped on the converter are judged as the batch form judges them:
// the same lines, at the terminal, before the key.
TEST(ConverterJudgementOfDroppedFiles, IsTheBatchForms)
{
    if (testing_windows_build()) GTEST_SKIP() << "a Linux pseudo-terminal";
    ScratchDir dir;
    dir.write("P.TXT", judged_cases.front().program);
    dir.write("Q.TXT", "X100\n");
    PtyOptions options;
    options.args = {"P.TXT", "Q.TXT"};
    options.environment = {"LANG=C.UTF-8"};
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    ASSERT_TRUE(pty_wait_for(run, asks_controller)) << run.shown;
    pty_type(run, "2 T5 0 0 0\n");
    const std::string press_a_key = "Для продолжения нажмите любую клавишу!\n";
    ASSERT_TRUE(pty_wait_for(run, press_a_key)) << run.shown;
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run), 3);
    EXPECT_EQ(run.shown, asks_controller + asks_tool + asks_start_point + "x=y=z=" + judged_cases.front().batch_err +
                             "Файл P_t.dat записан на диск!\nФайл Q_t.dat записан на диск!\n" +
                             batch_totals_line(2, 1, 0) + press_a_key);
}

// A block that the verdict passes by unread shows nothing that its reading
// would show: blocks of the converter's own words, moves to zero, the codes
// at the edges of the plain ones, signs and blanks, judged both ways.
TEST(PlainBlocks, ShowNothingTheirReadingWouldShow)
{
    const std::vector<std::string> words = {"G0",  "G00", "G1",   "G01",  "G2",  "G03", "G4",   "G04", "G17", "G18",
                                            "G19", "G5",  "G16",  "G20",  "G21", "G90", "G91",  "G73", "G81", "G28",
                                            "X0",  "X00", "X-0",  "X100", "X-5", "Y0",  "Y250", "Z0",  "Z-1", "I500",
                                            "J0",  "F0",  "F250", "N10",  "N0",  "X",   "G",    "X1-", "X-",  "Y+5",
                                            "X1.", "P2",  "A5",   "x1",   "/",   "(C)", ";X1",  "#1",  "O10", "X-10"};
    std::mt19937 random(2027);
    std::size_t plain = 0;
    for (int k = 0; k < 20000; ++k) {
        std::string block;
        const int count = 1 + static_cast<int>(random() % 5);
        for (int w = 0; w < count; ++w) {
            if (!block.empty() && random() % 4 != 0) block += ' ';
            block += words[random() % words.size()];
        }
        for (const int mode : {1, 2, 3}) {
            const bool arc_mode = mode != 1;
            if (!plain_block(block, arc_mode)) continue;
            ++plain;
            LineCarry carry{};
            const BlockDialect d = block_dialect(read_line(block, 1, carry), mode);
            EXPECT_TRUE(d.constructs.empty()) << block;
            EXPECT_FALSE(d.selects_incremental) << block;
            EXPECT_FALSE(d.zero_move) << block << " in mode " << mode;
        }
    }
    // Most of them are plain, so that the check above is no empty one.
    EXPECT_GT(plain, 1000u);
}

} // namespace

namespace {

// Writes a part program of `pairs` pairs of blocks, each pair of several
// foreign kinds and an arc off its circle, a piece at a time: a child's peak
// counts the pages of the test it starts as, which must stay few.
void write_foreign_program(const std::filesystem::path& file, std::size_t pairs)
{
    std::ofstream out(file, std::ios::binary);
    for (std::size_t i = 0; i < pairs; ++i) out << "G01 X1.5 #1 g1 A5 (" << i << ")\nG02 X1000 Y-100 I500\n";
}

// The judgement keeps a tally per kind, not the blocks: a program of a
// million judged blocks takes no more memory than one of ten.
TEST(ConverterJudgementMemory, StaysFlatWhateverTheProgramsSize)
{
    if (testing_windows_build()) GTEST_SKIP() << "the memory of a Linux process";
#ifdef NC2CL_SANITIZED
    GTEST_SKIP() << "the sanitizers keep freed memory for a while";
#endif
    ScratchDir dir;
    write_foreign_program(dir.path / "SMALL.TXT", 5);
    write_foreign_program(dir.path / "LARGE.TXT", 500000);
    const CommandRun small = run_command(dir.path, batch_of("SMALL.TXT"));
    const CommandRun large = run_command(dir.path, batch_of("LARGE.TXT"));
    EXPECT_EQ(small.exit_status, 3);
    EXPECT_EQ(large.exit_status, 3);
    // The same kinds, only the counts differ.
    EXPECT_NE(large.err.find("LARGE.TXT:2: arc definition error: end point "), std::string::npos) << large.err;
    EXPECT_NE(large.err.find("; in 500000 blocks\n"), std::string::npos) << large.err;
    ASSERT_GT(small.peak_kib, 0);
    EXPECT_LT(large.peak_kib - small.peak_kib, 4 * 1024)
        << "peak resident sets in KiB: " << small.peak_kib << " and " << large.peak_kib;
}

} // namespace
