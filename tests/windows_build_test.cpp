// What only the Windows build has, run under wine when the tests are pointed
// at nc2cl.exe (NC2CL_TEST_EXE): a console window that shows the Russian
// texts whatever its code page, a Cyrillic name typed in the console's code
// page 866, and the key press read from the console's own input; the
// Cyrillic names that clview.exe and ncsplit.exe (CLVIEW_TEST_EXE,
// NCSPLIT_TEST_EXE) are given on the command line; and the command line
// itself, read in UTF-16 and with its file patterns expanded by the programs.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/expected_console.h"
#include "support/pty_run.h"
#include "support/run_binary.h"

namespace {

// A Russian Windows: wine takes its code pages (ANSI 1251, console 866)
// from the locale, which must be installed for it.
bool russian_locale_installed()
{
    const bool there = std::setlocale(LC_CTYPE, "ru_RU.UTF-8") != nullptr;
    std::setlocale(LC_CTYPE, "C");
    return there;
}

TEST(WindowsConsole, ShowsTheTextsAndTakesACyrillicNameTypedInCodePage866)
{
    if (!testing_windows_build()) GTEST_SKIP() << "the Windows build is not under test";
    if (!russian_locale_installed()) GTEST_SKIP() << "no ru_RU.UTF-8 locale for wine's Russian code pages";
    ScratchDir dir;
    dir.write("ДЕТАЛЬ.TXT", "X100\n");
    PtyOptions options;
    options.environment = {"LC_ALL=ru_RU.UTF-8"};
    options.carriage_return_ends_lines = false; // the console reads the Enter key itself
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    // The console window draws with escape sequences of its own between the
    // texts; the texts themselves arrive whole.
    ASSERT_TRUE(pty_wait_for(run, "ВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:", 30000)) << run.shown;
    pty_type(run, "ДЕТАЛЬ.TXT 2 T5 0 0 20\r");
    ASSERT_TRUE(pty_wait_for(run, "Для продолжения нажмите любую клавишу!", 30000)) << run.shown;
    EXPECT_NE(run.shown.find("Выберите номер стойки ЧПУ:"), std::string::npos);
    EXPECT_NE(run.shown.find("ДЕТАЛЬ_t.dat"), std::string::npos);
    EXPECT_FALSE(pty_exits_within(run, 500)); // waits for the operator's key
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run, 30000), 0);
    EXPECT_EQ(dir.read("ДЕТАЛЬ_t.dat"),
              cl_opening("T5", "0.00,0.00,20.00") + "      GOTO/1.00,0.00,20.00\r\n" + cl_end);
}

// Files dropped on nc2cl.exe in Explorer: it is started with their names
// and no option in a console window of its own, asks the answers once,
// converts them all and waits for a key before the window closes.
TEST(WindowsConsole, AsksTheAnswersOnceForFilesDroppedOnTheConverter)
{
    if (!testing_windows_build()) GTEST_SKIP() << "the Windows build is not under test";
    if (!russian_locale_installed()) GTEST_SKIP() << "no ru_RU.UTF-8 locale for wine's Russian code pages";
    ScratchDir dir;
    dir.write("A.TXT", "X100\n");
    dir.write("ДЕТАЛЬ.TXT", "Y100\n");
    PtyOptions options;
    options.args = {"A.TXT", "ДЕТАЛЬ.TXT"};
    options.environment = {"LC_ALL=ru_RU.UTF-8"};
    options.carriage_return_ends_lines = false; // the console reads the Enter key itself
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    ASSERT_TRUE(pty_wait_for(run, "Выберите номер стойки ЧПУ:", 30000)) << run.shown;
    pty_type(run, "2 T5 0 0 20\r");
    ASSERT_TRUE(pty_wait_for(run, "Для продолжения нажмите любую клавишу!", 30000)) << run.shown;
    EXPECT_NE(run.shown.find("Файл A_t.dat записан на диск!"), std::string::npos) << run.shown;
    EXPECT_NE(run.shown.find("Файл ДЕТАЛЬ_t.dat записан на диск!"), std::string::npos) << run.shown;
    EXPECT_FALSE(pty_exits_within(run, 500)); // waits for the operator's key
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run, 30000), 0);
    EXPECT_EQ(dir.read("A_t.dat"), cl_opening("T5", "0.00,0.00,20.00") + "      GOTO/1.00,0.00,20.00\r\n" + cl_end);
    EXPECT_EQ(dir.read("ДЕТАЛЬ_t.dat"),
              cl_opening("T5", "0.00,0.00,20.00") + "      GOTO/0.00,1.00,20.00\r\n" + cl_end);
}

