// The quick chain points: the polynomial sine and cosine against the
// library's, the rounding to hundredths with its clearance against the
// reference number text, and the chain statements against the ones the
// library's sine and cosine give, the fall-back to the library included.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <random>
#include <string>

#include "clfile/cl_output.h"
#include "clfile/number_text.h"
#include "motion/arc_geometry.h"
#include "motion/chain_point.h"
#include "motion/quick_sine_cosine.h"
#include "support/case_name.h"

namespace {

std::string hundredths_text(Hundredths rounded)
{
    char buffer[number_text_capacity];
    char* end = put_hundredths_in_room(buffer, rounded);
    return std::string(buffer, end);
}

std::string describe(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g (%a)", value, value);
    return text;
}

// ---------------------------------------------------------------------------
// The quick sine and cosine.

TEST(QuickSineCosine, StaysWithinItsBoundOfTheLibrarysValues)
{
    // The library's own error (an ulp at most) is far below the margin left
    // to the bound.
    const double allowed = quick_sine_cosine_error - 0x1p-50;
    std::mt19937_64 rng(0x51e'c05);
    std::uniform_real_distribution<double> angle(quick_angle_lowest, quick_angle_highest);
    const double quarter_pi = std::numbers::pi / 4;
    double worst = 0;
    for (int i = 0; i < 2'000'000; ++i) {
        // Every tenth angle next to a multiple of pi/4, where the quarter
        // turn and the reduced angle change.
        double t = angle(rng);
        if (i % 10 == 0) t = std::nextafter(std::round(t / quarter_pi) * quarter_pi, (i & 1) ? 0.0 : 10.0);
        if (t < quick_angle_lowest || t > quick_angle_highest) continue;
        double sine = 0;
        double cosine = 0;
        ASSERT_TRUE(quick_sine_cosine(t, sine, cosine)) << describe(t);
        const double error = std::fmax(std::fabs(sine - std::sin(t)), std::fabs(cosine - std::cos(t)));
        worst = std::fmax(worst, error);
        ASSERT_LE(error, allowed) << describe(t);
    }
    // The bound holds with room to spare: the polynomials are good to a few
    // ulps where most of the bound is kept for the library.
    EXPECT_LT(worst, 0x1p-48);
}

TEST(QuickSineCosine, RefusesAnglesOutsideItsRange)
{
    double sine = 0;
    double cosine = 0;
    for (const double t :
         std::initializer_list<double>{std::nextafter(quick_angle_lowest, -1.0),
                                       std::nextafter(quick_angle_highest, 9.0), -100.0, 1e9, NAN, INFINITY, -INFINITY})
        EXPECT_FALSE(quick_sine_cosine(t, sine, cosine)) << describe(t);
    EXPECT_TRUE(quick_sine_cosine(quick_angle_lowest, sine, cosine));
    EXPECT_TRUE(quick_sine_cosine(quick_angle_highest, sine, cosine));
}

#ifdef NC2CL_SSE2
// The two-lane form computes the very bits of the one-value form, so that
// everything shown of one holds for the other.
TEST(QuickSineCosine, LanesHoldTheBitsOfTheOneValueForm)
{
    std::mt19937_64 rng(0x1a4e5);
    std::uniform_real_distribution<double> angle(-1, 9);
    for (int i = 0; i < 1'000'000; ++i) {
        const double t = angle(rng);
        double sine = 0;
        double cosine = 0;
        __m128d lanes = _mm_setzero_pd();
        const bool accepted = quick_sine_cosine(t, sine, cosine);
        ASSERT_EQ(quick_cosine_sine_lanes(t, lanes), accepted) << describe(t);
        if (!accepted) continue;
        double both[2];
        _mm_storeu_pd(both, lanes);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(both[0]), std::bit_cast<std::uint64_t>(cosine)) << describe(t);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(both[1]), std::bit_cast<std::uint64_t>(sine)) << describe(t);
    }
}
#endif

