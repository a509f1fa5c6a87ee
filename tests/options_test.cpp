// The rules shared by the three command lines, and the start point given as
// X,Y,Z, read as the dialogue reads three typed coordinates.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "options/option_table.h"
#include "options/reply_text.h"
#include "record/conversion_state.h"
#include "support/case_name.h"

namespace {

// A flag with a short name, one without, a value with a short name and one without.
enum TestOption { flag_h, flag_long, value_s, value_long };

// The rows pair a short name or none (0) with a value or none, so each combination has one row.
// The cases spell their expected texts with these long names, and "--prog" and "--programs" count
// as unknown because neither equals "program" in full; a new row under either name would break
// that case.
constexpr OptionName test_table[] = {
    {flag_h, "help", 'h', false},
    {flag_long, "report-only", 0, false},
    {value_s, "start", 's', true},
    {value_long, "program", 0, true},
};

// One read as a line: "option --start 1,2" (its value in brackets when
// empty), "operand P.TXT", "unknown -x", "missing --start", "unwanted --help yes".
std::string read_text(const Argument& read)
{
    // The kinds that break out of the switch go on to read.option for the long name, so it must
    // point to a row of the table for them. The other kinds return at once without touching it.
    std::string text;
    switch (read.kind) {
    case ArgumentKind::option: text = "option"; break;
    case ArgumentKind::operand: return "operand " + std::string(read.value);
    case ArgumentKind::unknown_option: return "unknown " + std::string(read.text);
    case ArgumentKind::missing_value: text = "missing"; break;
    case ArgumentKind::unwanted_value: text = "unwanted"; break;
    case ArgumentKind::end: return "end";
    }
    // The long name is written however the option was typed, so "-h" and "--help" both give
    // "option --help".
    text += " --";
    text += read.option->long_name;
    // A missing value adds nothing, while an option that takes a value and got an empty one adds
    // "[]", so "--program=" and a "--program" with nothing after it stay apart. A flag adds a
    // value only if it is not empty: "--help=yes" gives "unwanted --help yes", but
    // "--report-only=" gives just "unwanted --report-only".
    if (read.kind != ArgumentKind::missing_value && (read.option->takes_value || !read.value.empty())) {
        text += ' ';
        text += read.value.empty() ? "[]" : std::string(read.value);
    }
    return text;
}

// One command line and the reads it must give, in order and in the wording of read_text. The end
// is not listed, since the test checks it separately.
struct TableCase {
    const char* name;
    std::vector<const char*> args; // after the program's name
    std::vector<std::string> reads;
};

class OptionTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(OptionTable, ReadsEveryFormInTurn)
{
    const TableCase& c = GetParam();
    // The first element stands where main finds the program's name, and no case expects it among
    // the reads. Unlike main's argv the vector has no null pointer at its end, so the count passed
    // with it is the sole mark of where the arguments stop, as when "-s" comes last without its
    // value.
    std::vector<const char*> argv = {"prog"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ArgumentCursor cursor = argument_cursor(static_cast<int>(argv.size()), argv.data());
    std::vector<std::string> reads;
    for (Argument read = next_argument(cursor, test_table); read.kind != ArgumentKind::end;
         read = next_argument(cursor, test_table)) {
        reads.push_back(read_text(read));
        // A cursor that fails to move on would loop here for ever; the assertion leaves the test
        // at the first read too many. Fewer reads than arguments are fine: "-s", "--", "-h" are
        // three arguments but two reads, because "-s" takes "--" as its value.
        ASSERT_LE(reads.size(), c.args.size()) << "a read takes at least one argument";
    }
    EXPECT_EQ(reads, c.reads);
    // The end stays the end.
    EXPECT_EQ(next_argument(cursor, test_table).kind, ArgumentKind::end);
}

// The rules behind the less obvious rows: a value option takes the next argument whatever it looks
// like, so a "--" taken that way does not end the options. An equals sign splits a long option at
// its first place, but after a short one it belongs to the value, so "-s=1" gives "=1". The "--"
// that ends the options gives no read itself, while a second one after it is an operand. An
// unknown option leaves the next argument to be read on its own.
INSTANTIATE_TEST_SUITE_P(
    Forms, OptionTable,
    ::testing::Values(
        TableCase{"nothing", {}, {}},
        TableCase{"long_flags", {"--help", "--report-only"}, {"option --help", "option --report-only"}},
        TableCase{"short_flag", {"-h"}, {"option --help"}},
        TableCase{"value_after_equals", {"--start=1,2,3"}, {"option --start 1,2,3"}},
        TableCase{"value_as_next_argument", {"--start", "1,2,3"}, {"option --start 1,2,3"}},
        TableCase{"short_value_as_next_argument", {"-s", "1,2,3"}, {"option --start 1,2,3"}},
        TableCase{"short_value_attached", {"-s1,2,3"}, {"option --start 1,2,3"}},
        TableCase{"next_argument_taken_even_as_an_option", {"--program", "--help"}, {"option --program --help"}},
        TableCase{"next_argument_taken_even_when_it_ends_options",
                  {"-s", "--", "-h"},
                  {"option --start --", "option --help"}},
        TableCase{"empty_value_after_equals", {"--program="}, {"option --program []"}},
        TableCase{"empty_next_argument", {"--program", ""}, {"option --program []"}},
        TableCase{"only_the_first_equals_splits", {"--program=a=b"}, {"option --program a=b"}},
        TableCase{"short_attached_equals_is_the_value", {"-s=1"}, {"option --start =1"}},
        TableCase{"value_missing_at_the_end", {"P.TXT", "--start"}, {"operand P.TXT", "missing --start"}},
        TableCase{"short_value_missing_at_the_end", {"-s"}, {"missing --start"}},
        TableCase{
            "flag_with_a_value", {"--help=yes", "--report-only="}, {"unwanted --help yes", "unwanted --report-only"}},
        TableCase{"short_flag_with_more_is_unknown", {"-hx"}, {"unknown -hx"}},
        TableCase{"unknown_forms",
                  {"--bogus", "-x", "--prog", "--programs", "--=x", "---", "-p", "--bogus=1"},
                  {"unknown --bogus", "unknown -x", "unknown --prog", "unknown --programs", "unknown --=x",
                   "unknown ---", "unknown -p", "unknown --bogus=1"}},
        TableCase{"operands_around_options", {"A", "-h", "B"}, {"operand A", "option --help", "operand B"}},
        TableCase{"lone_dash_and_empty_are_operands", {"-", ""}, {"operand -", "operand "}},
        TableCase{"double_dash_ends_options",
                  {"--", "-h", "--start", "--", "-"},
                  {"operand -h", "operand --start", "operand --", "operand -"}},
        TableCase{"unknown_does_not_take_the_next", {"--colour", "red"}, {"unknown --colour", "operand red"}}),
    case_name<TableCase>);

// Where a program expands its file patterns itself (Windows), an operand that
// is one hands out the names it matches; an option's value stays as typed.
struct ExpansionCase {
    const char* name;
    std::vector<const char*> args;                    // after the program's name
    // An empty list means that the argument matched nothing, and such an operand is handed out as
    // typed.
    std::vector<std::vector<std::string>> expansions; // one per argument: the names it matches
    std::vector<std::string> reads;
};

class OperandPatterns : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(OperandPatterns, HandOutTheNamesTheyMatch)
{
    const ExpansionCase& c = GetParam();
    std::vector<const char*> argv = {"prog"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // The single empty list belongs to the program's name, so that expansions[i] goes with
    // argv[i]. Without it each pattern would be paired with the names of the argument before it.
    OperandExpansions expansions = {{}};
    expansions.insert(expansions.end(), c.expansions.begin(), c.expansions.end());
    // This catches a case whose expansions do not number the same as its arguments, before the
    // cursor uses the two lists side by side.
    ASSERT_EQ(expansions.size(), argv.size());
    ArgumentCursor cursor = argument_cursor(static_cast<int>(argv.size()), argv.data(), &expansions);
    std::vector<std::string> reads;
    for (Argument read = next_argument(cursor, test_table); read.kind != ArgumentKind::end;
         read = next_argument(cursor, test_table)) {
        reads.push_back(read_text(read));
        // One pattern can give several reads, so the number of arguments is no limit here. The
        // fixed 20 is well above the longest case, which expects four, and just stops a cursor
        // that never reaches its end.
        ASSERT_LE(reads.size(), 20u);
    }
    EXPECT_EQ(reads, c.reads);
    EXPECT_EQ(next_argument(cursor, test_table).kind, ArgumentKind::end);
}

// Some rows give names to an argument that must not use them: "*.TXT" after "--program" stays as
// typed although "A.TXT" is listed for it, and "-*" is read as an unknown option. Names that come
// out of a pattern are not examined again, so a matched "-h" or "--start" is an operand. Patterns
// still expand after "--".
INSTANTIATE_TEST_SUITE_P(
    Patterns, OperandPatterns,
    ::testing::Values(
        ExpansionCase{"names_in_turn", {"*.TXT"}, {{"A.TXT", "B.TXT"}}, {"operand A.TXT", "operand B.TXT"}},
        ExpansionCase{"no_match_stands_as_typed", {"*.X"}, {{}}, {"operand *.X"}},
        ExpansionCase{"between_options",
                      {"*.TXT", "-h", "*.DAT"},
                      {{"A.TXT"}, {}, {"B.DAT", "C.DAT"}},
                      {"operand A.TXT", "option --help", "operand B.DAT", "operand C.DAT"}},
        ExpansionCase{"value_of_an_option_stays", {"--program", "*.TXT"}, {{}, {"A.TXT"}}, {"option --program *.TXT"}},
        ExpansionCase{"short_value_stays",
                      {"-s", "T*"},
                      {{}, {"T1.TXT"}},
                      {
                          "option --start T*",
                      }},
        ExpansionCase{
            "a_name_like_an_option_is_an_operand", {"*"}, {{"-h", "--start"}}, {"operand -h", "operand --start"}},
        ExpansionCase{"after_the_end_of_options", {"--", "*"}, {{}, {"A"}}, {"operand A"}},
        ExpansionCase{"an_option_is_no_pattern", {"-*"}, {{"-a"}}, {"unknown -*"}}),
    case_name<ExpansionCase>);

// The zero that marks a refusal works as long as neither controller constant is zero.
struct ControllerCase {
    const char* name;
    const char* text;
    int controller; // 0: refused
};

class ControllerText : public ::testing::TestWithParam<ControllerCase> {};

TEST_P(ControllerText, IsTheMenusNameOrNumber)
{
    const ControllerCase& c = GetParam();
    // The 7 shows whether a refused reply leaves the caller's variable alone, so it must differ
    // from the controllers that the rows expect.
    int controller = 7;
    EXPECT_EQ(read_controller_reply(c.text, controller), c.controller != 0);
    EXPECT_EQ(controller, c.controller != 0 ? c.controller : 7);
}

// Replies match by their exact text, not by their numeric value, so "01" is refused though "1" is
// taken. Nothing is trimmed either: "H33 " with a space after it is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, ControllerText,
    ::testing::Values(ControllerCase{"one", "1", controller_h33}, ControllerCase{"two", "2", controller_h55},
                      ControllerCase{"h33", "H33", controller_h33},
                      ControllerCase{"h33_lower_case", "h33", controller_h33},
                      ControllerCase{"h55", "H55", controller_h55},
                      ControllerCase{"h55_lower_case", "h55", controller_h55}, ControllerCase{"three", "3", 0},
                      ControllerCase{"zero", "0", 0}, ControllerCase{"leading_zero", "01", 0},
                      ControllerCase{"other_name", "H44", 0}, ControllerCase{"space_inside", "H 33", 0},
                      ControllerCase{"space_after", "H33 ", 0}, ControllerCase{"mixed_case", "H33h", 0},
                      ControllerCase{"empty", "", 0}),
    case_name<ControllerCase>);

struct PointCase {
    const char* name;
    // A std::string and not a literal, because some rows build their text from the midpoint and
    // 900 further digits.
    std::string text;
    bool taken;
    float x, y, z; // when taken: bit for bit, the sign of zero too
};

class StartPointText : public ::testing::TestWithParam<PointCase> {};

TEST_P(StartPointText, IsThreeReplyCoordinatesOrNothing)
{
    const PointCase& c = GetParam();
    // Three different start values, so that a refused point shows which coordinate was written to.
    float x = 7, y = 8, z = 9;
    EXPECT_EQ(read_start_point(c.text, x, y, z), c.taken);
    // A text such as "1,2,x" fails at its third coordinate, after two good ones, and even then x
    // and y must keep their old values.
    if (!c.taken) {
        // nothing of a refused point is kept
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 8);
        EXPECT_EQ(z, 9);
        return;
    }
    // The bits are compared because -0.0f == 0.0f holds, so a plain comparison would miss a lost
    // sign in "-0" or "-1e-50".
    EXPECT_EQ(std::bit_cast<std::uint32_t>(x), std::bit_cast<std::uint32_t>(c.x)) << x;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(y), std::bit_cast<std::uint32_t>(c.y)) << y;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(z), std::bit_cast<std::uint32_t>(c.z)) << z;
}