// Replies from a pipe name their files in the ANSI code page, 1251 here.
TEST(WindowsConsole, TakesACyrillicNameFromAPipeInTheAnsiCodePage)
{
    if (!testing_windows_build()) GTEST_SKIP() << "the Windows build is not under test";
    if (!russian_locale_installed()) GTEST_SKIP() << "no ru_RU.UTF-8 locale for wine's Russian code pages";
    ScratchDir dir;
    dir.write("ДЕТАЛЬ.TXT", "X100\n");
    // ДЕТАЛЬ in code page 1251.
    const std::string name = "\xC4\xC5\xD2\xC0\xCB\xDC";
    PtyOptions options;
    options.environment = {"LC_ALL=ru_RU.UTF-8"};
    options.piped_input = name + ".TXT\r\n2\r\nT5\r\n0\r\n0\r\n20\r\n";
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    EXPECT_TRUE(pty_exits_within(run, 30000)); // no key wait: the replies came from a pipe
    EXPECT_EQ(pty_finish(run), 0);
    EXPECT_EQ(dir.read("ДЕТАЛЬ_t.dat"),
              cl_opening("T5", "0.00,0.00,20.00") + "      GOTO/1.00,0.00,20.00\r\n" + cl_end);
}

// The batch form's names come from the command line, in the ANSI code page,
// even when standard input is a console window and typed names would be in
// the console's code page.
TEST(WindowsConsole, TakesACyrillicNameFromTheCommandLineAtAConsole)
{
    if (!testing_windows_build()) GTEST_SKIP() << "the Windows build is not under test";
    if (!russian_locale_installed()) GTEST_SKIP() << "no ru_RU.UTF-8 locale for wine's Russian code pages";
    ScratchDir dir;
    dir.write("ДЕТАЛЬ.TXT", "X100\n");
    PtyOptions options;
    options.args = {"-c", "2", "-t", "T5", "-s", "0,0,20", "ДЕТАЛЬ.TXT"};
    options.environment = {"LC_ALL=ru_RU.UTF-8"};
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    EXPECT_TRUE(pty_exits_within(run, 30000)) << run.shown;
    EXPECT_EQ(pty_finish(run), 0) << run.shown;
    EXPECT_NE(run.shown.find("Файл ДЕТАЛЬ_t.dat записан на диск!"), std::string::npos) << run.shown;
    EXPECT_EQ(dir.read("ДЕТАЛЬ_t.dat"),
              cl_opening("T5", "0.00,0.00,20.00") + "      GOTO/1.00,0.00,20.00\r\n" + cl_end);
}

