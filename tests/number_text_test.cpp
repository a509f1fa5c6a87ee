// Number text of the cutter-location file: fixed cases, an independent
// oracle table, and put_fixed against fixed_text_reference on random doubles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "clfile/number_text.h"

namespace {

struct Case {
    double value;
    int decimals;
    const char* expected;
};

std::string fast_text(double value, int decimals)
{
    char buffer[number_text_capacity];
    char* end = put_fixed(buffer, value, decimals);
    return std::string(buffer, end);
}

// The writers' variant, which may leave scratch bytes after the text.
std::string room_text(double value, int decimals)
{
    char buffer[number_text_capacity];
    char* end = put_fixed_in_room(buffer, value, decimals);
    return std::string(buffer, end);
}

// Prints a case so that a failure names the exact double.
std::string describe(double value, int decimals)
{
    char hex[96];
    std::snprintf(hex, sizeof hex, "%a (bits %016llx), %d decimals", value,
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)), decimals);
    return hex;
}

void expect_both(const Case& c)
{
    EXPECT_EQ(fast_text(c.value, c.decimals), c.expected) << describe(c.value, c.decimals);
    EXPECT_EQ(room_text(c.value, c.decimals), c.expected) << describe(c.value, c.decimals);
    EXPECT_EQ(fixed_text_reference(c.value, c.decimals), c.expected) << describe(c.value, c.decimals);
}

// Worked out from the exact binary values (the expansions are in the comments)
// and rechecked with an arbitrary-precision decimal calculator.
const Case hand_cases[] = {
    // Exact binary ties round away from zero, whatever the sign.
    {0.125, 2, "0.13"},
    {-0.125, 2, "-0.13"},
    {0.25, 1, "0.3"},
    {0.375, 2, "0.38"},
    {2.5, 0, "3"},
    {-0.5, 0, "-1"},
    {std::nextafter(0.125, 0.0), 2, "0.12"},
    {std::nextafter(0.125, 1.0), 2, "0.13"},
    {-std::nextafter(0.125, 0.0), 2, "-0.12"},
    // Sign bit always written.
    {-0.0, 1, "-0.0"},
    {-0.0, 2, "-0.00"},
    {-0.0, 4, "-0.0000"},
    {-0.0, 0, "-0"},
    {0.0, 2, "0.00"},
    {-0.003, 2, "-0.00"},
    {-0.004999, 2, "-0.00"},
    // Padding and plain values.
    {1234.5, 2, "1234.50"},
    {5.0, 4, "5.0000"},
    {0.1, 2, "0.10"},
    {12.495, 2, "12.49"}, // 12.4949999999999992184...
    {-3.005, 2, "-3.00"}, // 3.00499999999999989341...
    {1234.56, 2, "1234.56"},
    // Where the writers' eight-digit texts end: the carry past 999999.99
    // leaves them, the rounding just below stays.
    {999999.995, 2, "1000000.00"}, // 999999.994999999995343... -> 17 digits 999999.99500000000
    {-999999.995, 2, "-1000000.00"},
    {999999.985, 2, "999999.98"}, // 999999.984999999986030... -> 999999.98499999999
    {9999999.85, 1, "9999999.8"}, // 9999999.849999999627... -> 9999999.8499999996
    {0.015, 2, "0.01"},           // 0.0149999999999999994448... -> 0.014999999999999999
    {-0.015, 2, "-0.01"},
    // Decimal ties that are not binary ties: the double is just above or below.
    {0.005, 2, "0.01"}, // 0.00500000000000000010408...
    {-0.005, 2, "-0.01"},
    {0.995, 2, "1.00"},         // 0.99499999999999999555910790... -> 17 digits 0.99500000000000000
    {9.995, 2, "9.99"},         // 9.9949999999999992184... -> 9.9949999999999992
    {99999.995, 2, "99999.99"}, // 99999.994999999995343... -> 99999.994999999995
    {2.675, 2, "2.67"},         // 2.67499999999999982236... -> 2.6749999999999998
    {1.005, 2, "1.00"},         // 1.00499999999999989341... -> 1.0049999999999999
    {0.285, 2, "0.28"},         // 0.28499999999999997557... -> 0.28499999999999998
    {4.35, 1, "4.3"},           // 4.34999999999999964472... -> 4.3499999999999996
    {0.35, 1, "0.3"},           // 0.34999999999999997779... -> 0.34999999999999998
    {0.15, 1, "0.1"},           // 0.14999999999999999444... -> 0.14999999999999999
    {0.45, 1, "0.5"},           // 0.45000000000000001110...
    // The 17-digit rounding lands on a tie that the exact value is below.
    {1.45, 1, "1.5"},       // 1.44999999999999995559... -> 1.4500000000000000
    {1.95, 1, "2.0"},       // 1.94999999999999995559... -> 1.9500000000000000
    {10.35, 1, "10.4"},     // 10.3499999999999996447... -> 10.350000000000000
    {0.105, 2, "0.11"},     // 0.10499999999999999611... -> 0.10500000000000000
    {0.155, 2, "0.16"},     // 0.15499999999999999888... -> 0.15500000000000000
    {0.00035, 4, "0.0004"}, // 0.00034999999999999999... -> 0.00035000000000000000
    {0.00095, 4, "0.0010"},
    // Carries through every digit.
    {0.9999999999999999, 2, "1.00"},
    {9.999999999999998, 4, "10.0000"},
    {0.9996, 3, "1.000"},
    // Digits past the 17th significant one are zeros.
    {1e30, 2, "1000000000000000000000000000000.00"}, // 1000000000000000019884624838656
    {1e23, 0, "99999999999999992000000"},            // 99999999999999991611392
    {9007199254740993.0, 1, "9007199254740992.0"},
    {18446744073709551616.0, 0, "18446744073709552000"},
    {0.3, 17, "0.29999999999999999"},
    {1.0 / 3.0, 17, "0.33333333333333331"},
    // Tiny values round to zero but keep their sign.
    {std::numeric_limits<double>::denorm_min(), 2, "0.00"},
    {-std::numeric_limits<double>::denorm_min(), 17, "-0.00000000000000000"},
    {DBL_MIN, 4, "0.0000"},
    {1e-5, 4, "0.0000"},
    {5e-5, 4, "0.0001"},    // 0.0000500000000000000023960868...
    {0.00015, 4, "0.0001"}, // 0.00014999999999999998686...
    {1e-17, 17, "0.00000000000000001"},
    {5e-18, 17, "0.00000000000000001"},
    {4.9e-18, 17, "0.00000000000000000"},
    // Not produced by the converter, but defined.
    {std::numeric_limits<double>::infinity(), 2, "inf"},
    {-std::numeric_limits<double>::infinity(), 2, "-inf"},
    {std::numeric_limits<double>::quiet_NaN(), 2, "nan"},
};

