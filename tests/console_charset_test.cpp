// Character sets at the edges of the converter: the batch form's console in
// the locale's character set, on a terminal or in a pipe; the dialogue's in
// code page 866 wherever it is no terminal; and the tool name in code page
// 866 in TOOLNO/, whether typed at a terminal or given with -t.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/batch_totals.h"
#include "support/case_name.h"
#include "support/cp866_text.h"
#include "support/expected_console.h"
#include "support/pty_run.h"
#include "support/run_binary.h"

namespace {

const std::string part = "G01 X100 F250\n";

std::string part_file(const std::string& tool)
{
    return cl_opening(tool, "0.00,0.00,0.00") + "      FEDRAT/250.0\r\n      GOTO/1.00,0.00,0.00\r\n" + cl_end;
}

struct BatchLocaleCase {
    const char* name;
    const char* locale;
    bool utf8; // the lines in UTF-8, else the cp866 bytes
};

class BatchConsoleLocale : public ::testing::TestWithParam<BatchLocaleCase> {};

// nc2cl -c 1 ... | grep записан: the lines read as the terminal would show them.
TEST_P(BatchConsoleLocale, FollowsTheLocaleInAPipe)
{
    const BatchLocaleCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", part);
    CommandRun run =
        run_command(dir.path, {"-c", "1", "-t", "T", "-s", "0,0,0", "P.TXT", "NOPE.TXT"}, "", NC2CL_BINARY, {c.locale});
    const std::string out = "Файл P_t.dat записан на диск!\nNOPE.TXT: Входной файл не найден!\n";
    const std::string err = "P.TXT:1: Неверно задана подача! F250 не в диапазонах H33: 0, 300 < F <= 4000, F > 4300\n" +
                            batch_totals_line(1, 1, 1);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, c.utf8 ? out : cp866(out));
    EXPECT_EQ(run.err, c.utf8 ? err : cp866(err));
    EXPECT_EQ(dir.read("P_t.dat"), part_file("T"));
}

INSTANTIATE_TEST_SUITE_P(Locales, BatchConsoleLocale,
                         ::testing::Values(BatchLocaleCase{"utf8", "LC_ALL=C.UTF-8", true},
                                           BatchLocaleCase{"utf8_by_lang", "LANG=C.UTF-8", true},
                                           BatchLocaleCase{"c_locale_keeps_cp866", "LC_ALL=C", false}),
                         case_name<BatchLocaleCase>);

// The dialogue's console to a pipe stays what scripts have always read.
TEST(DialogueConsoleLocale, StaysCp866InAPipeUnderAUtf8Locale)
{
    ScratchDir dir;
    dir.write("P.TXT", part);
    CommandRun run = run_command(dir.path, {}, "P.TXT 2 T 0 0 0\n", NC2CL_BINARY, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, completed_console("P_t.dat"));
    EXPECT_EQ(run.err, "");
}

struct ToolOptionCase {
    const char* name;
    const char* locale;
    std::string given;  // the value of -t
    std::string toolno; // what TOOLNO/ holds
};

class ToolOption : public ::testing::TestWithParam<ToolOptionCase> {};

TEST_P(ToolOption, IsWrittenInCodePage866)
{
    const ToolOptionCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", part);
    CommandRun run =
        run_command(dir.path, {"-c", "2", "-t", c.given, "-s", "0,0,0", "P.TXT"}, "", NC2CL_BINARY, {c.locale});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    const std::string file = dir.read("P_t.dat");
    EXPECT_EQ(file.substr(0, file.find("\r\n      FROM/")), "3 3##\r\n      TOOLNO/" + c.toolno);
}

const std::string long_cyrillic = [] {
    std::string name;
    for (int i = 0; i < 45; ++i) name += "Ж";
    return name;
}();