// ncsplit reads the part program, writes its repair under a temporary name
// and renames it, all with names in the ANSI code page.
TEST(WindowsConsole, NcsplitTakesCyrillicNamesFromTheCommandLine)
{
    if (!testing_windows_build_of(NCSPLIT_BINARY)) GTEST_SKIP() << "the Windows build of ncsplit is not under test";
    if (!russian_locale_installed()) GTEST_SKIP() << "no ru_RU.UTF-8 locale for wine's Russian code pages";
    ScratchDir dir;
    dir.write("ДЕТАЛЬ.TXT", "G03 X-3500 Y500 I2000 J1500\n");
    dir.write("ИСПРАВЛЕНО.TXT", "an older repair\n");
    PtyOptions options;
    options.args = {"-f", "ДЕТАЛЬ.TXT", "ИСПРАВЛЕНО.TXT"}; // the earlier repair is replaced
    options.environment = {"LC_ALL=ru_RU.UTF-8"};
    PtyRun run = pty_start(dir.path, NCSPLIT_BINARY, options);
    EXPECT_TRUE(pty_exits_within(run, 30000)) << run.shown;
    EXPECT_EQ(pty_finish(run), 0) << run.shown;
    EXPECT_EQ(dir.read("ИСПРАВЛЕНО.TXT"), "G03 X-2000 Y1000 I2000 J1500\nX-1500 Y-500 I0 J2500\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"ДЕТАЛЬ.TXT", "ИСПРАВЛЕНО.TXT"}));
}

// clview reads the file and the part program and writes the picture, all
// with names in the ANSI code page.
TEST(WindowsConsole, ClviewTakesCyrillicNamesFromTheCommandLine)
{
    if (!testing_windows_build_of(CLVIEW_BINARY)) GTEST_SKIP() << "the Windows build of clview is not under test";
    if (!russian_locale_installed()) GTEST_SKIP() << "no ru_RU.UTF-8 locale for wine's Russian code pages";
    ScratchDir dir;
    dir.write("ДЕТАЛЬ.TXT", "X100\n");
    dir.write("ДЕТАЛЬ_t.dat", cl_opening("T5", "0.00,0.00,20.00") + "      GOTO/1.00,0.00,20.00\r\n" + cl_end);
    PtyOptions options;
    options.args = {"--controller", "2", "--program", "ДЕТАЛЬ.TXT", "--svg", "ПУТЬ.svg", "ДЕТАЛЬ_t.dat"};
    options.environment = {"LC_ALL=ru_RU.UTF-8"};
    PtyRun run = pty_start(dir.path, CLVIEW_BINARY, options);
    EXPECT_TRUE(pty_exits_within(run, 30000)) << run.shown;
    // 0: both files read, and the file is what the converter writes for the program.
    EXPECT_EQ(pty_finish(run), 0) << run.shown;
    EXPECT_NE(dir.read("ПУТЬ.svg").find("<svg xmlns="), std::string::npos);
}

// The tool name reaches TOOLNO/ in code page 866, as the programs that read
// the file expect: typed at a console window (whose code page is 866 here),
// and given on the command line in the ANSI code page (1251 here), where the
// same letters are other bytes.
TEST(WindowsConsole, WritesTheToolNameInCodePage866)
{
    if (!testing_windows_build()) GTEST_SKIP() << "the Windows build is not under test";
    if (!russian_locale_installed()) GTEST_SKIP() << "no ru_RU.UTF-8 locale for wine's Russian code pages";
    const std::string file = cl_opening(cp866("Фреза"), "0.00,0.00,20.00") + "      GOTO/1.00,0.00,20.00\r\n" + cl_end;
    {
        ScratchDir dir;
        dir.write("P.TXT", "X100\n");
        PtyOptions options;
        options.environment = {"LC_ALL=ru_RU.UTF-8"};
        options.carriage_return_ends_lines = false;
        PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
        ASSERT_TRUE(pty_wait_for(run, "ВВЕДИТЕ ИМЯ ВХОДНОГО ФАЙЛА:", 30000)) << run.shown;
        pty_type(run, "P.TXT 2 Фреза 0 0 20\r");
        ASSERT_TRUE(pty_wait_for(run, "Для продолжения нажмите любую клавишу!", 30000)) << run.shown;
        pty_type(run, "k");
        EXPECT_EQ(pty_finish(run, 30000), 0);
        EXPECT_EQ(dir.read("P_t.dat"), file);
    }
    {
        ScratchDir dir;
        dir.write("P.TXT", "X100\n");
        PtyOptions options;
        options.args = {"-c", "2", "-t", "Фреза", "-s", "0,0,20", "P.TXT"};
        options.environment = {"LC_ALL=ru_RU.UTF-8"};
        PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
        EXPECT_TRUE(pty_exits_within(run, 30000)) << run.shown;
        EXPECT_EQ(pty_finish(run), 0) << run.shown;
        EXPECT_EQ(dir.read("P_t.dat"), file);
    }
}

// A full-width Ａ is in no ANSI code page; the narrow command line would
// hand it over as its look-alike A, and the programs would read and write
// the files of another name.
const std::string full_width_a = "\xef\xbc\xa1"; // U+FF21 in UTF-8, as the test's file system names it
const std::string full_width_b = "\xef\xbc\xa2";

// Wine hands the programs the names of the test's files, UTF-8 on disk, in
// UTF-16 only under a UTF-8 locale.
const std::vector<std::string> utf8_locale = {"LC_ALL=C.UTF-8"};

TEST(WindowsCommandLine, NcTakesAFullWidthNameForItself)
{
    if (!testing_windows_build()) GTEST_SKIP() << "the Windows build is not under test";
    ScratchDir dir;
    dir.write("A.TXT", "X100\n");
    dir.write(full_width_a + ".TXT", "X200\n");
    const CommandRun run = run_command(dir.path, {"-c", "2", "-t", "T5", "-s", "0,0,20", full_width_a + ".TXT"}, "",
                                       NC2CL_BINARY, utf8_locale);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, cp866("Файл ") + full_width_a + "_t.dat" + cp866(" записан на диск!\n"));
    EXPECT_EQ(dir.read(full_width_a + "_t.dat"),
              cl_opening("T5", "0.00,0.00,20.00") + "      GOTO/2.00,0.00,20.00\r\n" + cl_end);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.TXT", full_width_a + ".TXT", full_width_a + "_t.dat"}));
}