TEST(NumberText, HandVerifiedCases)
{
    for (const Case& c : hand_cases) expect_both(c);
}

// Values and texts computed with an arbitrary-precision decimal calculator
// from the exact binary values (quantize half up to 17 significant digits,
// then to the decimals), independently of this program.
const Case oracle_cases[] = {
    {0x1.999999999999ap-4, 2, "0.10"},
    {0x1.999999999999ap-4, 4, "0.1000"},
    {-0x1.999999999999ap-4, 17, "-0.10000000000000001"},
    {0x1.999999999999ap-3, 0, "0"},
    {0x1.999999999999ap-3, 2, "0.20"},
    {0x1.3333333333333p-2, 0, "0"},
    {-0x1.3333333333333p-2, 4, "-0.3000"},
    {0x1.3333333333333p-2, 17, "0.29999999999999999"},
    {0x1.6666666666666p-1, 0, "1"},
    {0x1.6666666666666p-1, 1, "0.7"},
    {-0x1.5555555555555p-2, 1, "-0.3"},
    {0x1.5555555555555p-2, 2, "0.33"},
    {-0x1.5555555555555p-2, 17, "-0.33333333333333331"},
    {-0x1.5555555555555p-1, 2, "-0.67"},
    {0x1.5555555555555p-1, 7, "0.6666667"},
    {-0x1.5555555555555p-1, 12, "-0.666666666667"},
    {0x1.999999999999ap-5, 1, "0.1"},
    {-0x1.999999999999ap-5, 12, "-0.050000000000"},
    {0x1.999999999999ap-5, 17, "0.05000000000000000"},
    {-0x1.eb851eb851eb8p-7, 1, "-0.0"},
    {0x1.eb851eb851eb8p-7, 2, "0.01"},
    {-0x1.eb851eb851eb8p-7, 4, "-0.0150"},
    {-0x1.89374bc6a7efap-10, 0, "-0"},
    {0x1.89374bc6a7efap-10, 4, "0.0015"},
    {-0x1.89374bc6a7efap-10, 12, "-0.001500000000"},
    {0x1.f75104d551d69p-17, 4, "0.0000"},
    {0x1.f75104d551d69p-17, 7, "0.0000150"},
    {-0x1.3ec460ed80a18p-17, 2, "-0.00"},
    {0x1.3ec460ed80a18p-17, 4, "0.0000"},
    {0x1.0c6f7a0b5ed8dp-20, 1, "0.0"},
    {0x1.0c6f7a0b5ed8dp-20, 4, "0.0000"},
    {0x1.0c6f7a0b5ed8dp-20, 7, "0.0000010"},
    {-0x1.4f8b588e368f1p-17, 2, "-0.00"},
    {0x1.4f8b588e368f1p-17, 4, "0.0000"},
    {0x1.4f8b588e368f1p-17, 12, "0.000010000000"},
    {-0x1.4f8b588e368f0p-17, 0, "-0"},
    {0x1.4f8b588e368f0p-17, 2, "0.00"},
    {0x1.4f8b588e368f0p-17, 4, "0.0000"},
    {-0x1.edd3c07ee0b0bp+6, 2, "-123.46"},
    {0x1.edd3c07ee0b0bp+6, 7, "123.4567890"},
    {-0x1.81cd6e9e1b08ap+16, 1, "-98765.4"},
    {-0x1.81cd6e9e1b08ap+16, 7, "-98765.4321000"},
    {0x1.c6bf526340000p+49, 2, "1000000000000000.00"},
    {-0x1.c6bf526340000p+49, 4, "-1000000000000000.0000"},
    {0x1.c6bf526340000p+49, 17, "1000000000000000.00000000000000000"},
    {0x1.fffffffffffffp+51, 0, "4503599627370496"},
    {-0x1.fffffffffffffp+51, 1, "-4503599627370495.5"},
    {0x1.fffffffffffffp+51, 4, "4503599627370495.5000"},
    {0x1.0000000000000p+52, 0, "4503599627370496"},
    {0x1.0000000000000p+52, 2, "4503599627370496.00"},
    {0x1.0000000000000p+52, 4, "4503599627370496.0000"},
    {0x1.0000000000000p+53, 4, "9007199254740992.0000"},
    {0x1.0000000000000p+53, 12, "9007199254740992.000000000000"},
    {-0x1.1c37937e08000p+53, 1, "-10000000000000000.0"},
    {-0x1.1c37937e08000p+53, 7, "-10000000000000000.0000000"},
    {-0x1.1c37937e08000p+53, 12, "-10000000000000000.000000000000"},
    {-0x1.6345785d8a000p+56, 2, "-100000000000000000.00"},
    {0x1.6345785d8a000p+56, 12, "100000000000000000.000000000000"},
    {-0x1.6345785d8a000p+56, 17, "-100000000000000000.00000000000000000"},
    {0x1.b69b4ba630f35p+56, 1, "123456789012345680.0"},
    {-0x1.b69b4ba630f35p+56, 2, "-123456789012345680.00"},
    {0x1.b69b4ba630f35p+56, 12, "123456789012345680.000000000000"},
    {-0x1.0000000000000p+64, 1, "-18446744073709552000.0"},
    {-0x1.0000000000000p+64, 2, "-18446744073709552000.00"},
    {-0x1.0000000000000p+64, 4, "-18446744073709552000.0000"},
    {0x1.0f0cf064dd592p+73, 2, "10000000000000000000000.00"},
    {-0x1.0f0cf064dd592p+73, 7, "-10000000000000000000000.0000000"},
    {0x1.52d02c7e14af6p+76, 0, "99999999999999992000000"},
    {0x1.52d02c7e14af6p+76, 1, "99999999999999992000000.0"},
    {0x1.52d02c7e14af6p+76, 7, "99999999999999992000000.0000000"},
    {0x1.0000000000000p+70, 1, "1180591620717411300000.0"},
    {0x1.0000000000000p+70, 2, "1180591620717411300000.00"},
    {0x1.249ad2594c37dp+332, 1,
     "10000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000.0"},
    {0x1.249ad2594c37dp+332, 2,
     "10000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000.00"},
    {-0x1.fffffffffffffp-1, 1, "-1.0"},
    {0x1.fffffffffffffp-1, 2, "1.00"},
    {0x1.fffffffffffffp-1, 12, "1.000000000000"},
    {0x1.3ffffffffffffp+3, 0, "10"},
    {0x1.3ffffffffffffp+3, 2, "10.00"},
    {-0x1.3ffffffffffffp+3, 12, "-10.000000000000"},
    {0x1.8ffffffffffffp+6, 1, "100.0"},
    {-0x1.8ffffffffffffp+6, 2, "-100.00"},
    {0x1.8ffffffffffffp+6, 4, "100.0000"},
    {0x1.d1a94a1ffffffp+39, 2, "1000000000000.00"},
    {0x1.d1a94a1ffffffp+39, 4, "999999999999.9999"},
    {-0x1.d1a94a1ffffffp+39, 7, "-999999999999.9998800"},
    {-0x1.0000000000000p-1022, 4, "-0.0000"},
    {0x1.0000000000000p-1022, 7, "0.0000000"},
    {0x1.0000000000000p-1022, 17, "0.00000000000000000"},
    {0x0.0000000000001p-1022, 1, "0.0"},
    {0x0.0000000000001p-1022, 2, "0.00"},
    {0x0.0000000000001p-1022, 7, "0.0000000"},
    {0x0.fffffffffffffp-1022, 1, "0.0"},
    {0x0.fffffffffffffp-1022, 12, "0.000000000000"},
    {0x0.fffffffffffffp-1022, 17, "0.00000000000000000"},
    {0x1.99ccedde3aa61p+7, 2, "204.90"},
    {0x1.32cb3f3065860p+54, 4, "21588703782199680.0000"},
    {0x1.35fbc492bca68p-6, 4, "0.0189"},
    {0x1.6baaf5edd8471p+38, 4, "390485343094.0694"},
    {-0x1.4704037c77e79p+22, 4, "-5357824.8716"},
    {-0x1.895ac9d498bbfp-5, 9, "-0.048016924"},
    {0x1.cb387667db890p+15, 2, "58780.23"},
    {-0x1.ddcb4bb1a5fe4p+26, 4, "-125250862.7758"},
    {0x1.efd082aaefe55p+11, 9, "3966.515950650"},
    {-0x1.a436f94f46d08p+34, 4, "-28200133949.1065"},
    {0x1.1b639d7a245abp+16, 4, "72547.6151"},
    {0x1.4ae6ad2aca29fp-24, 1, "0.0"},
    {0x1.ac8372b529e0ep-25, 17, "0.00000004988553341"},
    {-0x1.0458caee6e11ap+28, 4, "-272993454.9019"},
    {-0x1.5bcf29d923d60p+26, 4, "-91176103.3928"},
    {0x1.5445e173f00cap+13, 1, "10888.7"},
    {-0x1.26f050c624aeep+32, 2, "-4948250822.14"},
    {0x1.33d4abc4d120ap+4, 2, "19.24"},
    {0x1.882847ed209dep-16, 1, "0.0"},
    {-0x1.9219b7211b58ep+26, 17, "-105408220.51729414000000000"},
    {0x1.960d082df1999p+18, 1, "415796.1"},
    {0x1.f36b8db63d3f0p+38, 17, "536248282511.31152000000000000"},
    {0x1.2c90b9324688bp-13, 0, "0"},
    {0x1.711ab33d8c258p+19, 4, "755925.6013"},
    {-0x1.0c20ab4fc91cdp+19, 4, "-549125.3535"},
    {0x1.42954d98b3433p-6, 9, "0.019688917"},
    {-0x1.b8aa9da470cb0p+45, 2, "-60564738182681.38"},
    {0x1.c59a559ce76abp+31, 2, "3805096654.45"},
    {0x1.582e922881ac0p+36, 0, "92390630024"},
    {0x1.7301327e6126ep+1, 9, "2.898474037"},
    {-0x1.780b87abea3cap-21, 0, "-0"},
    {-0x1.7bbefb9857759p-10, 4, "-0.0014"},
    {0x1.55034020cfbd8p-1, 1, "0.7"},
    {-0x1.af085b89f7ec9p+13, 17, "-13793.04469674769100000"},
    {0x1.485da1fcac144p+31, 2, "2754531582.34"},
    {0x1.b1aa183cc72c1p-10, 4, "0.0017"},
    {0x1.618f086937eedp+50, 1, "1554967704166331.3"},
    {0x1.1a045f5bead2ap-2, 2, "0.28"},
    {0x1.440021dc622fap+44, 2, "22265145968162.98"},
    {0x1.bec50724afb4cp+2, 17, "6.98077562887813130"},
    {0x1.e4431d5ebfc2cp-19, 9, "0.000003608"},
    {0x1.62dc924747fecp+17, 2, "181689.14"},
    {-0x1.14210c13927b9p-6, 5, "-0.01685"},
    {0x1.e9f9ef799cff5p+42, 5, "8417728915059.98930"},
    {0x1.013a1139e40d5p+17, 0, "131700"},
    {-0x1.a698df56b458dp+24, 17, "-27695327.33868937600000000"},
    {-0x1.00661baa105aap-22, 0, "-0"},
    {-0x1.d460100964888p+15, 0, "-59952"},
    {0x1.fd04bdbc062dbp-23, 2, "0.00"},
    {-0x1.c47b650532c8cp-19, 0, "-0"},
    {0x1.19c1a56ada9d3p-9, 9, "0.002149631"},
    {-0x1.1fb5dbbdfe8bep+9, 0, "-575"},
    {0x1.a637752816a93p+48, 1, "464232095684265.2"},
    {0x1.73f8131993484p-12, 1, "0.0"},
    {-0x1.d440389795ce0p-19, 9, "-0.000003489"},
    {0x1.98f6d5c0be31bp-22, 4, "0.0000"},
    {0x1.599ff1ce25487p+11, 17, "2764.99826724321200000"},
    {-0x1.46f7e1c061cd4p-19, 2, "-0.00"},
    {0x1.50535ffb10dd2p+39, 1, "722253905288.4"},
    {-0x1.a12f9688d180dp+17, 1, "-213599.2"},
};

