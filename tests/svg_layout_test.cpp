// The layout of clview's pictures on its own: the plot fitted to a path,
// the grid's step and decimals, the grid lines within the plot, the spacing
// of labels and the thinning of lines. Expected values are worked out by hand
// from the page's sizes: plots of 680..900 by 300..640 pixels, 84 pixels
// to the left, 28 to the right, 84 below, a title of 40 pixels and 17 for
// each line of subtitle, 12 above the plot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "clview/svg_layout.h"
#include "support/case_name.h"

namespace {

// Exact but for the roundings of a few operations.
void expect_close(double actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
}

struct FrameCase {
    const char* name;
    Extent path;
    std::size_t subtitle_lines;
    double scale, x0, y0, width, height, top, canvas_width, canvas_height;
};

class SvgFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(SvgFrame, FitsThePath)
{
    const FrameCase& c = GetParam();
    const Frame f = frame_of(c.path, c.subtitle_lines);
    expect_close(f.scale, c.scale, "scale");
    expect_close(f.x0, c.x0, "x0");
    expect_close(f.y0, c.y0, "y0");
    expect_close(f.width, c.width, "width");
    expect_close(f.height, c.height, "height");
    EXPECT_EQ(f.left, 84);
    expect_close(f.top, c.top, "top");
    expect_close(f.canvas_width, c.canvas_width, "canvas width");
    expect_close(f.canvas_height, c.canvas_height, "canvas height");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SvgFrame,
    ::testing::Values(
        // 6% of 25 mm on every side: 28 mm across, 640 / 28 pixels a millimetre
        // fill the height; the width grows to 680 about the middle.
        FrameCase{"square_of_25_mm",
                  {0, 25, 0, 25},
                  2,
                  640.0 / 28,
                  12.5 - 680 * 28 / 640.0 / 2,
                  -1.5,
                  680,
                  640,
                  86,
                  792,
                  810},
        FrameCase{"square_without_subtitle",
                  {0, 25, 0, 25},
                  0,
                  640.0 / 28,
                  12.5 - 680 * 28 / 640.0 / 2,
                  -1.5,
                  680,
                  640,
                  52,
                  792,
                  776},
        FrameCase{"square_under_five_subtitle_lines",
                  {0, 25, 0, 25},
                  5,
                  640.0 / 28,
                  12.5 - 680 * 28 / 640.0 / 2,
                  -1.5,
                  680,
                  640,
                  137,
                  792,
                  861},
        // 28 mm fill the 900 pixels; the 3 mm of margin in Y grow to 300 pixels.
        FrameCase{"line_of_25_mm_along_x",
                  {0, 25, 0, 0},
                  2,
                  900.0 / 28,
                  -1.5,
                  -300 * 28 / 900.0 / 2,
                  900,
                  300,
                  86,
                  1012,
                  470},
        // 112 mm fill the 640 pixels; the 12 mm across grow to 680 pixels.
        FrameCase{"line_of_100_mm_along_y",
                  {0, 0, 0, 100},
                  2,
                  640.0 / 112,
                  -680 * 112 / 640.0 / 2,
                  -6,
                  680,
                  640,
                  86,
                  792,
                  810},
        // The margin is 6% of the larger span on both axes: 24 mm, so 448 by 98 mm.
        FrameCase{"rectangle_wider_than_the_plot",
                  {-100, 300, -10, 40},
                  2,
                  900.0 / 448,
                  -124,
                  15 - 300 * 448 / 900.0 / 2,
                  900,
                  300,
                  86,
                  1012,
                  470},
        // No extent: 10 mm about the point, 64 pixels a millimetre.
        FrameCase{"single_point", {3, 3, 4, 4}, 2, 64, 3 - 680 / 64.0 / 2, -1, 680, 640, 86, 792, 810},
        // A step a double cannot tell from the point at 1e9 mm.
        FrameCase{"step_lost_in_the_magnitude",
                  {1e9, 1e9 + 1e-5, 2e9, 2e9},
                  2,
                  64,
                  1e9 + 0.5e-5 - 680 / 64.0 / 2,
                  2e9 - 5,
                  680,
                  640,
                  86,
                  792,
                  810},
        // A span past the largest double: the field about the middle.
        FrameCase{"span_beyond_a_double", {-1e308, 1e308, 0, 0}, 1, 64, -680 / 64.0 / 2, -5, 680, 640, 69, 792, 793}),
    case_name<FrameCase>);

// The middle of a path is the middle of the plot, and every point of it lies
// at least its margin of 6% of the larger span inside the edges.
TEST_P(SvgFrame, CentresThePathWithinItsMargin)
{
    const FrameCase& c = GetParam();
    const Frame f = frame_of(c.path, c.subtitle_lines);
    // A thousandth of a pixel: the picture writes hundredths.
    EXPECT_NEAR(px(f, c.path.min_x / 2 + c.path.max_x / 2), f.left + f.width / 2, 1e-3);
    EXPECT_NEAR(py(f, c.path.min_y / 2 + c.path.max_y / 2), f.top + f.height / 2, 1e-3);
    const double span = std::max(c.path.max_x - c.path.min_x, c.path.max_y - c.path.min_y);
    if (!std::isfinite(span)) return; // the edges of such a path lie off any page
    const double margin = 0.06 * span * f.scale - 1e-3;
    EXPECT_GE(px(f, c.path.min_x) - f.left, margin);
    EXPECT_GE(f.left + f.width - px(f, c.path.max_x), margin);
    EXPECT_GE(f.top + f.height - py(f, c.path.min_y), margin);
    EXPECT_GE(py(f, c.path.max_y) - f.top, margin);
}

struct PlaceCase {
    const char* name;
    double x, y;   // millimetres
    double px, py; // pixels on the page
};

class SvgPlace : public ::testing::TestWithParam<PlaceCase> {};

// A plot of 680 by 640 pixels from (-2, -1) mm at 10 pixels a millimetre.
TEST_P(SvgPlace, PutsYUp)
{
    const PlaceCase& c = GetParam();
    const Frame f{-2, -1, 10, 84, 86, 680, 640, 792, 810};
    expect_close(px(f, c.x), c.px, "px");
    expect_close(py(f, c.y), c.py, "py");
}

INSTANTIATE_TEST_SUITE_P(Points, SvgPlace,
                         ::testing::Values(PlaceCase{"lower_left_corner", -2, -1, 84, 726},
                                           PlaceCase{"origin", 0, 0, 104, 716},
                                           PlaceCase{"upper_right_corner", 66, 63, 764, 86},
                                           PlaceCase{"below_the_plot", 10, -11, 204, 826}),
                         case_name<PlaceCase>);

struct StepCase {
    const char* name;
    double raw;
    double step;
};

class SvgNiceStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(SvgNiceStep, RoundsToOneTwoOrFive)
{
    const StepCase& c = GetParam();
    EXPECT_DOUBLE_EQ(nice_step(c.raw), c.step);
}

INSTANTIATE_TEST_SUITE_P(
    RawSteps, SvgNiceStep,
    ::testing::Values(StepCase{"one", 1, 1}, StepCase{"just_under_one_and_a_half", 1.49, 1},
                      StepCase{"one_and_a_half", 1.5, 2}, StepCase{"just_under_three_and_a_half", 3.49, 2},
                      StepCase{"three_and_a_half", 3.5, 5}, StepCase{"just_under_seven_and_a_half", 7.49, 5},
                      StepCase{"seven_and_a_half", 7.5, 10}, StepCase{"ninety_nine", 99, 100},
                      StepCase{"a_hundred", 100, 100}, StepCase{"twenty_eight", 28, 20},
                      StepCase{"four_thousand_two_hundred", 4200, 5000}, StepCase{"hundredths", 0.028, 0.02},
                      StepCase{"thousandths", 0.0072, 0.005}, StepCase{"a_millionth_and_a_half", 1.6e-6, 2e-6}),
    case_name<StepCase>);

struct DecimalsCase {
    const char* name;
    double step;
    int decimals;
};

class SvgDecimals : public ::testing::TestWithParam<DecimalsCase> {};

TEST_P(SvgDecimals, ShowEveryMultiple)
{
    const DecimalsCase& c = GetParam();
    EXPECT_EQ(decimals_of(c.step), c.decimals);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SvgDecimals,
    ::testing::Values(DecimalsCase{"one", 1, 0}, DecimalsCase{"five", 5, 0}, DecimalsCase{"a_hundred", 100, 0},
                      DecimalsCase{"a_half", 0.5, 1}, DecimalsCase{"two_tenths", 0.2, 1},
                      DecimalsCase{"a_tenth", 0.1, 1},
                      // A step a hair short of a tenth, as arithmetic may leave it,
                      // still shows one decimal, not two.
                      DecimalsCase{"a_tenth_short_by_a_hair", 0.1 * (1 - 1e-12), 1},
                      DecimalsCase{"five_hundredths", 0.05, 2}, DecimalsCase{"two_hundredths", 0.02, 2},
                      DecimalsCase{"a_hundredth", 0.01, 2}, DecimalsCase{"five_thousandths", 0.005, 3},
                      DecimalsCase{"a_thousandth", 0.001, 3}, DecimalsCase{"two_millionths", 2e-6, 6}),
    case_name<DecimalsCase>);

struct GridCase {
    const char* name;
    double scale, width, height;
    double step, minor;
    int decimals;
};

class SvgGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(SvgGrid, StepsAboutATenthOfThePlot)
{
    const GridCase& c = GetParam();
    const Frame f{0, 0, c.scale, 84, 86, c.width, c.height, 0, 0};
    const Grid g = grid_of(f);
    EXPECT_DOUBLE_EQ(g.step, c.step);
    EXPECT_DOUBLE_EQ(g.minor, c.minor);
    EXPECT_EQ(g.decimals, c.decimals);
}

INSTANTIATE_TEST_SUITE_P(
    Plots, SvgGrid,
    ::testing::Values(
        // 680 pixels are 29.75 mm: a raw step of 2.975, so 2 mm in quarters.
        GridCase{"square_of_25_mm", 640.0 / 28, 680, 640, 2, 0.5, 0},
        // The taller side counts when it is the larger.
        GridCase{"taller_than_wide", 10, 300, 640, 5, 1, 0}, GridCase{"a_step_of_one", 68, 680, 640, 1, 0.2, 0},
        GridCase{"a_step_of_ten", 6.8, 680, 640, 10, 2, 0}, GridCase{"a_metre", 0.9, 900, 640, 100, 20, 0},
        GridCase{"two_tenths", 340, 680, 640, 0.2, 0.05, 1}, GridCase{"five_hundredths", 1360, 680, 640, 0.05, 0.01, 2},
        // Faint lines a pixel apart would be a grey smear: none.
        GridCase{"too_small_for_faint_lines", 1, 50, 50, 5, 0, 0}),
    case_name<GridCase>);

struct MultiplesCase {
    const char* name;
    double low, high, step;
    bool countable;
    double first, last;
};

class SvgMultiples : public ::testing::TestWithParam<MultiplesCase> {};

TEST_P(SvgMultiples, CountStepsWithinThePlot)
{
    const MultiplesCase& c = GetParam();
    const std::optional<Multiples> k = multiples(c.low, c.high, c.step);
    ASSERT_EQ(k.has_value(), c.countable);
    if (!c.countable) return;
    EXPECT_EQ(k->first, c.first);
    EXPECT_EQ(k->last, c.last);
}

constexpr double infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Ranges, SvgMultiples,
                         ::testing::Values(MultiplesCase{"square_of_25_mm", -2.375, 27.375, 2, true, -1, 13},
                                           MultiplesCase{"edges_on_lines", 0, 10, 2, true, 0, 5},
                                           MultiplesCase{"below_zero", -7, -3, 2, true, -3, -2},
                                           // 0.1 + 0.2 and 0.7 miss 3 and 7 tenths by a rounding.
                                           MultiplesCase{"edges_a_rounding_off_lines", 0.1 + 0.2, 0.7, 0.1, true, 3, 7},
                                           MultiplesCase{"no_line_inside", 0.1, 0.9, 1, true, 1, 0},
                                           MultiplesCase{"just_enough_lines", 0, 1999, 1, true, 0, 1999},
                                           MultiplesCase{"too_many_lines", 0, 2000, 1, false, 0, 0},
                                           MultiplesCase{"beyond_counting", 1e15, 1e15 + 10, 1, false, 0, 0},
                                           MultiplesCase{"an_infinite_edge", 0, infinity, 1, false, 0, 0}),
                         case_name<MultiplesCase>);

