// The reader of cutter-location files: what the writers write it accepts,
// with the values written; every other line it refuses with its number.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "clfile/cl_reader.h"
#include "clfile/statements.h"
#include "support/case_name.h"

namespace {

// Holds all that one read gives, so a test can put the error's line and message into its failure
// text when a file it expected to pass is refused.
struct ReadResult {
    bool accepted;
    ClFile cl;
    ClReadError error;
};

// Passes the bytes through a real stream. tmpfile opens in binary mode, so line ends and NUL bytes
// arrive as written. The rewind is required between writing and reading, and fclose also removes
// the file.
ReadResult read_bytes(const std::string& bytes)
{
    ReadResult result{};
    std::FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    result.accepted = read_cl_file(file, result.cl, result.error);
    std::fclose(file);
    return result;
}

const std::string opening = "3 3##\r\n      TOOLNO/T5\r\n      FROM/0.00,0.00,20.00\r\n";
// Has no line end, since the last line may go without one; cases that need one add it.
const std::string fini = "      FINI";

TEST(ClReader, ReadsTheWorkedExample)
{
    const ReadResult r = read_bytes(opening +
                                    "      FEDRAT/250.0\r\n      GOTO/5.00,3.00,20.00\r\n"
                                    "      SURFACE/20.00,-5.00,2.50,0.00,0.00,-1.00,5.0000\r\n" +
                                    fini);
    ASSERT_TRUE(r.accepted) << r.error.line << ": " << r.error.message;
    // Must stop the test on a mismatch, because the checks below index into the vector.
    ASSERT_EQ(r.cl.statements.size(), 7u);
    const std::vector<ClKind> kinds = {ClKind::header, ClKind::tool,   ClKind::start, ClKind::feed,
                                       ClKind::point,  ClKind::circle, ClKind::end};
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(r.cl.statements[i].kind, kinds[i]) << "line " << i + 1;
    // The index counts from 0 while error lines count from 1. The text comes back with its
    // indentation but without the line end.
    EXPECT_EQ(cl_line_text(r.cl, 1), "      TOOLNO/T5");
    EXPECT_EQ(r.cl.statements[2].z, 20.0);
    // The field value holds the feed for a FEDRAT line and the radius for a circle.
    EXPECT_EQ(r.cl.statements[3].value, 250.0);
    EXPECT_EQ(r.cl.statements[4].x, 5.0);
    EXPECT_EQ(r.cl.statements[4].y, 3.0);
    const ClStatement& circle = r.cl.statements[5];
    EXPECT_EQ(circle.x, 20.0);
    EXPECT_EQ(circle.y, -5.0);
    EXPECT_EQ(circle.z, 2.5);
    // The direction comes from the axis: 0.00,0.00,-1.00 is clockwise. Such a circle carries its
    // radius with four decimals, a counter-clockwise one with two.
    EXPECT_TRUE(circle.clockwise);
    EXPECT_EQ(circle.value, 5.0);
    EXPECT_EQ(cl_line_text(r.cl, 6), fini);
}

struct EndingCase {
    const char* name;
    std::string bytes;
};

class ClReaderLineEnds : public ::testing::TestWithParam<EndingCase> {};

// All cases hold the same five statements and differ only in their line ends, so the same checks
// fit each of them. CR LF and LF may be mixed within a file.
TEST_P(ClReaderLineEnds, AreAccepted)
{
    const ReadResult r = read_bytes(GetParam().bytes);
    ASSERT_TRUE(r.accepted) << r.error.line << ": " << r.error.message;
    ASSERT_EQ(r.cl.statements.size(), 5u);
    EXPECT_EQ(cl_line_text(r.cl, 3), "      GOTO/1.00,2.00,3.00");
    EXPECT_EQ(r.cl.statements.back().kind, ClKind::end);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ClReaderLineEnds,
    ::testing::Values(
        EndingCase{"crlf_and_fini_without_line_end", opening + "      GOTO/1.00,2.00,3.00\r\n" + fini},
        EndingCase{"fini_with_crlf", opening + "      GOTO/1.00,2.00,3.00\r\n" + fini + "\r\n"},
        EndingCase{"lf_only",
                   "3 3##\n      TOOLNO/T5\n      FROM/0.00,0.00,20.00\n      GOTO/1.00,2.00,3.00\n" + fini + "\n"},
        EndingCase{"mixed",
                   "3 3##\n      TOOLNO/T5\r\n      FROM/0.00,0.00,20.00\n      GOTO/1.00,2.00,3.00\r\n" + fini}),
    case_name<EndingCase>);

struct RefusalCase {
    const char* name;
    std::string bytes;
    std::size_t line;
    const char* message; // a part of the reason
};

class ClReaderRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ClReaderRefuses, WithTheLineNumber)
{
    const RefusalCase& c = GetParam();
    const ReadResult r = read_bytes(c.bytes);
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.error.line, c.line);
    // Only a part of the message is compared, so the wording around it may change without touching
    // the cases.
    EXPECT_NE(r.error.message.find(c.message), std::string::npos) << r.error.message;
}

