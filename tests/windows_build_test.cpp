// What only the Windows build has, run under wine when the tests are pointed
// at nc2cl.exe (NC2CL_TEST_EXE): a console window that shows the Russian
// texts whatever its code page, a Cyrillic name typed in the console's code
// page 866, and the key press read from the console's own input; and the
// Cyrillic names that clview.exe and ncsplit.exe (CLVIEW_TEST_EXE,
// NCSPLIT_TEST_EXE) are given on the command line.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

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
    options.args = {"ДЕТАЛЬ.TXT", "ИСПРАВЛЕНО.TXT"};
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

} // namespace