TEST(NumberText, IndependentOracleTable)
{
    for (const Case& c : oracle_cases) expect_both(c);
}

TEST(NumberText, LargestDoublesWriteAllIntegerDigits)
{
    // DBL_MAX = 17976931348623157081...: 17 significant digits, then 292 zeros.
    const std::string integer = "17976931348623157" + std::string(292, '0');
    for (int decimals : {0, 2, 17}) {
        std::string fraction;
        if (decimals > 0) fraction.append(".").append(static_cast<std::size_t>(decimals), '0');
        for (double sign : {1.0, -1.0}) {
            std::string expected = sign < 0 ? "-" : "";
            expected.append(integer).append(fraction);
            expect_both({sign * DBL_MAX, decimals, expected.c_str()});
        }
    }
    EXPECT_EQ(integer.size(), 309u);
    // Longest text of all, within the promised room.
    EXPECT_LE(fast_text(-DBL_MAX, number_text_max_decimals).size(), number_text_capacity);
}

TEST(NumberText, PutFixedWritesOnlyUpToItsEnd)
{
    const double values[] = {0.0,    -0.0,     12.495, -1e30,
                             1e-300, -DBL_MAX, 4.5e15, std::numeric_limits<double>::infinity()};
    for (double v : values) {
        for (int decimals = 0; decimals <= number_text_max_decimals; ++decimals) {
            char buffer[number_text_capacity + 16];
            std::fill(std::begin(buffer), std::end(buffer), '#');
            char* end = put_fixed(buffer, v, decimals);
            ASSERT_GE(end, buffer);
            ASSERT_LE(end, buffer + number_text_capacity);
            EXPECT_EQ(std::string(buffer, end), fixed_text_reference(v, decimals)) << describe(v, decimals);
            EXPECT_TRUE(std::all_of(end, std::end(buffer), [](char ch) { return ch == '#'; })) << describe(v, decimals);
        }
    }
}