std::string body(const std::string& statement) { return opening + statement + "\r\n" + fini; }

INSTANTIATE_TEST_SUITE_P(
    Lines, ClReaderRefuses,
    ::testing::Values(
        RefusalCase{"empty_file", "", 1, "empty"},
        RefusalCase{"header_with_a_space_after", "3 3## \r\n      TOOLNO/T5\r\n", 1, "header"},
        RefusalCase{"no_tool_line", "3 3##\r\n      FROM/0.00,0.00,20.00\r\n" + fini, 2, "TOOLNO"},
        RefusalCase{"tool_name_with_a_space", "3 3##\r\n      TOOLNO/T 5\r\n", 2, "white space"},
        RefusalCase{"tool_name_with_a_tab", "3 3##\r\n      TOOLNO/T\t5\r\n", 2, "white space"},
        RefusalCase{"tool_name_of_40_characters", "3 3##\r\n      TOOLNO/" + std::string(40, 'T') + "\r\n", 2,
                    "at most 39"},
        RefusalCase{"from_with_three_decimals", "3 3##\r\n      TOOLNO/T5\r\n      FROM/0.000,0.00,20.00\r\n", 3,
                    "\"0.000\" is no number with 2 decimals"},
        RefusalCase{"from_with_two_numbers", "3 3##\r\n      TOOLNO/T5\r\n      FROM/0.00,20.00\r\n", 3,
                    "three numbers"},
        RefusalCase{"goto_with_one_decimal", body("      GOTO/1.0,2.00,3.00"), 4, "\"1.0\" is no number"},
        RefusalCase{"goto_with_a_plus_sign", body("      GOTO/+1.00,2.00,3.00"), 4, "\"+1.00\""},
        RefusalCase{"goto_without_integer_digits", body("      GOTO/.50,2.00,3.00"), 4, "\".50\""},
        RefusalCase{"goto_with_an_exponent", body("      GOTO/1e2,2.00,3.00"), 4, "\"1e2\""},
        RefusalCase{"goto_with_inf", body("      GOTO/inf,2.00,3.00"), 4, "\"inf\""},
        RefusalCase{"goto_with_a_trailing_comma", body("      GOTO/1.00,2.00,3.00,"), 4, "three numbers"},
        RefusalCase{"goto_with_a_trailing_space", body("      GOTO/1.00,2.00,3.00 "), 4, "\"3.00 \""},
        RefusalCase{"goto_indented_by_five", body("     GOTO/1.00,2.00,3.00"), 4, "not a statement"},
        RefusalCase{"goto_in_lower_case", body("      goto/1.00,2.00,3.00"), 4, "not a statement"},
        RefusalCase{"feed_with_two_decimals", body("      FEDRAT/250.00"), 4, "\"250.00\" is no number with 1 decimal"},
        RefusalCase{"feed_with_two_numbers", body("      FEDRAT/250.0,1.0"), 4, "one number"},
        RefusalCase{"clockwise_radius_with_two_decimals", body("      SURFACE/1.00,2.00,3.00,0.00,0.00,-1.00,5.00"), 4,
                    "4 decimals"},
        RefusalCase{"counter_clockwise_radius_with_four_decimals",
                    body("      SURFACE/1.00,2.00,3.00,0.00,0.00,1.00,5.0000"), 4, "2 decimals"},
        RefusalCase{"circle_axis_along_x", body("      SURFACE/1.00,2.00,3.00,1.00,0.00,0.00,5.00"), 4, "axis"},
        RefusalCase{"circle_axis_with_plus", body("      SURFACE/1.00,2.00,3.00,0.00,0.00,+1.00,5.00"), 4, "axis"},
        RefusalCase{"negative_radius", body("      SURFACE/1.00,2.00,3.00,0.00,0.00,1.00,-5.00"), 4, "negative"},
        RefusalCase{"circle_without_radius", body("      SURFACE/1.00,2.00,3.00,0.00,0.00,1.00"), 4, "SURFACE/ takes"},
        RefusalCase{"second_from", body("      FROM/0.00,0.00,20.00"), 4, "lines 1 to 3"},
        RefusalCase{"empty_line", body(""), 4, "not a statement"},
        RefusalCase{"lone_carriage_return", body("      GOTO/1.00,2.00\r3.00"), 4, "carriage return"},
        RefusalCase{"nul_byte", body(std::string("      GOTO/1.00,2.00,3.00\0", 26)), 4, "NUL"},
        RefusalCase{"goto_of_308_digits", body("      GOTO/" + std::string(308, '9') + ".00,2.00,3.00"), 4,
                    "larger than any value nc2cl writes"},
        RefusalCase{"goto_of_40_digits", body("      GOTO/1.00,-1" + std::string(39, '0') + ".00,3.00"), 4,
                    "at most 39 digits before the point"},
        RefusalCase{"feed_of_40_digits", body("      FEDRAT/" + std::string(40, '9') + ".0"), 4,
                    "larger than any value"},
        RefusalCase{"number_beyond_double", body("      FEDRAT/1" + std::string(400, '0') + ".0"), 4, "too large"},
        RefusalCase{"missing_fini", opening + "      GOTO/1.00,2.00,3.00\r\n", 5, "without FINI"},
        RefusalCase{"cut_short_in_the_last_statement", opening + "      GOTO/1.00,2.00,3.00", 4, "cut short"},
        RefusalCase{"cut_short_inside_a_number", opening + "      GOTO/1.00,2.00,3.0", 4, "\"3.0\""},
        RefusalCase{"fini_with_a_lone_carriage_return", opening + fini + "\r", 4, "carriage return"},
        RefusalCase{"statement_after_fini", opening + fini + "\r\n      GOTO/1.00,2.00,3.00\r\n", 5, "follow FINI"},
        RefusalCase{"blank_line_after_fini", opening + fini + "\r\n\r\n", 5, "follow FINI"},
        RefusalCase{"binary_garbage",
                    std::string("\x7f"
                                "ELF\x02\x01\x01\0\0\0\n\xff\xfe",
                                14),
                    1, "NUL"}),
    case_name<RefusalCase>);

