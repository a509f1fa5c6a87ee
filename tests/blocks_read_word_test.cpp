// Address words: which value text a letter gets from a block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "blocks/read_word.h"
#include "support/case_name.h"

namespace {

// A length of 0 stands for an absent letter, a letter without value text and a text too long for
// the buffer alike.
struct WordCase {
    const char* name;
    std::string text;
    char letter;
    int length;        // expected result
    std::string value; // expected buffer text when length > 0
};

class ReadWord : public ::testing::TestWithParam<WordCase> {};

TEST_P(ReadWord, FindsTheFirstOccurrenceOnly)
{
    const WordCase& c = GetParam();
    char buffer[20];
    // The filler makes any write visible, and the terminator in the last byte lets the whole
    // buffer be compared as a string.
    std::memset(buffer, '#', sizeof buffer);
    buffer[19] = '\0';
    const std::string untouched(buffer);

    int length = read_word(c.text.c_str(), c.letter, buffer, sizeof buffer);
    EXPECT_EQ(length, c.length);
    if (c.length > 0)
        EXPECT_EQ(std::string(buffer), c.value);
    else
        EXPECT_EQ(std::string(buffer), untouched) << "a failed search must leave the buffer as it was";
}

// Only the first occurrence of the letter is tried: in "(MAX) X100" it is the X before the
// bracket, so the result is 0. The value text is a run of digits, signs and points whose form is
// not checked, hence "1-2.3." with length 6. The literals with high bytes are split because a hex
// escape would otherwise take the digits after it as its own.
INSTANTIATE_TEST_SUITE_P(
    Words, ReadWord,
    ::testing::Values(
        WordCase{"x_of_a_full_block", "G01 X1250 Y-300 F512\n", 'X', 4, "1250"},
        WordCase{"y_of_a_full_block", "G01 X1250 Y-300 F512\n", 'Y', 4, "-300"},
        WordCase{"f_of_a_full_block", "G01 X1250 Y-300 F512\n", 'F', 3, "512"},
        WordCase{"g_of_a_full_block", "G01 X1250 Y-300 F512\n", 'G', 2, "01"},
        WordCase{"absent_letter", "G01 X1250 Y-300 F512\n", 'Z', 0, ""},
        WordCase{"y_without_spaces", "X1250Y-300", 'Y', 4, "-300"},
        WordCase{"x_without_spaces", "X1250Y-300", 'X', 4, "1250"}, WordCase{"letter_at_the_end", "G01 X", 'X', 0, ""},
        WordCase{"letter_before_a_line_feed", "X\n", 'X', 0, ""},
        WordCase{"space_after_the_letter", "X 100", 'X', 0, ""},
        WordCase{"letter_inside_a_word_is_no_word", "(MAX) X100", 'X', 0, ""},
        WordCase{"sign_alone", "X-", 'X', 1, "-"}, WordCase{"text_of_several_numbers", "X1-2.3.", 'X', 6, "1-2.3."},
        WordCase{"plus_and_point", "X+.5", 'X', 3, "+.5"}, WordCase{"letters_end_the_text", "X1250mm", 'X', 4, "1250"},
        WordCase{"lower_case_is_no_word", "x100", 'X', 0, ""},
        WordCase{"byte_above_127_after_the_letter",
                 "X\x8d"
                 "100",
                 'X', 0, ""},
        WordCase{"byte_above_127_ends_the_text",
                 "X12\xa0"
                 "34",
                 'X', 2, "12"},
        WordCase{"empty_block", "", 'X', 0, ""},
        // 19 characters fill the 20-byte buffer; 20 are no value text at all.
        WordCase{"nineteen_characters_fill_the_buffer", "X1234567890123456789", 'X', 19, "1234567890123456789"},
        WordCase{"twenty_characters_are_no_value_text", "X12345678901234567890", 'X', 0, ""}),
    case_name<WordCase>);

TEST(ReadWord, NeverWritesPastASmallBuffer)
{
    // The F and G buffers hold 12 bytes: 11 characters fit, 12 do not.
    char buffer[16];
    // The array is larger than the stated size of 12, so bytes 12 to 15 act as guards.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(read_word("F12345678901", 'F', buffer, 12), 11);
    EXPECT_STREQ(std::string(buffer, 11).c_str(), "12345678901");
    // Eleven characters fill bytes 0 to 10 and the terminator takes the last permitted byte.
    EXPECT_EQ(buffer[11], '\0');
    EXPECT_EQ(buffer[12], '#');

    std::memset(buffer, '#', sizeof buffer);
    // One character more is refused whole: no shortened text is left, not even within the first 12
    // bytes.
    EXPECT_EQ(read_word("F123456789012", 'F', buffer, 12), 0);
    for (char c : buffer) EXPECT_EQ(c, '#');
}

} // namespace
