// Block interpretation: from a given state, what one block (or a few in a
// row) leaves in the conversion state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "blocks/interpret_block.h"
#include "blocks/word_values.h"
#include "conversion/block_loop.h"
#include "conversion/conversion_start.h"
#include "support/case_name.h"

namespace {

// Every case starts from a new state with the same controller, so nothing leaks from one test into
// the next. The start point is in the units of pos_x, not in block words: a start of 10 is where
// X1000 would lead from zero.
std::unique_ptr<ConversionState> fresh_state(float x = 0, float y = 0, float z = 0)
{
    auto state = std::make_unique<ConversionState>();
    init_conversion_state(*state);
    set_controller(*state, controller_h33);
    set_start_point(*state, x, y, z);
    return state;
}

// Runs the lines as consecutive blocks on one state. The per-block fields are cleared between
// blocks, not after the last one, so a check still sees what the last block gave.
void interpret(ConversionState& state, const std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 0) clear_block_fields(state);
        // interpret_block shortens the text it is given, so each line goes into a writable buffer
        // of its own. The zero fill supplies the terminator, since strncpy copies at most 99
        // characters and adds none to a longer line.
        char line[100] = {};
        std::strncpy(line, lines[i].c_str(), sizeof line - 1);
        interpret_block(state, line);
    }
}

// Only the X start can be chosen; Y and Z start at 0. The check runs once, after the last line.
struct BlockCase {
    const char* name;
    float start_x;
    std::vector<std::string> lines;
    std::function<void(const ConversionState&)> check;
};

class InterpretBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(InterpretBlock, LeavesTheState)
{
    const BlockCase& c = GetParam();
    auto state = fresh_state(c.start_x);
    interpret(*state, c.lines);
    c.check(*state);
}