// 1.135 lies between two floats; the text of their exact midpoint rounds to
// the even one, the lower (FROM/1.13); a digit beyond it, however far, to the upper.
const std::string midpoint = "1.135000050067901611328125";
// Six hexadecimal digits spell 24 bits but a float keeps 23 after the point, so the last digit
// moves in steps of two and 5c and 5e are neighbours, 2^-23 apart. The midpoint would be 5d. The
// last kept bit is 0 in 5c, which makes it the even one.
const float below = 0x1.228f5cp+0f;
const float above = 0x1.228f5ep+0f;

// Long digit strings must count to their last digit: 900 zeros and a 1 after the midpoint still
// round up. Too small a number is taken as a signed zero, while 3.4028236e38 is refused, as it
// lies past halfway from the greatest float to 2^128. Coordinates are parted by commas, which may
// have white space around them, or by white space alone, but white space before the first or after
// the last is refused. In refused rows the three zeros are not looked at.
INSTANTIATE_TEST_SUITE_P(
    Texts, StartPointText,
    ::testing::Values(
        PointCase{"whole_numbers", "1,2,3", true, 1, 2, 3},
        PointCase{"signs_and_zeros", "-0,+0,-00.10", true, -0.0f, 0, -0.1f},
        PointCase{"point_first_or_last", ".5,5.,+.5e1", true, 0.5f, 5, 5},
        PointCase{"exponents", "1e3,1E+2,25e-1", true, 1000, 100, 2.5f},
        PointCase{"midpoint_rounds_to_even", midpoint + ",0,0", true, below, 0, 0},
        PointCase{"just_below_the_midpoint", "1.135000050067901611328124,0,0", true, below, 0, 0},
        PointCase{"a_digit_far_beyond_the_midpoint", midpoint + std::string(900, '0') + "1,0,0", true, above, 0, 0},
        PointCase{"nines_far_below_the_midpoint", "1.135000050067901611328124" + std::string(900, '9') + ",0,0", true,
                  below, 0, 0},
        PointCase{"below_the_least_float_is_zero", "1e-50,0,-1e-50", true, 0, 0, -0.0f},
        PointCase{"least_float", "1e-45,0,0", true, 0x1p-149f, 0, 0},
        PointCase{"greatest_float", "3.4028235e38,0,0", true, 0x1.fffffep+127f, 0, 0},
        PointCase{"beyond_the_greatest_float", "3.4028236e38,0,0", false, 0, 0, 0},
        PointCase{"exponent_beyond_range", "0,0,1e39", false, 0, 0, 0}, PointCase{"empty", "", false, 0, 0, 0},
        PointCase{"two_coordinates", "1,2", false, 0, 0, 0}, PointCase{"four_coordinates", "1,2,3,4", false, 0, 0, 0},
        PointCase{"empty_coordinate", "1,,3", false, 0, 0, 0}, PointCase{"comma_first", ",1,2", false, 0, 0, 0},
        PointCase{"comma_last", "1,2,3,", false, 0, 0, 0}, PointCase{"third_not_a_number", "1,2,x", false, 0, 0, 0},
        PointCase{"hexadecimal", "0x10,0,0", false, 0, 0, 0},
        PointCase{"hexadecimal_float", "0x1p4,0,0", false, 0, 0, 0}, PointCase{"infinity", "inf,0,0", false, 0, 0, 0},
        PointCase{"not_a_number", "0,nan,0", false, 0, 0, 0}, PointCase{"space_before", " 1,0,0", false, 0, 0, 0},
        PointCase{"space_after", "1,0,0 ", false, 0, 0, 0}, PointCase{"tab_before_a_comma", "1\t,0,0", true, 1, 0, 0},
        PointCase{"line_end_after", "1,0,0\n", false, 0, 0, 0},
        PointCase{"exponent_without_digits", "1e,0,0", false, 0, 0, 0},
        PointCase{"exponent_sign_without_digits", "0,1e+,0", false, 0, 0, 0},
        PointCase{"two_points", "1.5.2,0,0", false, 0, 0, 0}, PointCase{"two_signs", "+-1,0,0", false, 0, 0, 0},
        PointCase{"lone_point", ".,0,0", false, 0, 0, 0}, PointCase{"letters_after", "10a,0,0", false, 0, 0, 0},
        PointCase{"spaces_between", "1 2 3", true, 1, 2, 3},
        PointCase{"spaces_after_the_commas", "1.5, 2, 3", true, 1.5f, 2, 3},
        PointCase{"spaces_around_the_commas", "1.5 ,2\t, -3", true, 1.5f, 2, -3},
        PointCase{"four_between_spaces", "1 2 3 4", false, 0, 0, 0},
        PointCase{"a_decimal_comma_among_spaces", "1,5 2 3", false, 0, 0, 0},
        PointCase{"a_space_in_a_number", "1. 5,2,3", false, 0, 0, 0},
        PointCase{"two_commas_among_spaces", "1, ,2,3", false, 0, 0, 0},
        PointCase{"space_before_the_end_comma", "1,2,3 ,", false, 0, 0, 0},
        PointCase{"other_separators", "1;2;3", false, 0, 0, 0},
        PointCase{"arabic_digit", "\xd9\xa1,0,0", false, 0, 0, 0}),
    case_name<PointCase>);

// An empty reply is refused as well, so a caller that gets true has at least one character.
TEST(ReplyWord, IsOneWordWithoutWhiteSpace)
{
    EXPECT_TRUE(is_one_reply_word("T1"));
    EXPECT_TRUE(is_one_reply_word("\xd0\xa2\xa0")); // bytes above 127 are no white space
    // The texts cover the six white-space characters of the C locale, with white space at the
    // start, in the middle and at the end of a word. The quotes in the message make an empty or
    // blank text visible when it fails.
    for (const char* text : {"", " ", "T 1", "T1 ", "\tT1", "T1\n", "T\v1", "T\f1", "T\r1"}) {
        EXPECT_FALSE(is_one_reply_word(text)) << '"' << text << '"';
    }
}

} // namespace
