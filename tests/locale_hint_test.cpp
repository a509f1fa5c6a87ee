// At a terminal under the C locale the dialogue's Russian texts are code page
// 866 bytes, garbage on a UTF-8 terminal: nc2cl says once, in ASCII, how to
// set the locale. Under any other locale, and whenever the dialogue is piped,
// it says nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/expected_console.h"
#include "support/locale_hint_text.h"
#include "support/pty_run.h"
#include "support/run_binary.h"

namespace {

struct LocaleCase {
    const char* name;
    std::vector<std::string> environment; // LANG and LC_* come from here only
    bool hinted;
};

class LocaleHint : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleHint, IsShownOnceUnderTheCLocale)
{
    const LocaleCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", "X100\n");
    PtyOptions options;
    options.environment = c.environment;
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    ASSERT_TRUE(pty_wait_for(run, "\n")) << run.shown;
    pty_type(run, "P.TXT 2 T 0 0 0\n");
    // Under the C locale the texts are cp866 bytes; under the others UTF-8.
    const std::string key = "клавишу!\n";
    ASSERT_TRUE(pty_wait_for(run, c.hinted ? cp866(key) : key)) << run.shown;
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run), 0);
    EXPECT_EQ(run.shown.rfind(locale_hint, 0) == 0, c.hinted) << run.shown;
    // Once, and nowhere else.
    EXPECT_EQ(run.shown.find("nc2cl: the locale is C"), c.hinted ? 0 : std::string::npos);
    EXPECT_EQ(run.shown.find("nc2cl: the locale is C", 1), std::string::npos);
    EXPECT_TRUE(dir.exists("P_t.dat"));
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleHint,
                         ::testing::Values(LocaleCase{"nothing_set", {}, true},
                                           LocaleCase{"lc_all_c", {"LC_ALL=C"}, true},
                                           LocaleCase{"lang_c", {"LANG=C"}, true},
                                           LocaleCase{"posix", {"LC_ALL=POSIX"}, true},
                                           LocaleCase{"empty_lc_all_lang_c", {"LC_ALL=", "LANG=C"}, true},
                                           LocaleCase{"utf8", {"LANG=C.UTF-8"}, false},
                                           LocaleCase{"lc_ctype_over_lang", {"LC_CTYPE=C.UTF-8", "LANG=C"}, false},
                                           LocaleCase{"lc_all_over_lang", {"LC_ALL=C.UTF-8", "LANG=C"}, false},
                                           LocaleCase{"lc_all_c_over_a_utf8_lang", {"LC_ALL=C", "LANG=C.UTF-8"}, true}),
                         case_name<LocaleCase>);

// The piped dialogue keeps its bytes: replies from a pipe, or the console
// into one, get no hint.
TEST(LocaleHintPiped, IsNotShown)
{
    ScratchDir dir;
    dir.write("P.TXT", "X100\n");
    PtyOptions piped_in;
    piped_in.environment = {"LC_ALL=C"};
    piped_in.piped_input = "P.TXT 2 T 0 0 0\n";
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, piped_in);
    EXPECT_EQ(pty_finish(run), 0);
    EXPECT_EQ(run.shown.find("locale"), std::string::npos) << run.shown;

    PtyOptions piped_out;
    piped_out.environment = {"LC_ALL=C"};
    piped_out.output_to_pipe = true;
    run = pty_start(dir.path, NC2CL_BINARY, piped_out);
    ASSERT_TRUE(pty_wait_for_output(run, cp866("ФАЙЛА:\n")));
    pty_type(run, "P.TXT 2 T 0 0 0\n");
    ASSERT_TRUE(pty_wait_for_output(run, cp866("клавишу!\n")));
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run), 0);
    EXPECT_EQ(run.piped, completed_console("P_t.dat"));
    EXPECT_EQ(run.shown.find("locale"), std::string::npos) << run.shown;

    // And a script's run without a terminal at all.
    const BinaryRun script = run_binary(dir.path, "P.TXT 2 T 0 0 0\n");
    EXPECT_EQ(script.console, completed_console("P_t.dat"));
}

// Files dropped on the program ask their answers at the terminal too.
TEST(LocaleHintDropped, IsShownOnce)
{
    ScratchDir dir;
    dir.write("A.TXT", "X100\n");
    dir.write("B.TXT", "Y100\n");
    PtyOptions options;
    options.args = {"A.TXT", "B.TXT"};
    options.environment = {"LC_ALL=C"};
    PtyRun run = pty_start(dir.path, NC2CL_BINARY, options);
    ASSERT_TRUE(pty_wait_for(run, "------------->")) << run.shown;
    pty_type(run, "2 T 0 0 0\n");
    ASSERT_TRUE(pty_wait_for(run, cp866("клавишу!\n"))) << run.shown;
    pty_type(run, "k");
    EXPECT_EQ(pty_finish(run), 0);
    EXPECT_EQ(run.shown.rfind(locale_hint + cp866(asks_controller), 0), 0u) << run.shown;
    EXPECT_EQ(run.shown.find("nc2cl: the locale is C", 1), std::string::npos);
}

} // namespace