TEST(ClReader, TakesTheLargestValuesTheConverterWrites)
{
    // A start point of the largest float, and a point 39 nines away: what a
    // typed start point and the longest words can give.
    char largest[400];
    // The largest float has 39 digits before the point, exactly as many as the reader allows.
    std::snprintf(largest, sizeof largest, "%.2f", static_cast<double>(3.4028234663852886e38f));
    const std::string nines(39, '9');
    const ReadResult r = read_bytes("3 3##\r\n      TOOLNO/T5\r\n      FROM/" + std::string(largest) + ",0.00,-" +
                                    largest + "\r\n      GOTO/" + nines + ".00,-" + nines + ".00,0.00\r\n" + fini);
    ASSERT_TRUE(r.accepted) << r.error.line << ": " << r.error.message;
    EXPECT_EQ(r.cl.statements[2].x, 3.4028234663852886e38);
    // Thirty-nine nines exceed the largest float but not a double. The literal rounds to the same
    // double as the text in the file.
    EXPECT_EQ(r.cl.statements[3].y, -999999999999999999999999999999999999999.0);
}

TEST(ClReader, RefusesAHugeLineWithoutReadingItWhole)
{
    // 64 MiB without a line feed: refused at line 1 as soon as it is longer
    // than a statement can be.
    const std::string huge(64u << 20, 'G');
    const ReadResult r = read_bytes(huge);
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.error.line, 1u);
    EXPECT_NE(r.error.message.find("longer than"), std::string::npos) << r.error.message;
    // The excerpt must stay short too, or the error would carry the huge line along.
    EXPECT_LE(r.error.excerpt.size(), 80u);
}

