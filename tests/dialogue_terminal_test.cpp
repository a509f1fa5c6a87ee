// The dialogue as an operator has it at a terminal: the converter's texts in
// the terminal's character set, typing slips asked again, the key press at
// the end; and what a script gets when its replies come from a pipe.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/expected_console.h"
#include "support/locale_hint_text.h"
#include "support/pty_run.h"
#include "support/run_binary.h"

namespace {

// The dialogue and the closing lines as a UTF-8 terminal shows them.
std::string utf8_prompts() { return asks_input_name + asks_controller + asks_tool + asks_start_point; }

std::string utf8_closing(const std::string& output_name)
{
    return written_before_name + output_name + written_after_name;
}

const std::string part = "X100\n";
const std::string part_file = cl_opening("T5", "10.00,0.00,20.00") + "      GOTO/10.99,0.00,20.00\r\n" + cl_end;

PtyRun start_at_terminal(const ScratchDir& dir, const char* locale_setting)
{
    PtyOptions options;
    options.environment = {locale_setting};
    return pty_start(dir.path, NC2CL_BINARY, options);
}

struct CharsetCase {
    const char* name;
    const char* locale_setting;
    std::string program_name; // typed as it stands, in UTF-8
    std::string output_name;
    std::string shown; // the whole dialogue as the terminal shows it
};

class TerminalCharset : public ::testing::TestWithParam<CharsetCase> {};

// The converter's texts in the terminal's character set, names as typed.
TEST_P(TerminalCharset, ShowsTheDialogue)
{
    const CharsetCase& c = GetParam();
    ScratchDir dir;
    dir.write(c.program_name, part);
    PtyRun run = start_at_terminal(dir, c.locale_setting);
    ASSERT_TRUE(pty_wait_for(run, c.shown.substr(0, c.shown.find(':') + 2)));
    pty_type(run, c.program_name + " 2 T5 10 0 20\n");
    ASSERT_TRUE(pty_wait_for(run, c.shown)) << run.shown;
    pty_type(run, " ");
    EXPECT_EQ(pty_finish(run), 0);
    EXPECT_EQ(run.shown, c.shown);
    EXPECT_EQ(dir.read(c.output_name), part_file);
}

INSTANTIATE_TEST_SUITE_P(Locales, TerminalCharset,
                         ::testing::Values(CharsetCase{"utf8_terminal", "LANG=C.UTF-8", "P.TXT", "P_t.dat",
                                                       utf8_prompts() + "x=y=z=" + utf8_closing("P_t.dat")},
                                           CharsetCase{"utf8_name_passes_through", "LC_ALL=C.UTF-8", "ДЕТАЛЬ.TXT",
                                                       "ДЕТАЛЬ_t.dat",
                                                       utf8_prompts() + "x=y=z=" + utf8_closing("ДЕТАЛЬ_t.dat")},
                                           // The C locale has no Cyrillic letters: the bytes go out as they are, after
                                           // the hint how to set the locale.
                                           CharsetCase{"no_cyrillic_in_the_c_locale", "LC_ALL=C", "P.TXT", "P_t.dat",
                                                       locale_hint + completed_console("P_t.dat")}),
                         case_name<CharsetCase>);

struct SlipCase {
    const char* name;
    const char* typed; // what the operator types, line by line, after the file name
    std::string shown; // the dialogue from the controller menu on, UTF-8
};

class TypingSlips : public ::testing::TestWithParam<SlipCase> {};

const char* const bad_controller = "Неверно задан номер стойки! Введите 1 или 2.\n";
const char* const bad_coordinate = "Неверно задана координата! Введите число.\n";

// Each slip is refused with its line, and the question asked again; the
// file is then the one the right replies give.
TEST_P(TypingSlips, AreAskedAgain)
{
    const SlipCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", part);
    PtyRun run = start_at_terminal(dir, "LANG=C.UTF-8");
    ASSERT_TRUE(pty_wait_for(run, "ФАЙЛА:\n"));
    pty_type(run, std::string("P.TXT\n") + c.typed);
    ASSERT_TRUE(pty_wait_for(run, "клавишу!\n")) << run.shown;
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run), 0);
    EXPECT_EQ(run.shown, asks_input_name + c.shown + utf8_closing("P_t.dat"));
    EXPECT_EQ(dir.read("P_t.dat"), part_file);
}