TEST(WindowsCommandLine, ClviewTakesAFullWidthNameForItself)
{
    if (!testing_windows_build_of(CLVIEW_BINARY)) GTEST_SKIP() << "the Windows build of clview is not under test";
    ScratchDir dir;
    const std::string file = cl_opening("T5", "0.00,0.00,20.00") + "      GOTO/2.00,0.00,20.00\r\n" + cl_end;
    dir.write(full_width_a + "_t.dat", file);
    dir.write("A_t.dat", "not a cutter-location file\n");
    const CommandRun run = run_command(dir.path, {"--svg", full_width_a + ".svg", full_width_a + "_t.dat"}, "",
                                       CLVIEW_BINARY, utf8_locale);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(dir.read(full_width_a + ".svg").find("<svg xmlns="), std::string::npos);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"A_t.dat", full_width_a + ".svg", full_width_a + "_t.dat"}));
}

TEST(WindowsCommandLine, NcsplitTakesFullWidthNamesForThemselves)
{
    if (!testing_windows_build_of(NCSPLIT_BINARY)) GTEST_SKIP() << "the Windows build of ncsplit is not under test";
    ScratchDir dir;
    dir.write(full_width_a + ".TXT", "G03 X-3500 Y500 I2000 J1500\n");
    dir.write("A.TXT", "X100\n");
    const CommandRun run =
        run_command(dir.path, {full_width_a + ".TXT", full_width_b + ".TXT"}, "", NCSPLIT_BINARY, utf8_locale);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(dir.read(full_width_b + ".TXT"), "G03 X-2000 Y1000 I2000 J1500\nX-1500 Y-500 I0 J2500\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.TXT", full_width_a + ".TXT", full_width_b + ".TXT"}));
}

// A line the converter writes for a file: written to disk, or not found.
struct FileLine {
    bool written;
    std::string name; // the output written, or the input not found
};