TEST(ClReader, ReadsAFileOfAMillionPoints)
{
    std::string bytes = opening;
    // The X values repeat from 0.25 to 999.25, so the last point, with i = 999999, has X 999.25.
    for (int i = 0; i < 1000000; ++i) bytes += "      GOTO/" + std::to_string(i % 1000) + ".25,-3.50,20.00\r\n";
    bytes += fini;
    const ReadResult r = read_bytes(bytes);
    ASSERT_TRUE(r.accepted) << r.error.line << ": " << r.error.message;
    // Three opening lines, a million points and FINI make 1000004, which puts the last point at
    // index 1000002.
    ASSERT_EQ(r.cl.statements.size(), 1000004u);
    EXPECT_EQ(r.cl.statements[1000002].x, 999.25);
    EXPECT_EQ(cl_line_text(r.cl, 1000002), "      GOTO/999.25,-3.50,20.00");
}

// Whatever number the writers put down, the reader takes back: the value it
// reads is the value of the written text.
TEST(ClReader, TakesBackWhatTheWritersWrite)
{
    // The fixed seed gives the same sequence of random bits on each run.
    std::mt19937_64 random(2024);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    // The sizes run from values that vanish at two decimals up to about 1e16.
    std::uniform_int_distribution<int> exponent(-6, 16);
    // The chosen values add both zeros, small values that round to a zero with or without a sign,
    // and values near a rounding step of the second decimal.
    std::vector<double> values = {0.0, -0.0, -0.001, 0.005, -0.004, 0.125, 1e15, -123456789.995};
    for (int i = 0; i < 3000; ++i) values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));

    // Each round takes three values as coordinates and borrows the first of the next three as
    // radius, hence the bound i + 3.
    for (std::size_t i = 0; i + 3 < values.size(); i += 3) {
        const double x = values[i], y = values[i + 1], z = values[i + 2];
        // The reader refuses a negative radius.
        const double radius = std::fabs(values[i + 3]);
        ClOutput out{};
        // No file is attached: the statements are taken straight from the buffer below.
        cl_output_attach(out, nullptr);
        write_header_statement(out);
        write_tool_statement(out, "T1");
        write_start_statement(out, x, y, z);
        write_feed_statement(out, y);
        write_point_statement(out, z, x, y);
        write_circle_statement(out, x, y, z, true, radius);
        write_circle_statement(out, y, z, x, false, radius);
        write_end_statement(out);
        // The length comes from out.used, not from a terminator.
        const std::string bytes(out.buffer, out.used);

        const ReadResult r = read_bytes(bytes);
        ASSERT_TRUE(r.accepted) << bytes << "\n" << r.error.line << ": " << r.error.message;
        ASSERT_EQ(r.cl.statements.size(), 8u);
        // Indexes 2 to 6 are the lines with numbers to compare: start, feed, point and two
        // circles. Header, tool name and FINI are left out.
        for (std::size_t k = 2; k < 7; ++k) {
            // The numbers of the line, read independently of the reader.
            const std::string_view text = cl_line_text(r.cl, k);
            std::vector<double> numbers;
            // A copy is needed because strtod wants a terminated string, which a view into the
            // file's text does not promise.
            std::string values_text(text.substr(text.find('/') + 1));
            for (char* at = values_text.data(); *at != '\0';) {
                char* end = nullptr;
                numbers.push_back(std::strtod(at, &end));
                // Steps over one comma after each number; after the last number, end stands on the
                // terminator and the loop stops.
                at = *end == ',' ? end + 1 : end;
            }
            const ClStatement& s = r.cl.statements[k];
            if (s.kind == ClKind::feed) {
                ASSERT_EQ(numbers.size(), 1u);
                // The comparison is with the written text, not with the original value, which lost
                // digits in writing: -0.001 stands in the file as a zero.
                EXPECT_EQ(s.value, numbers[0]) << text;
                continue;
            }
            EXPECT_EQ(s.x, numbers[0]) << text;
            EXPECT_EQ(s.y, numbers[1]) << text;
            EXPECT_EQ(s.z, numbers[2]) << text;
            if (s.kind == ClKind::circle) {
                ASSERT_EQ(numbers.size(), 7u);
                // The numbers of a circle are centre, axis and radius, so index 5 is the axis
                // along z and index 6 the radius.
                EXPECT_EQ(s.clockwise, numbers[5] < 0) << text;
                EXPECT_EQ(s.value, numbers[6]) << text;
            }
        }
    }
}