const std::string ask_start = asks_controller + asks_tool + asks_start_point;

INSTANTIATE_TEST_SUITE_P(
    Replies, TypingSlips,
    ::testing::Values(
        SlipCase{"controller_typed_by_a_name_not_on_the_menu", "H44\n2\nT5\n10\n0\n20\n",
                 (asks_controller + bad_controller + asks_controller + asks_tool + asks_start_point + "x=y=z=")},
        SlipCase{"controller_number_not_on_the_menu", "3 T9\n2 T5 10 0 20\n",
                 (asks_controller + bad_controller + asks_controller + asks_tool + asks_start_point + "x=y=z=")},
        SlipCase{"start_point_typed_with_four_commas", "2 T5\n10,0,20,5\n10 0 20\n",
                 (ask_start + "x=" + bad_coordinate + "x=y=z=")},
        SlipCase{"start_point_typed_with_names", "2 T5\nx=10 y=0 z=20\n10\n0\n20\n",
                 (ask_start + "x=" + bad_coordinate + "x=y=z=")},
        SlipCase{"a_coordinate_with_letters_after_it", "2 T5 10 0\n20mm\n20\n",
                 (ask_start + "x=y=z=" + bad_coordinate + "z=")},
        SlipCase{"a_coordinate_beyond_single_precision", "2 T5 10 1e39\n0 20\n",
                 (ask_start + "x=y=" + bad_coordinate + "y=z=")}),
    case_name<SlipCase>);

// A script run from an interactive shell: the replies come from a pipe, the
// terminal is still there. Nobody will press a key, so the run ends at once,
// and the replies are read as they come; the one a terminal would refuse is
// named on standard error, and the run ends with status 3.
TEST(DialogueFromAPipe, NeverWaitsForAKeyEvenWithATerminal)
{
    ScratchDir dir;
    dir.write("P.TXT", part);
    PtyOptions options;
    options.environment = {"LC_ALL=C"};
    options.piped_input = "P.TXT 2 T5 10,0,20\n";
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    EXPECT_TRUE(pty_exits_within(run, 20000));
    EXPECT_EQ(pty_finish(run), 3);
    EXPECT_EQ(run.shown, cp866(asks_input_name + asks_controller + asks_tool + asks_start_point) + "x=" +
                             "nc2cl: x= was answered '10,0,20', not one number: a terminal would ask again; "
                             "look at the file\n" +
                             "y=z=" + closing_lines("P_t.dat"));
    // Read as a script's replies always were: 10, then ",0,20" is no number;
    // positions are written moved 0.005 toward zero, so 11 reads 10.99.
    EXPECT_EQ(dir.read("P_t.dat"), cl_opening("T5", "10.00,0.00,0.00") + "      GOTO/10.99,0.00,0.00\r\n" + cl_end);
}

// `nc2cl | tee log`: the replies are typed at the terminal, the console goes
// to a pipe. Every question reaches the pipe before its reply is read, the
// controller menu and x=, y=, z= too, which end without a line end.
TEST(DialogueAtATerminal, EveryPromptReachesAPipeBeforeItsReply)
{
    ScratchDir dir;
    dir.write("P.TXT", part);
    PtyOptions options;
    options.environment = {"LANG=C.UTF-8"};
    options.output_to_pipe = true;
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    struct Question {
        std::string asked; // UTF-8
        const char* typed;
    };
    const Question questions[] = {{asks_input_name, "P.TXT\n"},
                                  {asks_controller, "2\n"},
                                  {asks_tool, "T5\n"},
                                  {asks_start_point + "x=", "10\n"},
                                  {"y=", "0\n"},
                                  {"z=", "20\n"}};
    std::string expected; // a pipe gets code page 866, whatever the terminal shows
    for (const Question& question : questions) {
        expected += cp866(question.asked);
        if (!pty_wait_for_output(run, expected)) {
            pty_finish(run, 0);
            FAIL() << "not shown before its reply: " << question.asked << "\nshown so far: " << run.piped;
        }
        pty_type(run, question.typed);
    }
    expected += closing_lines("P_t.dat");
    if (!pty_wait_for_output(run, expected)) {
        pty_finish(run, 0);
        FAIL() << "no closing lines: " << run.piped;
    }
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run), 0);
    EXPECT_EQ(run.piped, expected);
    EXPECT_EQ(run.shown, "");
    EXPECT_EQ(dir.read("P_t.dat"), part_file);
}