const BlockCase block_cases[] = {
    {"straight_move_with_feed",
     0,
     {"G01 X1250 Y-300 F512\n"},
     [](const ConversionState& s) {
         // Coordinate words count hundredths: X1250 is a step of 12.5. The output value lies 0.005
         // nearer to zero, here 12.495. The expected value is written as the same subtraction
         // because the comparison is exact.
         EXPECT_EQ(s.motion_mode, 1);
         EXPECT_EQ(s.step_x, 12.5);
         EXPECT_EQ(s.pos_x, 12.5);
         EXPECT_EQ(s.out_x, 12.5 - 0.005);
         EXPECT_EQ(s.step_y, -3.0);
         EXPECT_EQ(s.pos_y, -3.0);
         // For a negative position the shift is added, so -3.0 becomes -2.995.
         EXPECT_EQ(s.out_y, -3.0 + 0.005);
         // The no_ fields are 1 for an absent word and 0 for a present one. Z is missing here, so
         // its step is 0 and its position stays.
         EXPECT_EQ(s.no_x, 0);
         EXPECT_EQ(s.no_y, 0);
         EXPECT_EQ(s.no_z, 1);
         EXPECT_EQ(s.step_z, 0.0);
         EXPECT_EQ(s.pos_z, 0.0);
         EXPECT_EQ(s.out_z, 0.0);
         EXPECT_EQ(s.centre_i, 0.0);
         EXPECT_EQ(s.centre_j, 0.0);
         // Unlike the coordinates, the feed is not scaled by 0.01.
         EXPECT_EQ(s.word_f, 512.0f);
         EXPECT_EQ(s.feed_given, 1);
     }},
    {"arc_words",
     0,
     {"G02 X-500 Y500 I500 F512"},
     [](const ConversionState& s) {
         EXPECT_EQ(s.motion_mode, 2);
         EXPECT_EQ(s.step_x, -5.0);
         EXPECT_EQ(s.step_y, 5.0);
         EXPECT_EQ(s.centre_i, 5.0);
         EXPECT_EQ(s.centre_j, 0.0);
     }},
    {"there_and_back_is_exactly_zero",
     0,
     {"X100", "X-100"},
     [](const ConversionState& s) {
         // The steps are +1.0 and -1.0. A position of exactly zero gets no shift, and the sign
         // needs its own check because -0.0 compares equal to 0.0.
         EXPECT_EQ(s.pos_x, 0.0);
         EXPECT_EQ(s.out_x, 0.0);
         EXPECT_FALSE(std::signbit(s.out_x));
     }},
    {"values_are_single_precision_first",
     0,
     {"X12.3 Y.1"},
     [](const ConversionState& s) {
         // The word is rounded to float before it is widened and scaled. The second check shows
         // that reading 12.3 directly as a double would give another result, so this order must
         // stay.
         EXPECT_EQ(s.step_x, static_cast<double>(12.3f) * 0.01);
         EXPECT_NE(s.step_x, 12.3 * 0.01);
         EXPECT_EQ(s.step_y, static_cast<double>(0.1f) * 0.01);
     }},
    {"dwell_takes_the_x_increment_back",
     10,
     {"G04 X250"},
     [](const ConversionState& s) {
         // In a dwell block X is no travel: the step of 2.5 stays recorded, but the position
         // returns to 10. Since an X word was present, out_x is still put in output form, 9.995.
         EXPECT_EQ(s.dwell_flag, 4);
         EXPECT_EQ(s.step_x, 2.5);
         EXPECT_EQ(s.pos_x, 10.0);
         EXPECT_EQ(s.out_x, 10.0 - 0.005);
     }},
    {"dwell_moves_y_and_z",
     10,
     {"G4 X250 Y100 Z-100"},
     [](const ConversionState& s) {
         // Only the X increment is undone; Y100 and Z-100 move their axes by 1.0 and -1.0.
         EXPECT_EQ(s.pos_x, 10.0);
         EXPECT_EQ(s.pos_y, 1.0);
         EXPECT_EQ(s.pos_z, -1.0);
     }},
    {"g4_point_zero_is_a_dwell",
     10,
     {"G4.0 X250"},
     [](const ConversionState& s) {
         EXPECT_EQ(s.dwell_flag, 4);
         EXPECT_EQ(s.pos_x, 10.0);
     }},
    {"two_dwell_words_take_the_increment_back_once",
     10,
     {"G4 G04 X250"},
     [](const ConversionState& s) {
         // Undoing the increment once per dwell code would end at 10 + 2.5 - 2.5 - 2.5 = 7.5.
         EXPECT_EQ(s.dwell_flag, 4);
         EXPECT_EQ(s.pos_x, 10.0);
     }},
    {"dwell_without_x_leaves_out_x",
     10,
     {"G4"},
     [](const ConversionState& s) {
         // Compare the dwell with X250, where out_x becomes 9.995: without an X word it is not
         // recomputed.
         EXPECT_EQ(s.pos_x, 10.0);
         EXPECT_EQ(s.out_x, 10.0) << "the start point stays in out_x unshifted";
     }},
    {"motion_mode_carries_over",
     0,
     {"G02 X100 Y-100", "X100 Y100"},
     [](const ConversionState& s) { EXPECT_EQ(s.motion_mode, 2); }},
    {"g00_and_g90_change_nothing",
     0,
     {"G03 X1", "G00 G90 X100"},
     [](const ConversionState& s) {
         // Mode 3 comes from the first block, and plane 17 is what a fresh state holds.
         EXPECT_EQ(s.motion_mode, 3);
         EXPECT_EQ(s.plane, 17);
     }},
    {"plane_and_mode_in_one_block",
     0,
     {"G18 G03 X1"},
     [](const ConversionState& s) {
         EXPECT_EQ(s.plane, 18);
         EXPECT_EQ(s.motion_mode, 3);
     }},
    {"later_code_of_a_group_wins",
     0,
     {"G02 G03 G19 G17 X1"},
     [](const ConversionState& s) {
         // Motion and plane codes form separate groups, and within each the last code in the line
         // decides.
         EXPECT_EQ(s.motion_mode, 3);
         EXPECT_EQ(s.plane, 17);
     }},
    {"fractional_and_padded_codes",
     0,
     {"G2.5 G017 X1"},
     [](const ConversionState& s) {
         // A code is read up to the point, so 2.5 gives 2. A leading zero does not mean octal: 017
         // is 17, not 15.
         EXPECT_EQ(s.motion_mode, 2);
         EXPECT_EQ(s.plane, 17);
     }},
    {"negative_code_changes_nothing", 0, {"G-2 G+3 X1"}, [](const ConversionState& s) { EXPECT_EQ(s.motion_mode, 3); }},
    {"code_without_digit_is_ignored",
     10,
     {"G4 X250 G- G. G+ G.5 G-.5 G+-4"},
     [](const ConversionState& s) {
         // None of the later G texts has a digit directly after its optional sign, so none
         // converts and word_g keeps the 4 of the first code.
         EXPECT_EQ(s.word_g, 4);
         EXPECT_EQ(s.pos_x, 10.0) << "the increment is taken back once only";
     }},
    {"code_without_digit_does_not_repeat_the_last",
     0,
     {"G03 X1", "G01 X1", "G- X1"},
     [](const ConversionState& s) {
         // The third block has a G text that does not convert. It must not bring back mode 3 or
         // alter the 1 set by the second block.
         EXPECT_EQ(s.motion_mode, 1);
         EXPECT_EQ(s.word_g, 1);
     }},
    {"out_of_range_codes_never_wrap",
     0,
     {"G4294967297 G4294967298 G-4294967295 G2147483649 X1"},
     [](const ConversionState& s) {
         // These codes lie outside the range of a 32-bit int. Cut to 32 bits, 4294967297 would be
         // 1 and 4294967298 would be 2; they are dropped instead.
         EXPECT_EQ(s.motion_mode, 1);
         EXPECT_EQ(s.dwell_flag, 0);
     }},
    {"overlong_code_is_no_word",
     0,
     {"G000000000002 X1"},
     [](const ConversionState& s) { EXPECT_EQ(s.motion_mode, 1); }},
    {"words_without_digits_count_as_zero",
     5,
     {"X- F-"},
     [](const ConversionState& s) {
         // A lone sign makes the word present with value 0. The axis therefore stays at 5 but gets
         // its output form, 4.995, and the feed counts as given.
         EXPECT_EQ(s.no_x, 0);
         EXPECT_EQ(s.step_x, 0.0);
         EXPECT_EQ(s.pos_x, 5.0);
         EXPECT_EQ(s.out_x, 5.0 - 0.005);
         EXPECT_EQ(s.feed_given, 1);
         EXPECT_EQ(s.word_f, 0.0f);
     }},
    {"value_text_is_read_as_far_as_it_is_a_number",
     0,
     {"X1-2.3. Y1.2.3 Z-.5"},
     [](const ConversionState& s) {
         // Reading stops where the number ends: "1-2.3." gives 1 and "1.2.3" gives 1.2. The word_
         // fields hold the value before scaling.
         EXPECT_EQ(s.word_x, 1.0f);
         EXPECT_EQ(s.word_y, 1.2f);
         EXPECT_EQ(s.word_z, -0.5f);
     }},
    {"first_occurrence_inside_a_comment",
     0,
     {"(FIXTURE) X100 (GO) G02"},
     [](const ConversionState& s) {
         // The first X stands in FIXTURE with no value after it, and that ends the search for X,
         // so X100 is not used. G is searched throughout the line: the one in (GO) is passed over
         // and G02 still counts.
         EXPECT_EQ(s.no_x, 1);
         EXPECT_EQ(s.pos_x, 0.0);
         EXPECT_EQ(s.motion_mode, 2);
     }},
    {"lower_case_is_not_a_word",
     0,
     {"x100 g02 f5"},
     [](const ConversionState& s) {
         EXPECT_EQ(s.no_x, 1);
         EXPECT_EQ(s.motion_mode, 1);
         EXPECT_EQ(s.feed_given, 0);
     }},
    {"overlong_coordinate_is_absent",
     0,
     {"X12345678901234567890 Y1234567890123456789"},
     [](const ConversionState& s) {
         // Nineteen characters are the most a coordinate text may have. The X text has 20 and is
         // dropped whole, not cut.
         EXPECT_EQ(s.no_x, 1);
         EXPECT_EQ(s.pos_x, 0.0);
         EXPECT_EQ(s.no_y, 0);
         EXPECT_EQ(s.word_y, 1234567890123456789.0f);
     }},
};