// ---------------------------------------------------------------------------
// Rounding to hundredths with a clearance.

struct ClearCase {
    const char* name;
    double value;
    double uncertainty;
    bool clear;
};

class ClearHundredths : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearHundredths, ClearsOnlyWhatCannotRoundOtherwise)
{
    const ClearCase& c = GetParam();
    Hundredths rounded{};
    ASSERT_EQ(clear_hundredths(c.value, c.uncertainty, rounded), c.clear) << describe(c.value);
    if (c.clear) {
        EXPECT_EQ(hundredths_text(rounded), fixed_text_reference(c.value, 2));
        EXPECT_EQ(hundredths_text(rounded), fixed_text_reference(c.value - c.uncertainty, 2));
        EXPECT_EQ(hundredths_text(rounded), fixed_text_reference(c.value + c.uncertainty, 2));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, ClearHundredths,
    ::testing::Values(
        ClearCase{"ordinary_value", 24.9132, 1e-9, true}, ClearCase{"negative_value", -1234.567, 1e-9, true},
        ClearCase{"exact_binary_tie", 0.125, 0, false},
        ClearCase{"next_to_an_exact_tie", std::nextafter(0.125, 1.0), 0, false},
        ClearCase{"decimal_tie", 12.345, 0, false}, ClearCase{"uncertainty_reaching_a_tie", 12.3449999, 2e-7, false},
        ClearCase{"uncertainty_short_of_a_tie", 12.3449999, 5e-8, true}, ClearCase{"a_hundredth", 0.01, 1e-9, true},
        ClearCase{"below_half_a_hundredth", 0.004, 1e-9, false},
        ClearCase{"negative_below_half_a_hundredth", -0.004, 1e-9, false}, ClearCase{"zero", 0.0, 0, false},
        ClearCase{"largest_with_eight_digits", 999999.98, 1e-9, true},
        ClearCase{"past_eight_digits", 1000000.01, 1e-9, false}, ClearCase{"not_a_number", NAN, 0, false},
        ClearCase{"infinite", INFINITY, 0, false}, ClearCase{"uncertainty_of_a_whole_hundredth", 24.913, 0.01, false}),
    case_name<ClearCase>);

// On seeded values near and far from ties: whenever the rounding is
// cleared, both ends of the interval write the cleared text.
TEST(ClearHundredths, ClearedTextHoldsOverTheWholeInterval)
{
    std::mt19937_64 rng(0xc1ea2);
    std::uniform_int_distribution<std::int64_t> hundredths(1, 99'999'998);
    std::uniform_int_distribution<int> ulps(-64, 64);
    std::uniform_real_distribution<double> log_uncertainty(std::log(1e-15), std::log(1e-3));
    long cleared = 0;
    long refused = 0;
    for (int i = 0; i < 400'000; ++i) {
        double v = static_cast<double>(hundredths(rng)) / 100;
        if (i % 2 == 0) v = v + 0.005; // a tie, as a double
        for (int step = ulps(rng); step != 0; step += step < 0 ? 1 : -1) v = std::nextafter(v, step < 0 ? 0.0 : 1e7);
        if (i % 3 == 0) v = -v;
        const double u = i % 5 == 0 ? 0.0 : std::exp(log_uncertainty(rng));
        Hundredths rounded{};
        if (!clear_hundredths(v, u, rounded)) {
            ++refused;
            continue;
        }
        ++cleared;
        const std::string text = hundredths_text(rounded);
        ASSERT_EQ(text, fixed_text_reference(v, 2)) << describe(v) << " within " << u;
        ASSERT_EQ(text, fixed_text_reference(v - u, 2)) << describe(v) << " within " << u;
        ASSERT_EQ(text, fixed_text_reference(v + u, 2)) << describe(v) << " within " << u;
    }
    EXPECT_GT(cleared, 100'000);
    EXPECT_GT(refused, 50'000);
}

// ---------------------------------------------------------------------------
// Chain statements: the quick way against the library's.

struct Written {
    std::string bytes;
    int library;
};

Written quick_chain_statement(ClOutput& out, const ArcGeometry& arc, double t, double z)
{
    out.used = 0;
    const int library = write_chain_points(out, arc, quick_chain_uncertainty(arc), &t, 1, z);
    return {std::string(out.buffer, out.used), library};
}

std::string library_chain_statement(ClOutput& out, const ArcGeometry& arc, double t, double z)
{
    out.used = 0;
    write_library_chain_point(out, arc, t, z);
    return std::string(out.buffer, out.used);
}

std::unique_ptr<ClOutput> scratch_output()
{
    auto out = std::make_unique<ClOutput>();
    cl_output_attach(*out, nullptr);
    return out;
}

ArcGeometry circle(double radius, double centre_x, double centre_y)
{
    ArcGeometry arc{};
    arc.radius = radius;
    arc.centre_x = centre_x;
    arc.centre_y = centre_y;
    return arc;
}

// A centre that puts the library's X of the point at the angle t onto a
// rounding tie after the shift, moved by `ulps` units in the last place.
double centre_onto_tie(double radius, double t, double tie, int ulps)
{
    double centre = (tie + 0.005) - radius * std::cos(t);
    for (; ulps != 0; ulps += ulps < 0 ? 1 : -1) centre = std::nextafter(centre, ulps < 0 ? -1e9 : 1e9);
    return centre;
}

TEST(ChainPoint, OrdinaryPointIsWrittenTheQuickWayWithTheLibrarysBytes)
{
    auto out = scratch_output();
    const ArcGeometry arc = circle(5, 20, 25);
    const double t = 0.17894512040898697; // the first point of a quarter arc of radius 5
    const Written quick = quick_chain_statement(*out, arc, t, 2.5);
    EXPECT_EQ(quick.library, 0);
    EXPECT_EQ(quick.bytes, "      GOTO/24.92,25.88,2.50\r\n");
    EXPECT_EQ(quick.bytes, library_chain_statement(*out, arc, t, 2.5));
}

TEST(ChainPoint, PointNextToATieFallsBackToTheLibraryAndWritesItsBytes)
{
    auto out = scratch_output();
    const double t = 0.3;
    const double radius = 7;
    const ArcGeometry arc = circle(radius, centre_onto_tie(radius, t, 12.345, 0), 40);
    const Written quick = quick_chain_statement(*out, arc, t, 2.5);
    EXPECT_EQ(quick.library, 1);
    EXPECT_EQ(quick.bytes, library_chain_statement(*out, arc, t, 2.5));
    // The tie's two sides: whichever the library takes, so do the statements.
    EXPECT_TRUE(quick.bytes.rfind("      GOTO/12.34,", 0) == 0 || quick.bytes.rfind("      GOTO/12.35,", 0) == 0)
        << quick.bytes;
}

// Across a tie, unit by unit of the centre: every statement is the
// library's, those next to the tie written by the library itself, and both
// texts of the tie occur.
TEST(ChainPoint, StatementsAcrossATieAreTheLibrarysOnBothSides)
{
    auto out = scratch_output();
    const double t = 1.1;
    const double radius = 350;
    int library = 0;
    bool below = false;
    bool above = false;
    int points = 0;
    for (int ulps = -3000; ulps <= 3000; ulps += 10, ++points) {
        const ArcGeometry arc = circle(radius, centre_onto_tie(radius, t, 512.675, ulps), -80);
        const Written quick = quick_chain_statement(*out, arc, t, -1.25);
        ASSERT_EQ(quick.bytes, library_chain_statement(*out, arc, t, -1.25)) << ulps;
        library += quick.library;
        below = below || quick.bytes.rfind("      GOTO/512.67,", 0) == 0;
        above = above || quick.bytes.rfind("      GOTO/512.68,", 0) == 0;
    }
    EXPECT_GT(library, 0);
    EXPECT_LT(library, points);
    EXPECT_TRUE(below);
    EXPECT_TRUE(above);
}

// Coordinates near 0, where the shift turns back, go to the library.
TEST(ChainPoint, CoordinateNearZeroFallsBackToTheLibrary)
{
    auto out = scratch_output();
    const double t = 0.7;
    for (const double target : {0.019, 0.004, 0.0049, 0.0, -0.003, -0.0051, -0.019}) {
        const double radius = 3;
        const ArcGeometry arc = circle(radius, target - radius * std::cos(t), 10);
        const Written quick = quick_chain_statement(*out, arc, t, 0);
        EXPECT_EQ(quick.library, 1) << target;
        EXPECT_EQ(quick.bytes, library_chain_statement(*out, arc, t, 0)) << target;
    }
}

#ifdef NC2CL_SSE2
// Both coordinates in the lanes decide and round as one after the other.
TEST(ChainPoint, LanesDecideAndRoundAsTheOneValueForm)
{
    std::mt19937_64 rng(0x1a4e6);
    std::uniform_real_distribution<double> log_radius(std::log(0.01), std::log(1e6));
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_real_distribution<double> angle(-1, 9);
    long quick = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        const double radius = std::exp(log_radius(rng));
        const double reach = i % 4 == 0 ? 0.05 : 2e5;
        ArcGeometry arc = circle(radius, reach * unit(rng), reach * unit(rng));
        const double t = angle(rng);
        if (i % 16 == 0)
            arc.centre_x = centre_onto_tie(radius, t, 0.01 * std::round(100 * reach * unit(rng)) + 0.005, 0);
        const double uncertainty = quick_chain_uncertainty(arc);
        HundredthsPair lanes_xy{};
        HundredthsPair one_xy{};
        const bool lanes = quick_chain_point_lanes(arc, uncertainty, t, lanes_xy);
        ASSERT_EQ(lanes, quick_chain_point_portable(arc, uncertainty, t, one_xy)) << describe(t);
        if (!lanes) continue;
        ++quick;
        ASSERT_EQ(lanes_xy.magnitudes, one_xy.magnitudes) << describe(t);
        ASSERT_EQ(lanes_xy.negative, one_xy.negative) << describe(t);
    }
    EXPECT_GT(quick, 600'000);
}
#endif

// Seeded circles of 0.01 mm to 10^6 mm radius, centres near and far from
// the axes, and angles over the whole turn and beyond the quick range: every
// statement is the library's.
TEST(ChainPoint, RandomChainPointsWriteTheLibrarysBytes)
{
    auto out = scratch_output();
    std::mt19937_64 rng(0xa2c'5eed);
    std::uniform_real_distribution<double> log_radius(std::log(0.01), std::log(1e6));
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_real_distribution<double> angle(-1, 9);
    long library = 0;
    constexpr long points = 1'000'000;
    for (long i = 0; i < points; ++i) {
        const double radius = std::exp(log_radius(rng));
        const double reach = i % 4 == 0 ? 0.05 : 2e5;
        const ArcGeometry arc = circle(radius, reach * unit(rng), reach * unit(rng));
        const double t = angle(rng);
        const double z = i % 7 == 0 ? -0.0 : 100 * unit(rng);
        const Written quick = quick_chain_statement(*out, arc, t, z);
        ASSERT_EQ(quick.bytes, library_chain_statement(*out, arc, t, z))
            << "radius " << describe(radius) << " centre " << describe(arc.centre_x) << ", " << describe(arc.centre_y)
            << " angle " << describe(t);
        library += quick.library;
    }
    // Angles beyond the quick range and coordinates near 0 go to the
    // library; the rest, nearly all, the quick way.
    EXPECT_GT(library, points / 20);
    EXPECT_LT(library, points / 4);
}

} // namespace