// Ctrl-D at the tool's question: the run ends there, once the operator has
// read why and pressed a key; the file of an earlier run stays as it was,
// with nothing beside it.
TEST(DialogueAtATerminal, EndOfInputEndsTheRun)
{
    ScratchDir dir;
    dir.write("P.TXT", part);
    dir.write("P_t.dat", "an earlier conversion\r\n");
    PtyRun run = start_at_terminal(dir, "LANG=C.UTF-8");
    ASSERT_TRUE(pty_wait_for(run, "ФАЙЛА:\n"));
    pty_type(run, "P.TXT 2\n");
    ASSERT_TRUE(pty_wait_for(run, asks_tool));
    pty_type(run, "\x04");
    ASSERT_TRUE(pty_wait_for(run, "клавишу!\n")) << run.shown;
    EXPECT_FALSE(pty_exits_within(run, 300));
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run), 1);
    EXPECT_EQ(run.shown, asks_input_name + asks_controller + asks_tool + " Ввод прерван: нет ответа на вопрос!\n" +
                             "Для продолжения нажмите любую клавишу!\n");
    EXPECT_EQ(dir.read("P_t.dat"), "an earlier conversion\r\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"P.TXT", "P_t.dat"}));
}

// A mistyped name is named and asked again, the rest of its line dropped;
// the right name then converts as usual.
TEST(DialogueAtATerminal, ANameThatLeadsToNoProgramIsAskedAgain)
{
    ScratchDir dir;
    dir.write("P.TXT", part);
    PtyRun run = start_at_terminal(dir, "LANG=C.UTF-8");
    ASSERT_TRUE(pty_wait_for(run, "ФАЙЛА:\n"));
    pty_type(run, "P.TX 2 T5\n");
    ASSERT_TRUE(pty_wait_for(run, "P.TX\n" + asks_input_name)) << run.shown;
    pty_type(run, std::string(80, 'L') + " 2\n");
    ASSERT_TRUE(pty_wait_for(run, "файла!\n" + asks_input_name)) << run.shown;
    pty_type(run, "P.TXT 2 T5 10 0 20\n");
    ASSERT_TRUE(pty_wait_for(run, "клавишу!\n")) << run.shown;
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run), 0);
    EXPECT_EQ(run.shown, asks_input_name + " Входной файл не найден! P.TX\n" + asks_input_name +
                             " Слишком длинное имя входного файла!\n" + utf8_prompts() +
                             "x=y=z=" + utf8_closing("P_t.dat"));
    EXPECT_EQ(dir.read("P_t.dat"), part_file);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"P.TXT", "P_t.dat"}));
}

// A failure at a terminal ends, like a success, with the key press: the
// operator reads why before the window closes.
TEST(DialogueAtATerminal, AFailureWaitsForAKeyToo)
{
    ScratchDir dir;
    dir.write("P.TXT", part);
    std::filesystem::create_directory(dir.path / "P_t.dat"); // the output cannot be created
    PtyRun run = start_at_terminal(dir, "LANG=C.UTF-8");
    ASSERT_TRUE(pty_wait_for(run, "ФАЙЛА:\n"));
    pty_type(run, "P.TXT\n");
    ASSERT_TRUE(pty_wait_for(run, "клавишу!\n")) << run.shown;
    EXPECT_FALSE(pty_exits_within(run, 300));
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run), 1);
    EXPECT_EQ(run.shown,
              asks_input_name + "Не может записать выходной файл !\nДля продолжения нажмите любую клавишу!\n");
}

} // namespace