struct EveryCase {
    const char* name;
    double step_pixels, room;
    double every;
};

class SvgLabelEvery : public ::testing::TestWithParam<EveryCase> {};

TEST_P(SvgLabelEvery, KeepsLabelsApart)
{
    const EveryCase& c = GetParam();
    EXPECT_EQ(label_every(c.step_pixels, c.room), c.every);
}

INSTANTIATE_TEST_SUITE_P(Spacings, SvgLabelEvery,
                         ::testing::Values(EveryCase{"room_for_every_label", 45, 18, 1},
                                           EveryCase{"exactly_room", 18, 18, 1}, EveryCase{"every_second", 40, 60, 2},
                                           EveryCase{"every_fifth", 15, 60, 5}, EveryCase{"every_tenth", 7, 60, 10},
                                           EveryCase{"every_twentieth", 3, 60, 20},
                                           EveryCase{"every_fiftieth", 1.5, 60, 50},
                                           EveryCase{"every_hundredth", 1, 60, 100}),
                         case_name<EveryCase>);

struct ThinningCase {
    const char* name;
    double path_pixels;
    double thinning;
};

class SvgLineThinning : public ::testing::TestWithParam<ThinningCase> {};

// A plot of 680 by 640 pixels: 435,200 square pixels.
TEST_P(SvgLineThinning, FollowsTheGapBetweenPasses)
{
    const ThinningCase& c = GetParam();
    const Frame f{0, 0, 10, 84, 86, 680, 640, 792, 810};
    EXPECT_DOUBLE_EQ(line_thinning(f, c.path_pixels), c.thinning);
}

INSTANTIATE_TEST_SUITE_P(Paths, SvgLineThinning,
                         ::testing::Values(ThinningCase{"no_length", 0, 1}, ThinningCase{"a_short_path", 1000, 1},
                                           ThinningCase{"gap_of_four_pixels", 108800, 1},
                                           ThinningCase{"gap_of_three_pixels_and_a_fifth", 136000, 0.8},
                                           ThinningCase{"gap_of_two_pixels", 217600, 0.5},
                                           ThinningCase{"gap_of_a_pixel_and_a_fifth", 362666.6666666667, 0.3},
                                           ThinningCase{"densest_path", 1e9, 0.3}),
                         case_name<ThinningCase>);

} // namespace