// gtest needs test names that are unique and made of letters, digits and underscores, so keep the
// name fields of new cases that way.
INSTANTIATE_TEST_SUITE_P(Blocks, InterpretBlock, ::testing::ValuesIn(block_cases), case_name<BlockCase>);

TEST(InterpretBlock, LinesWithoutWordsMarkEveryAxisAbsent)
{
    for (const char* line : {"", "\n", "N10\n", "%\n", "M30 S100 T1\n"}) {
        auto state = fresh_state(3);
        // Mode and plane are set away from the fresh values 1 and 17, so a block that reset them
        // would be noticed.
        state->motion_mode = motion_counter_clockwise;
        state->plane = plane_xz;
        interpret(*state, {line});
        EXPECT_EQ(state->no_x, 1) << line;
        EXPECT_EQ(state->no_y, 1) << line;
        EXPECT_EQ(state->no_z, 1) << line;
        EXPECT_EQ(state->step_x, 0.0);
        EXPECT_EQ(state->centre_i, 0.0);
        EXPECT_EQ(state->centre_j, 0.0);
        EXPECT_EQ(state->feed_given, 0);
        EXPECT_EQ(state->motion_mode, 3);
        EXPECT_EQ(state->plane, 18);
        EXPECT_EQ(state->pos_x, 3.0);
    }
}