struct PatternCase {
    const char* name;
    std::vector<std::string> args; // after the answers
    std::string tool;              // as TOOLNO/ shows it
    int exit_status;
    std::vector<FileLine> lines; // standard output
};

class WindowsFilePatterns : public ::testing::TestWithParam<PatternCase> {};

// cmd hands * and ? over as typed; the converter expands them in its file
// arguments itself, as a .bat file's %* needs: the matching files in the
// order of their names, whatever their case; a pattern that matches none,
// a quoted one and an option's value stand as they are.
TEST_P(WindowsFilePatterns, AreExpandedInFileArguments)
{
    if (!testing_windows_build()) GTEST_SKIP() << "the Windows build is not under test";
    const PatternCase& c = GetParam();
    ScratchDir dir;
    for (const std::string& name : {std::string("B.TXT"), std::string("A2.TXT"), std::string("A1.TXT"),
                                    std::string("c.txt"), std::string("P 1.TXT"), full_width_a + "3.TXT"})
        dir.write(name, "X100\n");
    std::vector<std::string> args = {"-c", "2", "-t", c.tool, "-s", "0,0,20"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandRun run = run_command(dir.path, args, "", NC2CL_BINARY, utf8_locale);
    EXPECT_EQ(run.exit_status, c.exit_status) << run.err;
    // The converter's own texts in cp866, the names as their bytes.
    std::string expected;
    for (const FileLine& line : c.lines) {
        expected += line.written ? cp866("Файл ") + line.name + cp866(" записан на диск!\n")
                                 : line.name + cp866(": Входной файл не найден!\n");
        if (!line.written) continue;
        EXPECT_EQ(dir.read(line.name),
                  cl_opening(c.tool, "0.00,0.00,20.00") + "      GOTO/1.00,0.00,20.00\r\n" + cl_end);
    }
    EXPECT_EQ(run.out, expected);
}

FileLine written(const std::string& output_name) { return {true, output_name}; }
FileLine not_found(const std::string& input_name) { return {false, input_name}; }

INSTANTIATE_TEST_SUITE_P(
    Arguments, WindowsFilePatterns,
    ::testing::Values(PatternCase{"star",
                                  {"*.TXT"},
                                  "T5",
                                  0,
                                  {written("A1_t.dat"), written("A2_t.dat"), written("B_t.dat"), written("c_t.dat"),
                                   written("P 1_t.dat"), written(full_width_a + "3_t.dat")}},
                      PatternCase{"question_mark", {"A?.TXT"}, "T5", 0, {written("A1_t.dat"), written("A2_t.dat")}},
                      PatternCase{"patterns_and_names",
                                  {"B.TXT", "A*"},
                                  "T5",
                                  0,
                                  {written("B_t.dat"), written("A1_t.dat"), written("A2_t.dat")}},
                      PatternCase{"the_tool_is_no_file", {"B.TXT"}, "T*", 0, {written("B_t.dat")}},
                      PatternCase{
                          "no_match", {"NONE*.TXT", "B.TXT"}, "T5", 1, {not_found("NONE*.TXT"), written("B_t.dat")}},
                      // A name with a space is handed over quoted: a quoted pattern is a name.
                      PatternCase{"quoted", {"P *.TXT"}, "T5", 1, {not_found("P *.TXT")}}),
    case_name<PatternCase>);

// The shell has expanded the patterns it was meant to: one left is a name.
TEST(LinuxCommandLine, APatternTheShellLeftIsAName)
{
    if (testing_windows_build()) GTEST_SKIP() << "the Windows build expands patterns itself";
    ScratchDir dir;
    dir.write("A.TXT", "X100\n");
    const CommandRun run = run_command(dir.path, {"-c", "2", "-t", "T5", "-s", "0,0,20", "*.TXT"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "*.TXT: " + cp866("Входной файл не найден!\n"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"A.TXT"});
}

} // namespace
