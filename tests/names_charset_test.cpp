// clview and ncsplit show file names as the shop writes them, in the
// locale's character set, as nc2cl does: on standard output, on standard
// error and in the picture's title. Only bytes that form no character, and
// control characters, stay escaped as \xNN.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/run_binary.h"

namespace {

const std::string arc = "G03 X-700 Y100 I400 J300\n"; // split into 2 arcs at 90 degrees
const std::vector<std::string> answers = {"-c", "1", "-t", "T", "-s", "0,0,0"};

struct LocaleCase {
    const char* name;
    const char* locale;
    std::string program; // the part program's name on disk
    std::string shown;   // how the reports show it
    std::string in_svg;  // how the picture's title holds it (UTF-8)
};

class NamesCharset : public ::testing::TestWithParam<LocaleCase> {};

std::string without_extension(const std::string& name) { return name.substr(0, name.rfind('.')); }

TEST_P(NamesCharset, AreShownInTheLocalesCharacters)
{
    if (testing_windows_build_of(CLVIEW_BINARY)) GTEST_SKIP() << "the names of a Linux locale";
    const LocaleCase& c = GetParam();
    const std::vector<std::string> locale = {c.locale};
    ScratchDir dir;
    dir.write(c.program, arc);
    std::vector<std::string> args = answers;
    args.push_back(c.program);
    // 3: the converter names the arc it does not follow as clview does.
    ASSERT_EQ(run_command(dir.path, args, "", NC2CL_BINARY, locale).exit_status, 3);
    const std::string file = without_extension(c.program) + "_t.dat";
    const std::string shown_file = without_extension(c.shown) + "_t.dat";

    // clview: the summary, the verdict, the check's lines and the picture.
    const CommandRun view =
        run_command(dir.path, {"--program", c.program, "--svg", "P.svg", file}, "", CLVIEW_BINARY, locale);
    EXPECT_EQ(view.exit_status, 3) << view.err;
    for (const std::string& line :
         {shown_file + ": cutter-location file of 7 statements\n",
          "Dialect: " + c.shown + " is in the dialect nc2cl reads (H33/H55)",
          "\nPart program " + c.shown + ", controller", "\n" + c.shown + ":1: arc definition error: " + arc,
          std::string("\nPicture written to P.svg\n")}) {
        EXPECT_NE(view.out.find(line), std::string::npos) << line << "\n" << view.out;
    }
    const std::string svg = dir.read("P.svg");
    EXPECT_NE(svg.find("<title>" + without_extension(c.in_svg) + "_t.dat: the path in the XY plane</title>"),
              std::string::npos);
    EXPECT_NE(svg.find("checked against " + c.in_svg + ": "), std::string::npos);

    // clview's refusals on standard error.
    const CommandRun missing = run_command(dir.path, {"NO" + c.program}, "", CLVIEW_BINARY, locale);
    EXPECT_EQ(missing.err, "clview: cannot open NO" + c.shown + ": No such file or directory\n");

    // ncsplit: the report and its refusals.
    const CommandRun split = run_command(dir.path, {"--report-only", c.program}, "", NCSPLIT_BINARY, locale);
    EXPECT_EQ(split.err, c.shown + ":1: split into 2 arcs at 90 degrees\n");
    const CommandRun refused = run_command(dir.path, {c.program, file}, "", NCSPLIT_BINARY, locale);
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.err, "ncsplit: " + shown_file + " exists and is not replaced without -f (--force)\n");
}

const std::string detail = "\xD0\x94\xD0\x95\xD0\xA2\xD0\x90\xD0\x9B\xD0\xAC.TXT"; // ДЕТАЛЬ.TXT in UTF-8
const std::string detail_escaped = "\\xD0\\x94\\xD0\\x95\\xD0\\xA2\\xD0\\x90\\xD0\\x9B\\xD0\\xAC.TXT";

INSTANTIATE_TEST_SUITE_P(
    Locales, NamesCharset,
    ::testing::Values(
        LocaleCase{"cyrillic_in_utf8", "LC_ALL=C.UTF-8", detail, detail, detail},
        LocaleCase{"cyrillic_by_lang", "LANG=C.UTF-8", detail, detail, detail},
        // The C locale has no character above 127: every such byte is escaped.
        LocaleCase{"cyrillic_under_the_c_locale", "LC_ALL=C", detail, detail_escaped, detail_escaped},
        // A byte that begins no UTF-8 character is escaped, the letters after it stay.
        LocaleCase{"a_stray_byte", "LC_ALL=C.UTF-8", "A\xFF\xD0\x94.TXT", "A\\xFF\xD0\x94.TXT", "A\\xFF\xD0\x94.TXT"},
        // A control character never reaches the terminal as it is.
        LocaleCase{"an_escape", "LC_ALL=C.UTF-8", "A\x1B[2J.TXT", "A\\x1B[2J.TXT", "A\\x1B[2J.TXT"},
        // A C1 control, a character of its own in UTF-8, is escaped all the same.
        LocaleCase{"a_c1_control", "LC_ALL=C.UTF-8", "A\xC2\x9B.TXT", "A\\xC2\\x9B.TXT", "A\\xC2\\x9B.TXT"},
        LocaleCase{"a_backslash_stays", "LC_ALL=C.UTF-8", "A\\B.TXT", "A\\B.TXT", "A\\B.TXT"}),
    case_name<LocaleCase>);

TEST(NamesCharsetRussianLocale, ShowsTheLettersAsTheLocaleWritesThem)
{
    if (testing_windows_build_of(CLVIEW_BINARY)) GTEST_SKIP() << "the names of a Linux locale";
    if (std::system("locale -a 2>/dev/null | grep -qi '^ru_RU\\.utf-\\?8$'") != 0)
        GTEST_SKIP() << "ru_RU.UTF-8 is not generated on this machine";
    ScratchDir dir;
    dir.write(detail, arc);
    const CommandRun split =
        run_command(dir.path, {"--report-only", detail}, "", NCSPLIT_BINARY, {"LC_ALL=ru_RU.UTF-8"});
    EXPECT_EQ(split.err, detail + ":1: split into 2 arcs at 90 degrees\n");
}

} // namespace