// Damaged files, byte by byte: each is either read whole, statement for
// line, or refused at a line that exists or just after the last.
TEST(ClReader, DamagedFilesAreReadWholeOrRefusedAtALine)
{
    std::string valid = opening + "      FEDRAT/12.0\r\n";
    for (int i = 0; i < 20; ++i) {
        // Even rounds write clockwise circles and odd ones counter-clockwise, each with the
        // decimals its direction requires, so the undamaged file is valid.
        valid +=
            "      SURFACE/1.00,2.00,3.00,0.00,0.00," + std::string(i % 2 == 0 ? "-1.00,5.0000" : "1.00,5.00") + "\r\n";
        valid += "      GOTO/" + std::to_string(i) + ".50,-2.25,3.00\r\n";
    }
    valid += fini;
    std::mt19937 random(866);
    // The explicit length keeps the NUL and the byte after it in the alphabet. The letters of the
    // keywords make damage that still resembles a statement more likely.
    const std::string alphabet = std::string("0123456789.,-/ \r\n\0\xff", 20) + "GOTFINISURFACE";
    for (int round = 0; round < 20000; ++round) {
        std::string bytes = valid;
        const int edits = 1 + static_cast<int>(random() % 4);
        // Erasing or cutting can leave nothing, and the position is drawn modulo the size, so the
        // loop must end on an empty text.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t at = random() % bytes.size();
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 4) {
            case 0: bytes[at] = c; break;
            case 1: bytes.erase(at, 1); break;
            case 2: bytes.insert(at, 1, c); break;
            // Cuts the file at the chosen place; at 0 it becomes empty.
            default: bytes.resize(at); break;
            }
        }
        const ReadResult r = read_bytes(bytes);
        std::size_t lines = 1;
        // Counts line feeds plus one, so a file that ends in a line feed counts one line more than
        // it has statements.
        for (char c : bytes) lines += c == '\n' ? 1 : 0;
        if (r.accepted) {
            ASSERT_FALSE(r.cl.statements.empty());
            ASSERT_EQ(r.cl.statements.back().kind, ClKind::end);
            // There is one more line start than statements; the extra entry closes the last line.
            ASSERT_EQ(r.cl.line_begin.size(), r.cl.statements.size() + 1);
            // With a line feed after FINI, lines equals statements plus one; without it, the two
            // are equal. A smaller statement count would mean that a line was skipped.
            ASSERT_GE(r.cl.statements.size() + 1, lines) << bytes;
        } else {
            ASSERT_GE(r.error.line, 1u) << bytes;
            ASSERT_LE(r.error.line, lines + 1) << bytes;
            ASSERT_FALSE(r.error.message.empty());
        }
    }
}

} // namespace

