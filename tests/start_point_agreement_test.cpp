// The start point given on the command line: nc2cl -s and clview --start take
// the same texts as the same numbers, those the dialogue takes typed, and
// refuse the same others, each with a usage error in the same words.
#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"
#include "support/run_binary.h"

namespace {

struct AgreementCase {
    const char* name;
    std::string start; // X,Y,Z
    const char* from;  // the FROM values nc2cl writes for it; null: refused
};

class StartPointAgreement : public ::testing::TestWithParam<AgreementCase> {};

const std::string program = "G01 X100 Y-50 F250\nG02 X100 Y100 I100\n";

// The FROM line of a file nc2cl wrote: its third.
std::string from_line(const std::string& file)
{
    std::size_t at = 0;
    for (int line = 0; line < 2 && at != std::string::npos; ++line) at = file.find('\n', at) + 1;
    return file.substr(at, file.find('\n', at) - at);
}

TEST_P(StartPointAgreement, NcAndClviewTakeTheSameNumbers)
{
    const AgreementCase& c = GetParam();
    ScratchDir dir;
    dir.write("P.TXT", program);
    CommandRun converted = run_command(dir.path, {"-c", "2", "-t", "T1", "-s", c.start, "P.TXT"});
    if (c.from == nullptr) {
        EXPECT_EQ(converted.exit_status, 2);
        EXPECT_EQ(converted.out, "");
        EXPECT_EQ(converted.err,
                  "nc2cl: --start takes X,Y,Z, three numbers, not '" + c.start + "'; see nc2cl --help\n");
        EXPECT_FALSE(dir.exists("P_t.dat"));

        // clview refuses it for a file converted from another start point.
        ASSERT_EQ(run_binary(dir.path, "P.TXT 2 T1 0 0 0\n").exit_status, 0);
        CommandRun viewed =
            run_command(dir.path, {"--program", "P.TXT", "--start", c.start, "P_t.dat"}, "", CLVIEW_BINARY);
        EXPECT_EQ(viewed.exit_status, 2);
        EXPECT_EQ(viewed.out, "");
        EXPECT_EQ(viewed.err, "clview: --start takes X,Y,Z, three numbers, not '" + c.start + "'; see clview --help\n");
        return;
    }
    ASSERT_EQ(converted.exit_status, 0) << converted.err;
    const std::string file = dir.read("P_t.dat");
    EXPECT_EQ(from_line(file), std::string("      FROM/") + c.from + "\r");

    // clview converts once more from its --start: a number read otherwise, by
    // as little as the sign of a zero or the last bit next to a rounding
    // boundary, writes another FROM/ and the files differ.
    CommandRun viewed = run_command(dir.path, {"--program", "P.TXT", "--start", c.start, "P_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(viewed.exit_status, 0) << viewed.out << viewed.err;
    EXPECT_NE(viewed.out.find(" (given)\n  the file is exactly what nc2cl writes for this program:"), std::string::npos)
        << viewed.out;

    // The dialogue, with the three coordinates typed, writes the same file.
    std::string typed = c.start;
    for (char& ch : typed) {
        if (ch == ',') ch = ' ';
    }
    ScratchDir dialogue;
    dialogue.write("P.TXT", program);
    ASSERT_EQ(run_binary(dialogue.path, "P.TXT 2 T1 " + typed + "\n").exit_status, 0);
    EXPECT_EQ(dialogue.read("P_t.dat"), file);
}

// 1.135 lies between two floats, the lower written 1.13, the upper 1.14; the
// text of their exact midpoint takes the even one, the lower.
const std::string midpoint = "1.135000050067901611328125";

INSTANTIATE_TEST_SUITE_P(
    Given, StartPointAgreement,
    ::testing::Values(
        AgreementCase{"plain", "12.5,-3,20", "12.50,-3.00,20.00"},
        AgreementCase{"minus_zero", "-0,0,-0.0", "-0.00,0.00,-0.00"},
        AgreementCase{"forms_of_a_number", ".5,+5.,25e-1", "0.50,5.00,2.50"},
        AgreementCase{"midpoint_of_two_floats", midpoint + ",0,0", "1.13,0.00,0.00"},
        AgreementCase{"a_digit_far_beyond_the_midpoint", midpoint + std::string(900, '0') + "1,0,0", "1.14,0.00,0.00"},
        AgreementCase{"below_the_least_float", "1e-50,0,0", "0.00,0.00,0.00"},
        AgreementCase{"hexadecimal", "0x10,0,0", nullptr}, AgreementCase{"infinity", "inf,0,0", nullptr},
        AgreementCase{"not_a_number", "0,nan,0", nullptr},
        AgreementCase{"beyond_the_greatest_float", "0,0,1e39", nullptr},
        AgreementCase{"space_before", " 1,0,0", nullptr}, AgreementCase{"space_after_the_end", "1,0,0 ", nullptr},
        AgreementCase{"space_after_a_comma", "1, 0,0", "1.00,0.00,0.00"},
        AgreementCase{"spaces_between", "1.5 2 -3", "1.50,2.00,-3.00"},
        AgreementCase{"spaces_after_the_commas", "1.5, 2, 3", "1.50,2.00,3.00"},
        AgreementCase{"exponent_without_digits", "1e,0,0", nullptr}, AgreementCase{"letters_after", "10a,0,0", nullptr},
        AgreementCase{"two_coordinates", "1,2", nullptr}, AgreementCase{"four_coordinates", "1,2,3,4", nullptr},
        AgreementCase{"empty_coordinate", "1,,3", nullptr}),
    case_name<AgreementCase>);

} // namespace
