// The start point a check converts with when none is given: the FROM numbers
// of the file, read as the dialogue reads a typed point (read_start_point,
// which nc2cl --start and clview --start use), each rounded once to single
// precision straight from its decimals. The CL reader takes every text of the
// table as a FROM; its values are doubles, and a double rounded once more to
// single precision is not always the float the decimals give.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "clfile/cl_reader.h"
#include "clview/check_settings.h"
#include "options/reply_text.h"
#include "support/case_name.h"

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();

struct FromCase {
    const char* name;
    const char* from;    // the FROM values, as the file holds them
    float x, y, z;       // the start point a conversion typed with them has
    bool typed;          // a reply the dialogue takes: within single precision
    bool through_double; // the reader's X, rounded again, is the same float
};

// Equal bit for bit: -0 is not 0, and infinities count.
::testing::AssertionResult same_float(float got, float want)
{
    if (std::bit_cast<std::uint32_t>(got) == std::bit_cast<std::uint32_t>(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " (bits " << std::bit_cast<std::uint32_t>(got) << ") is not " << want
                                         << " (bits " << std::bit_cast<std::uint32_t>(want) << ")";
}

class FromPoint : public ::testing::TestWithParam<FromCase> {};

TEST_P(FromPoint, IsReadAsTheDialogueReadsATypedPoint)
{
    const FromCase& c = GetParam();
    ClStatement statement{};
    std::string why;
    ASSERT_TRUE(parse_cl_statement(std::string("      FROM/") + c.from, ClKind::start, statement, why)) << why;

    float x = 1, y = 1, z = 1;
    start_from_file(c.from, x, y, z);
    EXPECT_TRUE(same_float(x, c.x));
    EXPECT_TRUE(same_float(y, c.y));
    EXPECT_TRUE(same_float(z, c.z));

    float rx = 1, ry = 1, rz = 1;
    EXPECT_EQ(read_start_point(c.from, rx, ry, rz), c.typed);
    if (c.typed) {
        EXPECT_TRUE(same_float(rx, x));
        EXPECT_TRUE(same_float(ry, y));
        EXPECT_TRUE(same_float(rz, z));
    }

    // A double beyond the largest float is not converted at all.
    const bool in_range = std::fabs(statement.x) <= std::numeric_limits<float>::max();
    const bool alike = in_range && same_float(static_cast<float>(statement.x), x);
    EXPECT_EQ(alike, c.through_double);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FromPoint,
    ::testing::Values(
        FromCase{"zeros", "0.00,0.00,20.00", 0.0f, 0.0f, 20.0f, true, true},
        FromCase{"negative_zeros_keep_their_sign", "-0.00,0.00,-0.00", -0.0f, 0.0f, -0.0f, true, true},
        FromCase{"hundredths", "1.10,-2.25,0.01", 1.10f, -2.25f, 0.01f, true, true},
        FromCase{"a_rounded_half_read_back", "0.13,1234.50,-99999.99", 0.13f, 1234.50f, -99999.99f, true, true},
        FromCase{"leading_zeros", "000123.45,-007.00,0000.10", 123.45f, -7.0f, 0.10f, true, true},
        FromCase{"past_the_floats_integers_a_tie_to_even", "16777217.00,16777219.00,-16777217.00", 16777216.0f,
                 16777220.0f, -16777216.0f, true, true},
        // 2^47 + 2^23 + 0.01: the nearest double is the midpoint of two
        // floats, which rounds to the even one; the decimals lie above it.
        FromCase{"just_above_a_midpoint_of_two_floats", "140737496743936.01,0.00,0.00", 140737505132544.0f, 0.0f, 0.0f,
                 true, false},
        // Its nearest double is the midpoint between the largest float and
        // the infinity it would round to.
        FromCase{"just_below_the_largest_float_rounding",
                 "340282356779733661637539395458142568447.99,-340282356779733661637539395458142568447.99,1.00",
                 std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 1.0f, true, false},
        // No reply gives these: the conversion of such a FROM starts at infinity.
        FromCase{"beyond_single_precision", "999999999999999999999999999999999999999.00,0.00,-0.01", infinity, 0.0f,
                 -0.01f, false, false},
        FromCase{"beyond_single_precision_below", "1.00,-999999999999999999999999999999999999999.00,2.00", 1.0f,
                 -infinity, 2.0f, false, true}),
    case_name<FromCase>);

} // namespace
