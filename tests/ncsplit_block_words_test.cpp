// The values ncsplit takes from an arc block's words: exactly the hundredths
// the converter reads, or none when a split could not write them back
// faithfully. A whole number written with a point and zeros after it is
// still that number of hundredths.
#include <gtest/gtest.h>

#include <string>

#include "inspect/block_words.h"
#include "support/case_name.h"

namespace {

struct ValueCase {
    const char* name;
    const char* line;
    bool found;
    long long x;         // hundredths, when found
    const char* problem; // what the reason says, when not found
};

class NcsplitWordValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(NcsplitWordValues, AreTheHundredthsTheConverterReads)
{
    const ValueCase& c = GetParam();
    MotionWords words{};
    std::string problem;
    ASSERT_EQ(find_motion_words(c.line, words, problem), c.found) << problem;
    if (!c.found) {
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        return;
    }
    EXPECT_TRUE(words.words[letter_x].present);
    EXPECT_EQ(words.words[letter_x].value, c.x);
}

INSTANTIATE_TEST_SUITE_P(
    Ncsplit, NcsplitWordValues,
    ::testing::Values(ValueCase{"digits", "G03 X-2000 Y0 I1000", true, -2000, ""},
                      ValueCase{"point_and_one_zero", "G03 X-2000.0 Y0 I1000.0", true, -2000, ""},
                      ValueCase{"point_and_zeros", "G03 X+300.000 Y0 I150", true, 300, ""},
                      ValueCase{"point_alone", "G03 X-2000. Y0 I1000", true, -2000, ""},
                      ValueCase{"a_fraction", "G03 X-2000.5 Y0 I1000", false, 0,
                                "X-2000.5 is not a whole number of hundredths"},
                      ValueCase{"exactly_single_precision", "G03 X-16777216 Y0 I1000", true, -16777216, ""},
                      ValueCase{"beyond_single_precision", "G03 X16777217 Y0 I1000", false, 0,
                                "X16777217 is too large for an exact split"},
                      ValueCase{"beyond_single_precision_with_a_point", "G03 X-16777217.00 Y0 I1000", false, 0,
                                "X-16777217.00 is too large for an exact split"},
                      ValueCase{"beyond_single_precision_and_a_fraction", "G03 X16777217.5 Y0 I1000", false, 0,
                                "X16777217.5 is not a whole number of hundredths"}),
    case_name<ValueCase>);

} // namespace
