// The coordinates of the commonest statement read sixteen bytes at a time
// give what a byte at a time gives, on any bytes: the number, its sign,
// where it ends, or no number.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "clfile/hundredths_text.h"
#include "support/case_name.h"

namespace {

struct Reading {
    bool number;
    std::uint64_t hundredths;
    bool negative;
    std::size_t length;
};

// Read at the start of `text`, with as many bytes after it as `tail` holds:
// 16 or more make the wide reading take it.
Reading read(const std::string& text, const std::string& tail, bool bytewise)
{
    const std::string bytes = text + tail;
    std::uint64_t hundredths = 0;
    bool negative = false;
    const char* const end = bytes.data() + bytes.size();
    const char* const after = bytewise ? read_hundredths_bytewise(bytes.data(), end, hundredths, negative)
                                       : read_hundredths(bytes.data(), end, hundredths, negative);
    if (after == nullptr) return {false, 0, false, 0};
    return {true, hundredths, negative, static_cast<std::size_t>(after - bytes.data())};
}

struct HundredthsCase {
    const char* name;
    std::string text;
    bool number;
    std::uint64_t hundredths;
    bool negative;
    std::size_t length;
};

class Hundredths : public ::testing::TestWithParam<HundredthsCase> {};

TEST_P(Hundredths, ReadAlikeWideAndByteByByte)
{
    const HundredthsCase& c = GetParam();
    for (const std::string tail : {",0.00,0.00\r\n      GOTO/", "\r\n", ""}) {
        for (const bool bytewise : {false, true}) {
            const Reading r = read(c.text, tail, bytewise);
            SCOPED_TRACE(std::string(bytewise ? "byte by byte" : "wide") + ", " + std::to_string(tail.size()) +
                         " bytes after");
            ASSERT_EQ(r.number, c.number);
            if (!c.number) continue;
            EXPECT_EQ(r.hundredths, c.hundredths);
            EXPECT_EQ(r.negative, c.negative);
            EXPECT_EQ(r.length, c.length);
        }
    }
}

const HundredthsCase hundredths_cases[] = {
    {"zero", "0.00", true, 0, false, 4},
    {"minus_zero", "-0.00", true, 0, true, 5},
    {"one_digit", "7.25", true, 725, false, 4},
    {"eight_digits", "12345678.90", true, 1234567890, false, 11},
    {"nine_digits", "-123456789.01", true, 12345678901, true, 13},
    {"thirteen_digits", "9999999999999.99", true, 999999999999999, false, 16},
    {"fourteen_digits", "12345678901234.00", false, 0, false, 0},
    {"leading_zeros", "000012.30", true, 1230, false, 9},
    {"one_decimal", "12.3", false, 0, false, 0},
    {"no_integer", ".25", false, 0, false, 0},
    {"no_point", "1225", false, 0, false, 0},
    {"comma_for_point", "12,25", false, 0, false, 0},
    {"two_minus", "--1.00", false, 0, false, 0},
    {"plus", "+1.00", false, 0, false, 0},
    {"blank", " 1.00", false, 0, false, 0},
    {"third_decimal_left_to_caller", "1.234", true, 123, false, 4},
    {"high_byte", "1\xb0.00", false, 0, false, 0},
    {"decimal_high_byte", "1.0\xb0", false, 0, false, 0},
    {"nul", std::string("1\0.00", 5), false, 0, false, 0},
    {"empty", "", false, 0, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Numbers, Hundredths, ::testing::ValuesIn(hundredths_cases), case_name<HundredthsCase>);

// Bytes drawn mostly from the numbers' own, every length up to 20, with 16
// bytes or more after them so that the wide reading is the one taken.
TEST(Hundredths, RandomBytesReadAlike)
{
    std::mt19937 random(866);
    const std::string alphabet = "0123456789012345678901234567890123456789.-.,\r\n \xff";
    for (int round = 0; round < 200000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 21);
        for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
        const std::string tail(16, alphabet[random() % alphabet.size()]);
        const Reading wide = read(text, tail, false);
        const Reading narrow = read(text, tail, true);
        ASSERT_EQ(wide.number, narrow.number) << text;
        ASSERT_EQ(wide.hundredths, narrow.hundredths) << text;
        ASSERT_EQ(wide.negative, narrow.negative) << text;
        ASSERT_EQ(wide.length, narrow.length) << text;
    }
}

} // namespace