// The interpreter writes a terminator into the caller's buffer at the first G, so the line must be
// writable and cannot be reused whole afterwards.
TEST(InterpretBlock, LineEndsWhereItsFirstGStood)
{
    auto state = fresh_state();
    char first[100] = "G01 X100\n";
    interpret_block(*state, first);
    EXPECT_STREQ(first, "");
    char second[100] = "X100 G01 Y5 G17\n";
    interpret_block(*state, second);
    EXPECT_STREQ(second, "X100 ");
    // Y5 stood behind the cut and still counts, as 0.05.
    EXPECT_EQ(state->pos_y, 0.05);
}

TEST(OutputForm, MovesEveryNonZeroPositionTowardZero)
{
    EXPECT_EQ(output_form(1.0), 1.0 - 0.005);
    EXPECT_EQ(output_form(-1.0), -1.0 + 0.005);
    EXPECT_EQ(output_form(0.0), 0.0);
    EXPECT_TRUE(std::signbit(output_form(-0.0)));
    // The shift does not stop at zero: 0.001 becomes -0.004.
    EXPECT_EQ(output_form(0.001), 0.001 - 0.005);
}

} // namespace

namespace {

// The quick reading of short value texts must agree with the library's
// reading of the same number text, bit for bit.
TEST(WordValues, AgreeWithTheLibraryReading)
{
    std::mt19937_64 random(20261222);
    // Forty digits against four signs and points keep most texts number-like, while malformed ones
    // still turn up. The terminator is left out of the draw below.
    const char alphabet[] = "0123456789012345678901234567890123456789+-..";
    for (int round = 0; round < 200000; ++round) {
        std::size_t length = 1 + random() % 19;
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % (sizeof alphabet - 1)];

        // The number at the start of the text, as "%f" takes it.
        std::size_t end = 0;
        if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
        std::size_t digits_start = end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        bool integer_digits = end > digits_start;
        bool fraction_digits = false;
        if (end < text.size() && text[end] == '.') {
            std::size_t fraction_start = ++end;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
            fraction_digits = end > fraction_start;
        }
        // One digit on either side of the point is enough: "5." and ".5" are numbers, "-." is not.
        bool number = integer_digits || fraction_digits;

        // The 77 shows whether a failed conversion left the output alone.
        float value = 77.0f;
        EXPECT_EQ(convert_float_word(text.c_str(), value), number) << text;
        if (number) {
            float expected = std::strtof(text.substr(0, end).c_str(), nullptr);
            // Comparing bytes tells -0.0 from 0.0, which == would not.
            EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text;
        } else {
            EXPECT_EQ(value, 77.0f) << text;
        }
    }
}

// More decimals than the quick reading has powers of ten for: the text goes
// to the library's reading whole.
TEST(WordValues, LongFractionsAgreeWithTheLibraryReading)
{
    // These texts have 11 to 13 decimals.
    for (const char* text : {"0.00000000001", ".00000000001", "-0.000000000015", "1.00000000001", "0.0000000000001"}) {
        float value = 77.0f;
        EXPECT_TRUE(convert_float_word(text, value)) << text;
        float expected = std::strtof(text, nullptr);
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text;
    }
}

TEST(WordValues, IntegerCodes)
{
    struct Case {
        const char* text;
        bool converts;
        int value;
    };
    // Reading stops at the first character that is no digit, and both ends of the int range
    // convert. A value beyond them is refused, not clamped, and leaves the -77 in place.
    for (const Case& c : {Case{"01", true, 1}, Case{"017", true, 17}, Case{"2.5", true, 2}, Case{"+3", true, 3},
                          Case{"-1", true, -1}, Case{"-", false, 0}, Case{".5", false, 0}, Case{"+-4", false, 0},
                          Case{"2147483647", true, 2147483647}, Case{"-2147483648", true, -2147483648},
                          Case{"2147483648", false, 0}, Case{"4294967297", false, 0}, Case{"-9999999999", false, 0}}) {
        int value = -77;
        EXPECT_EQ(convert_int_word(c.text, value), c.converts) << c.text;
        EXPECT_EQ(value, c.converts ? c.value : -77) << c.text;
    }
}

} // namespace