// The writers' variant stays within 16 bytes of where it starts, past a
// short text, and within the text's own length past a long one.
TEST(NumberText, PutFixedInRoomStaysWithinItsRoom)
{
    const double values[] = {0.01, -0.07, 5.0, 999999.99, -999999.994, 9999999.9, 1e6, 0.004, -0.0, 1e30};
    for (double v : values) {
        for (int decimals = 0; decimals <= 4; ++decimals) {
            char buffer[number_text_capacity + 16];
            std::fill(std::begin(buffer), std::end(buffer), '#');
            char* end = put_fixed_in_room(buffer, v, decimals);
            EXPECT_EQ(std::string(buffer, end), fixed_text_reference(v, decimals)) << describe(v, decimals);
            char* touched_end = std::max(end, buffer + 16);
            EXPECT_TRUE(std::all_of(touched_end, std::end(buffer), [](char ch) { return ch == '#'; }))
                << describe(v, decimals);
        }
    }
}

// In the sanitizer build the stated ranges of the fast paths are checked, and
// a call outside them stops with the condition that failed.
TEST(NumberText, SanitizerBuildStopsCallsOutsideTheStatedRanges)
{
#ifdef NC2CL_SANITIZED
    char buffer[number_text_capacity];
    EXPECT_DEATH(put_fixed(buffer, 1.0, number_text_max_decimals + 1), "check failed: decimals >= 0");
    EXPECT_DEATH(put_fixed_in_room(buffer, 1.0, -1), "check failed: decimals >= 0");
    EXPECT_DEATH(number_text_detail::eight_digits(100000000), "check failed: v < powers_of_ten\\[8\\]");
    EXPECT_DEATH(number_text_detail::put_digits_right(buffer + 8, 1000, 3), "check failed: width >= 0");
#else
    GTEST_SKIP() << "the checks compile to nothing outside the sanitizer build";
#endif
}