// The numbers of up to 15 digits are read without the library; every value,
// on both sides of that bound, is the double strtod gives for its text, to
// the bit, the sign of a negative zero included.
TEST(ClReader, ReadsEveryNumberAsTheLibraryDoes)
{
    std::mt19937_64 random(25);
    std::uniform_int_distribution<int> digit(0, 9);
    // Digits are drawn freely, so leading zeros occur and are part of the test.
    const auto number = [&](int integer_digits, int decimals, bool negative) {
        std::string text = negative ? "-" : "";
        for (int k = 0; k < integer_digits; ++k) text += static_cast<char>('0' + digit(random));
        text += '.';
        for (int k = 0; k < decimals; ++k) text += static_cast<char>('0' + digit(random));
        return text;
    };
    const auto same_bits = [](double read, const std::string& text) {
        const double expected = std::strtod(text.c_str(), nullptr);
        // The sign is checked separately because -0.0 and 0.0 compare equal.
        EXPECT_EQ(std::signbit(read), std::signbit(expected)) << text;
        EXPECT_EQ(read, expected) << text;
    };
    std::string bytes = opening;
    std::vector<std::vector<std::string>> expected;
    // The bound of 15 digits counts the decimals too: it is reached at 13 integer digits for
    // coordinates, 14 for feeds and 11 for clockwise radii. Running to 18 covers both sides for
    // each kind.
    for (int integer_digits = 1; integer_digits <= 18; ++integer_digits) {
        for (int round = 0; round < 200; ++round) {
            // Signs alternate by round, with y opposite to x, so both signs occur at each length.
            const bool negative = round % 2 == 1;
            const std::string x = number(integer_digits, 2, negative), y = number(integer_digits, 2, !negative);
            // The first round of each length forces a negative zero, which random digits would
            // seldom give. Otherwise the length of z varies on its own, from 1 to 18 integer
            // digits.
            const std::string z = round == 0 ? "-0.00" : number(1 + round % 18, 2, negative);
            const std::string feed = number(integer_digits, 1, false);
            const std::string cw = number(integer_digits, 4, false), ccw = number(integer_digits, 2, false);
            bytes += "      GOTO/" + x + "," + y + "," + z + "\r\n";
            bytes += "      FEDRAT/" + feed + "\r\n";
            bytes += "      SURFACE/" + x + "," + y + "," + z + ",0.00,0.00,-1.00," + cw + "\r\n";
            // The coordinates are rotated to y, z, x, so that the same text is also read at
            // another place in the line.
            bytes += "      SURFACE/" + y + "," + z + "," + x + ",0.00,0.00,1.00," + ccw + "\r\n";
            expected.push_back({x, y, z, feed, cw, ccw});
        }
    }
    const ReadResult r = read_bytes(bytes + fini);
    ASSERT_TRUE(r.accepted) << r.error.line << ": " << r.error.message;
    // Three opening lines, four statements for each group and FINI.
    ASSERT_EQ(r.cl.statements.size(), 3 + 4 * expected.size() + 1);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const std::vector<std::string>& e = expected[k];
        // Group k starts at 3 + 4k and holds the point, the feed, the clockwise circle and the
        // counter-clockwise circle, in the order they were written.
        const ClStatement* s = &r.cl.statements[3 + 4 * k];
        same_bits(s[0].x, e[0]);
        same_bits(s[0].y, e[1]);
        same_bits(s[0].z, e[2]);
        same_bits(s[1].value, e[3]);
        same_bits(s[2].x, e[0]);
        same_bits(s[2].z, e[2]);
        same_bits(s[2].value, e[4]);
        // This circle was written as y, z, x, so its x is compared with e[1] and its z with e[0].
        same_bits(s[3].x, e[1]);
        same_bits(s[3].z, e[0]);
        same_bits(s[3].value, e[5]);
    }
}