INSTANTIATE_TEST_SUITE_P(
    ToolNames, ToolOption,
    ::testing::Values(ToolOptionCase{"cyrillic_under_utf8", "LC_ALL=C.UTF-8", "Фреза", cp866("Фреза")},
                      ToolOptionCase{"cut_at_39_letters_not_bytes", "LC_ALL=C.UTF-8", long_cyrillic,
                                     cp866(long_cyrillic).substr(0, 39)},
                      ToolOptionCase{"ascii_under_utf8", "LC_ALL=C.UTF-8", "T12", "T12"},
                      // Bytes that are no UTF-8 (cp866 given by an old script) go as they are.
                      ToolOptionCase{"cp866_bytes_under_utf8", "LC_ALL=C.UTF-8", cp866("Фреза"), cp866("Фреза")},
                      // The C locale knows no letters beyond ASCII: bytes as given, cut at 39.
                      ToolOptionCase{"c_locale_takes_bytes", "LC_ALL=C", long_cyrillic, long_cyrillic.substr(0, 39)}),
    case_name<ToolOptionCase>);

TEST(ToolOption, ALetterCodePage866LacksIsAUsageError)
{
    ScratchDir dir;
    dir.write("P.TXT", part);
    CommandRun run =
        run_command(dir.path, {"-c", "2", "-t", "Fräse", "-s", "0,0,0", "P.TXT"}, "", NC2CL_BINARY, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "nc2cl: --tool takes the letters of code page 866, not 'Fräse'; see nc2cl --help\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"P.TXT"});
}

PtyRun start_at_terminal(const ScratchDir& dir, const char* locale)
{
    PtyOptions options;
    options.environment = {locale};
    return pty_start(dir.path, NC2CL_BINARY, options);
}

const char* const bad_tool = "Неверно задано имя инструмента! Введите буквы кодовой страницы 866.\n";

// Typed at a UTF-8 terminal, the tool name reaches TOOLNO/ in code page 866;
// a letter code page 866 lacks is asked again.
TEST(ToolTypedAtATerminal, IsWrittenInCodePage866)
{
    ScratchDir dir;
    dir.write("P.TXT", part);
    PtyRun run = start_at_terminal(dir, "LC_ALL=C.UTF-8");
    ASSERT_TRUE(pty_wait_for(run, "ФАЙЛА:\n"));
    pty_type(run, "P.TXT 1 Fräse 1 2 3\n");
    ASSERT_TRUE(pty_wait_for(run, bad_tool + asks_tool)) << run.shown;
    pty_type(run, long_cyrillic + " 0 0 0\n");
    ASSERT_TRUE(pty_wait_for(run, "клавишу!\n")) << run.shown;
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run), 3); // F250 fits no band of the H33
    EXPECT_EQ(run.shown, asks_input_name + asks_controller + asks_tool + bad_tool + asks_tool + asks_start_point +
                             "x=y=z=Неверно задана подача!\n" + written_before_name + "P_t.dat" + written_after_name);
    EXPECT_EQ(dir.read("P_t.dat"), part_file(cp866(long_cyrillic).substr(0, 39)));
}

// A name far longer than any field still gives its first 39 letters.
TEST(ToolTypedAtATerminal, AVeryLongNameIsCutAtItsLetters)
{
    ScratchDir dir;
    dir.write("P.TXT", part);
    PtyRun run = start_at_terminal(dir, "LC_ALL=C.UTF-8");
    ASSERT_TRUE(pty_wait_for(run, "ФАЙЛА:\n"));
    std::string very_long = "TT"; // 159 bytes of it end inside a letter
    for (int i = 0; i < 100; ++i) very_long += "Ж";
    pty_type(run, "P.TXT 2 " + very_long + " 0 0 0\n");
    ASSERT_TRUE(pty_wait_for(run, "клавишу!\n")) << run.shown;
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run), 0);
    EXPECT_EQ(dir.read("P_t.dat"), part_file(cp866(very_long).substr(0, 39)));
}

// Piped replies are bytes as they come, whatever the locale.
TEST(ToolFromAPipe, IsTakenAsItComes)
{
    ScratchDir dir;
    dir.write("P.TXT", part);
    CommandRun run = run_command(dir.path, {}, "P.TXT 2 Фреза 0 0 0\n", NC2CL_BINARY, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(dir.read("P_t.dat"), part_file("Фреза"));
}

} // namespace