// The digits of two values at once are those of each alone, for every
// value of eight digits (each value once in each place; every 101st in the
// checked build).
TEST(NumberText, DigitPairsMatchTheDigitsOfEachValueForEveryValue)
{
    using number_text_detail::eight_digits;
    using number_text_detail::eight_digits_pair;
    constexpr std::uint32_t count = 100'000'000;
#ifdef NC2CL_SANITIZED
    constexpr std::uint32_t stride = 101; // the checked build is many times slower
#else
    constexpr std::uint32_t stride = 1;
#endif
    std::uint64_t mismatches = 0;
    for (std::uint32_t v = 0; v < count; v += stride) {
        const std::uint32_t other = count - 1 - v;
        const number_text_detail::DigitPair pair = eight_digits_pair(v | (std::uint64_t{other} << 32));
        if (pair.first != eight_digits(v) || pair.second != eight_digits(other)) {
            if (++mismatches <= 5) ADD_FAILURE() << v << " with " << other;
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

// ---------------------------------------------------------------------------
// put_fixed against the reference on seeded random doubles.

struct Sample {
    double value;
    int decimals;
};

// 10^0 .. 10^22, all exact doubles.
constexpr std::array<double, 23> powers_of_ten = [] {
    std::array<double, 23> t{};
    double p = 1.0;
    for (double& v : t) {
        v = p;
        p *= 10.0;
    }
    return t;
}();

Sample pick_sample(std::mt19937_64& rng)
{
    const auto uniform = [&](std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
    };
    const auto mantissa = [&] { return static_cast<double>((rng() >> 11) | (std::uint64_t{1} << 52)); };

    // Mostly the decimals the converter uses.
    constexpr int common[] = {1, 2, 4};
    const int decimals = rng() % 4 != 0 ? common[rng() % 3] : static_cast<int>(uniform(0, number_text_max_decimals));
    const double scale = powers_of_ten[static_cast<std::size_t>(decimals)];
    // A tie at `decimals` is (2j + 1) / (2 * 10^decimals): here the nearest
    // double (one correctly rounded division of exact operands) ...
    // Numerators below 2^53 are exact; up to 10^(decimals+4) keeps the ties
    // below 5000.
    const auto j_max =
        static_cast<std::int64_t>(std::min(powers_of_ten[static_cast<std::size_t>(decimals) + 4], 0x1p52));
    const auto decimal_tie = [&] { return static_cast<double>(2 * uniform(0, j_max) + 1) / (2.0 * scale); };
    // ... and exactly, which a double can hold when 5^decimals divides 2j + 1:
    // then the tie is an odd number over 2^(decimals + 1).
    const auto binary_tie = [&] {
        return std::ldexp(static_cast<double>(2 * uniform(0, 1 << 23) + 1), -(decimals + 1));
    };
    const auto ulps_away = [&](double v, std::int64_t steps) {
        const double toward = (rng() & 1) ? 0.0 : HUGE_VAL;
        for (; steps > 0; --steps) v = std::nextafter(v, toward);
        return v;
    };

    // The reference is cheapest for magnitudes near 1, so most samples lie
    // there; every exponent is still covered by the rarer kinds.
    double v = 0.0;
    const std::int64_t kind = uniform(0, 999);
    if (kind < 5) { // any bit pattern: every exponent, subnormals, inf, nan
        v = std::bit_cast<double>(rng());
    } else if (kind < 10) { // any exponent, uniformly
        v = std::ldexp(mantissa(), static_cast<int>(uniform(-1074, 1023)) - 52);
    } else if (kind < 12) { // subnormals
        v = std::bit_cast<double>(rng() >> 12);
    } else if (kind < 14) { // the largest doubles
        v = std::bit_cast<double>(std::bit_cast<std::uint64_t>(DBL_MAX) - (rng() >> 40));
    } else if (kind < 24) { // powers of two
        v = std::ldexp(1.0, static_cast<int>(uniform(-1074, 1023)));
    } else if (kind < 30) { // zeros (and negative zeros)
        v = 0.0;
    } else if (kind < 250) { // coordinates and feeds, and up to the end of the fast range
        v = std::ldexp(mantissa(), static_cast<int>(uniform(-40, 60)) - 52);
    } else if (kind < 350) { // the 0.005 grid
        v = static_cast<double>(uniform(-40'000'000, 40'000'000)) / 200.0;
    } else if (kind < 400) { // grids of 1 to 10^-6
        v = static_cast<double>(uniform(-40'000'000, 40'000'000)) / powers_of_ten[rng() % 7];
    } else if (kind < 500) {
        v = decimal_tie();
    } else if (kind < 600) {
        v = binary_tie();
    } else if (kind < 800) { // a few ulps from a tie of either kind
        v = ulps_away((rng() & 1) ? decimal_tie() : binary_tie(), uniform(1, 3));
    } else if (kind < 900) { // around 10^-22 .. 10^22, where the digit count changes
        const auto n = static_cast<std::size_t>(uniform(0, 22));
        v = ulps_away((rng() & 1) ? powers_of_ten[n] : 1.0 / powers_of_ten[n], uniform(0, 4));
    } else { // integers up to 2^60, past the last exactly spaced ones
        v = static_cast<double>(rng() >> uniform(4, 63));
    }
    return {(rng() & 1) ? -v : v, decimals};
}

struct Mismatches {
    std::uint64_t count = 0;
    std::vector<std::string> first;
};

Mismatches compare_stream(std::uint64_t seed, std::uint64_t samples)
{
    std::mt19937_64 rng(seed);
    Mismatches found;
    char buffer[number_text_capacity];
    for (std::uint64_t i = 0; i < samples; ++i) {
        const auto [v, decimals] = pick_sample(rng);
        const char* end = put_fixed(buffer, v, decimals);
        const std::string fast(buffer, static_cast<std::size_t>(end - buffer));
        end = put_fixed_in_room(buffer, v, decimals);
        const std::string_view room(buffer, static_cast<std::size_t>(end - buffer));
        const std::string reference = fixed_text_reference(v, decimals);
        if ((fast != reference || room != reference) && ++found.count <= 5) {
            found.first.push_back(describe(v, decimals) + ": fast " + fast + ", in room " + std::string(room) +
                                  ", reference " + reference);
        }
    }
    return found;
}

TEST(NumberText, FastPathMatchesReferenceOnRandomDoubles)
{
#ifdef NC2CL_SANITIZED
    constexpr std::uint64_t total = 800'000;
#else
    constexpr std::uint64_t total = 24'000'000;
#endif
    constexpr unsigned threads = 2;
    std::vector<Mismatches> results(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&results, t] { results[t] = compare_stream(0x5eed'2024'0000ull + t, total / threads); });
    for (auto& w : workers) w.join();
    for (const Mismatches& m : results) {
        EXPECT_EQ(m.count, 0u);
        for (const std::string& line : m.first) ADD_FAILURE() << line;
    }
}

} // namespace
