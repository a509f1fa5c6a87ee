// ncsplit through the real binaries: the lines it writes, the report, the
// statuses, and what nc2cl then makes of the repaired program, judged by the
// geometry of the arcs the program means.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "clfile/cl_reader.h"
#include "support/case_name.h"
#include "support/full_device.h"
#include "support/run_binary.h"

namespace fs = std::filesystem;

namespace {

constexpr double pi = 3.14159265358979323846;

// Runs the real program in the scratch directory. File names are relative to it, which is why the
// expected reports name PART.TXT without a path.
CommandRun run_ncsplit(const ScratchDir& dir, const std::vector<std::string>& args)
{
    return run_command(dir.path, args, "", NCSPLIT_BINARY);
}

// A position in millimetres. The geometry checks use x and y; z is carried along from the CL file.
struct Point {
    double x, y, z;
};

// The path of a cutter-location file: FROM, then every GOTO; a FEDRAT
// statement starts a new segment.
struct ClPath {
    // Stays at 0, 0, 0 when the text has no FROM statement.
    Point from;
    // The first segment holds the points before any FEDRAT, so a file with n feed statements gives
    // n + 1 segments, some of them possibly empty.
    std::vector<std::vector<Point>> segments;
};

// Turns CL text into points grouped by feed. Statements of other kinds are parsed, so a malformed
// one is noticed, but add nothing to the path.
ClPath read_path(const std::string& text)
{
    ClPath path{};
    // A GOTO may come before the first FEDRAT, and back() below needs a segment to exist.
    path.segments.emplace_back();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // getline takes off the LF alone, so the CR of a CR LF end has to go before the line is
        // parsed.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ClStatement statement{};
        std::string why;
        // A bad line fails the test but does not stop the reading, so one run shows all the bad
        // lines.
        if (!parse_any_cl_statement(line, statement, why)) {
            ADD_FAILURE() << "not a statement: " << line << " (" << why << ")";
            continue;
        }
        const Point p{statement.x, statement.y, statement.z};
        // Opens the segment before any later GOTO is stored, so the points that follow a feed
        // belong to it.
        if (statement.kind == ClKind::feed) path.segments.emplace_back();
        if (statement.kind == ClKind::start) path.from = p;
        if (statement.kind == ClKind::point) path.segments.back().push_back(p);
    }
    return path;
}

// An arc as the program means it, in millimetres.
struct TrueArc {
    double start_x, start_y;
    double centre_x, centre_y;
    double end_x, end_y;
    // Kept beside the end point because the two ends alone do not tell a short arc from the long
    // way round.
    double sweep; // radians, signed: negative clockwise
};

// Each written coordinate is moved 0.005 toward zero and rounded to 0.01,
// so a point lies up to 0.01 off in X and in Y; the radius of a piece that
// starts on an axis is on the grid, up to 0.01 off.
const double written_slack = std::hypot(0.01, 0.01) + 0.01;
// In millimetres; the checks add written_slack to it, which makes about 0.044 in total.
constexpr double chord_tolerance = 0.02;

// Signed angle from vector a to vector b, counterclockwise positive, from the cross and dot
// products: (1, 0) to (0, 1) gives atan2(1, 0), a quarter turn. The result lies within half a turn
// either way, so a longer sweep has to be summed from small steps or corrected by a full turn.
double signed_turn(double ax, double ay, double bx, double by)
{
    return std::atan2(ax * by - ay * bx, ax * bx + ay * by);
}

// Every point on the circle, every chord within the tolerance of the arc,
// every step in the direction of the move, the whole sweep covered, the
// end point where the program puts it.
void expect_follows(const TrueArc& arc, const std::vector<Point>& points, const std::string& name)
{
    // points.back() below needs at least one point. The assertion leaves this function alone; the
    // caller goes on.
    ASSERT_FALSE(points.empty()) << name;
    // The angle slack below grows as this radius shrinks. For a radius under about 0.048 mm the
    // ratio would pass 1, where asin has no value, so it is capped there.
    const double radius = std::hypot(arc.start_x - arc.centre_x, arc.start_y - arc.centre_y);
    double px = arc.start_x - arc.centre_x;
    double py = arc.start_y - arc.centre_y;
    // Sum of the signed steps, which can pass half a turn although a single step cannot.
    double turned = 0;
    // A written point may lie off the circle by the slack, which turns it by up to this angle.
    const double angle_slack = std::asin(std::min(1.0, 2 * written_slack / radius)) + 1e-9;
    // Walks the chain with p as the previous point and q as the current one, both relative to the
    // centre. The first step starts from the true start of the arc, which is not in the list.
    for (const Point& p : points) {
        const double qx = p.x - arc.centre_x;
        const double qy = p.y - arc.centre_y;
        EXPECT_LE(std::fabs(std::hypot(qx, qy) - radius), chord_tolerance + written_slack)
            << name << ": point " << p.x << "," << p.y << " off the circle";
        // The middle of a chord is where it is farthest from its arc, so the radius less the
        // distance of the midpoint from the centre is the deviation. One chord over a quarter of a
        // 25 mm circle would stray by 25 * (1 - cos 45°), about 7.3 mm, although both its ends lie
        // on the circle.
        const double mx = (px + qx) / 2;
        const double my = (py + qy) / 2;
        EXPECT_LE(radius - std::hypot(mx, my), chord_tolerance + written_slack)
            << name << ": chord to " << p.x << "," << p.y << " strays from the arc";
        const double step = signed_turn(px, py, qx, qy);
        // The sign is turned for a clockwise arc so that forward is positive in both directions. A
        // small negative step is allowed because rounding may move two close points past each
        // other.
        EXPECT_GE(arc.sweep < 0 ? -step : step, -angle_slack) << name << ": step backwards to " << p.x << "," << p.y;
        turned += step;
        px = qx;
        py = qy;
    }
    // The errors of the points in between cancel in the sum, so the tolerance does not grow with
    // their number. An arc followed the wrong way round can reach the right end point, but its sum
    // is then a full turn off, such as -270 degrees for 90.
    EXPECT_NEAR(turned, arc.sweep, 2 * angle_slack) << name << ": the chain does not follow the whole sweep";
    // The rounding of a written coordinate, 0.01, and a little more for floating-point error.
    EXPECT_NEAR(points.back().x, arc.end_x, 0.0101) << name;
    EXPECT_NEAR(points.back().y, arc.end_y, 0.0101) << name;
}

// Splits a report at its LFs. The final line end does not produce an empty entry.
std::vector<std::string> report_lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// Puts the end after the last line too, so the result matches a file or report whose last line is
// terminated; no lines give an empty text.
std::string joined(const std::vector<std::string>& lines, const std::string& end)
{
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// --- Arcs through the repair and the converter --------------------------

struct SplitCase {
    const char* name;
    const char* start;              // the start point typed for the conversion, x y z in mm
    std::string line;               // the arc block, without line end
    const char* line_end;           // "\n" or "\r\n"
    // The pieces after the first carry no G word: the arc mode set by the first stays in force.
    std::vector<std::string> fixed; // the lines that replace it
    std::string report;             // after "PART.TXT:2: "
    double centre_x, centre_y;      // the intended centre, mm
    double sweep_degrees;           // signed: negative clockwise
};

class NcsplitSplits : public ::testing::TestWithParam<SplitCase> {};

// Checks the repair twice: first the exact text and report of ncsplit, then the path that the
// converter makes of the repaired file, against geometry computed from the case and not from the
// written pieces.
TEST_P(NcsplitSplits, WritesOneArcPerQuadrantThatTheConverterFollows)
{
    const SplitCase& c = GetParam();
    ScratchDir dir;
    const std::string end = c.line_end;
    // A straight move before and after: lines that must stay as they are.
    dir.write("PART.TXT", "G01 X0 F100" + end + c.line + end + "G01 X100" + end);
    const CommandRun run = run_ncsplit(dir, {"PART.TXT", "FIXED.TXT"});
    // Status 0 stands for a program in which no block had to be left unrepaired; the cases with a
    // block left unchanged expect 3.
    EXPECT_EQ(run.exit_status, 0) << run.err;
    // The report goes to standard error, and the arc is the second line of the program.
    EXPECT_EQ(run.err, "PART.TXT:2: " + c.report + "\n");
    EXPECT_EQ(dir.read("FIXED.TXT"), "G01 X0 F100" + end + joined(c.fixed, end) + "G01 X100" + end);

    // One line of input answers the converter, ending with the start point in millimetres. The arc
    // is incremental, so this point fixes where the circle lies.
    const BinaryRun converted = run_binary(dir.path, std::string("FIXED.TXT 2 T1 ") + c.start + "\n");
    ASSERT_EQ(converted.exit_status, 0) << converted.console;
    const ClPath path = read_path(dir.read("FIXED_t.dat"));
    // An F word in the arc block starts a segment of its own.
    std::vector<Point> points;
    // Where the segments part does not matter for one arc, so they are joined into a single chain.
    for (const std::vector<Point>& segment : path.segments) points.insert(points.end(), segment.begin(), segment.end());
    // One point for the straight move before, one or more for the arc and one for the move after.
    // With fewer, nothing would be left of the arc once both ends are taken off.
    ASSERT_GE(points.size(), 3u);
    // The first GOTO is the straight X0 at the start, the last the straight X100.
    const Point start = points.front();
    // Both ends are copied before the vector is changed, since erase moves the remaining points.
    const Point after = points.back();
    points.erase(points.begin());
    points.pop_back();
    double sx = 0, sy = 0, sz = 0;
    std::sscanf(c.start, "%lf %lf %lf", &sx, &sy, &sz);
    // X0 does not move, so the first GOTO must still be the start point that was typed.
    EXPECT_NEAR(start.x, sx, 0.0101);
    const double sweep = c.sweep_degrees * pi / 180;
    const double r = std::hypot(sx - c.centre_x, sy - c.centre_y);
    // The end angle is the angle of the start seen from the centre plus the signed sweep. In
    // ccw_crossing_one_axis the start lies 20, 15 from the centre; a quarter turn makes that -15,
    // 20, so the end is 5, 25, which is also the start moved by X-3500 Y500.
    const double a = std::atan2(sy - c.centre_y, sx - c.centre_x) + sweep;
    const TrueArc arc{sx,   sy, c.centre_x, c.centre_y, c.centre_x + r * std::cos(a), c.centre_y + r * std::sin(a),
                      sweep};
    expect_follows(arc, points, c.name);
    // X100 is 1 mm, so the move after the arc must go on from the arc's end. It would show a
    // position that the pieces had left wrong for the rest of the program.
    EXPECT_NEAR(after.x, points.back().x + 1, 0.0101);
}

INSTANTIATE_TEST_SUITE_P(
    Arcs, NcsplitSplits,
    ::testing::Values(
        SplitCase{"ccw_crossing_one_axis",
                  "40 20 0",
                  "G03 X-3500 Y500 I2000 J1500",
                  "\n",
                  {"G03 X-2000 Y1000 I2000 J1500", "X-1500 Y-500 I0 J2500"},
                  "split into 2 arcs at 90 degrees",
                  20,
                  5,
                  90},
        SplitCase{"cw_crossing_one_axis",
                  "40 20 0",
                  "G02 X400 Y-2200 I2000 J1500",
                  "\n",
                  {"G02 X500 Y-1500 I2000 J1500", "X-100 Y-700 I2500 J0"},
                  "split into 2 arcs at 0 degrees",
                  20,
                  5,
                  -53.130102354},
        SplitCase{"ccw_crossing_two_axes_with_n_and_f",
                  "40 20 0",
                  "N10 G03 X-4000 Y-3000 I2000 J1500 F200",
                  "\n",
                  {"N10 G03 X-2000 Y1000 I2000 J1500 F200", "X-2500 Y-2500 I0 J2500", "X500 Y-1500 I2500 J0"},
                  "split into 3 arcs at 90 and 180 degrees",
                  20,
                  5,
                  180},
        SplitCase{"cw_crossing_two_axes_crlf",
                  "40 20 0",
                  "G02 X-4000 Y-3000 I2000 J1500",
                  "\r\n",
                  {"G02 X500 Y-1500 I2000 J1500", "X-2500 Y-2500 I2500 J0", "X-2000 Y1000 I0 J2500"},
                  "split into 3 arcs at 0 and 270 degrees",
                  20,
                  5,
                  -180},
        // From the +X axis; J is 0 and stays out of the first piece.
        SplitCase{"ccw_from_an_axis_crossing_three",
                  "45 5 0",
                  "G03 X-1000 Y-2000 I2500",
                  "\n",
                  {"G03 X-2500 Y2500 I2500", "X-2500 Y-2500 I0 J2500", "X2500 Y-2500 I2500 J0", "X1500 Y500 I0 J2500"},
                  "split into 4 arcs at 90, 180 and 270 degrees",
                  20,
                  5,
                  306.869897646},
        // Z shared by the sweeps 36.9, 90, 90 and 16.3 degrees: the running
        // shares -47.4, -163.3 and -279.1 round to -47, -163 and -279.
        SplitCase{"cw_crossing_three_with_z_crlf",
                  "40 20 0",
                  "G02 X-4400 Y-800 Z-300 I2000 J1500",
                  "\r\n",
                  {"G02 X500 Y-1500 Z-47 I2000 J1500", "X-2500 Y-2500 Z-116 I2500 J0", "X-2500 Y2500 Z-116 I0 J2500",
                   "X100 Y700 Z-21 I2500 J0"},
                  "split into 4 arcs at 0, 270 and 180 degrees",
                  20,
                  5,
                  -233.130102354},
        SplitCase{"cw_from_the_top",
                  "20 30 0",
                  "G02 X2000 Y-4000 J2500",
                  "\n",
                  {"G02 X2500 Y-2500 J2500", "X-500 Y-1500 I2500 J0"},
                  "split into 2 arcs at 0 degrees",
                  20,
                  5,
                  -126.869897646},
        SplitCase{"ccw_ending_on_an_axis",
                  "40 20 0",
                  "G03 X-4500 Y-1500 I2000 J1500 F300",
                  "\n",
                  {"G03 X-2000 Y1000 I2000 J1500 F300", "X-2500 Y-2500 I0 J2500"},
                  "split into 2 arcs at 90 degrees",
                  20,
                  5,
                  143.130102354},
        SplitCase{"ccw_just_under_a_full_turn",
                  "40 20 0",
                  "G03 X400 Y-800 I2000 J1500",
                  "\n",
                  {"G03 X-2000 Y1000 I2000 J1500", "X-2500 Y-2500 I0 J2500", "X2500 Y-2500 I2500 J0",
                   "X2500 Y2500 I0 J2500", "X-100 Y700 I2500 J0"},
                  "split into 5 arcs at 90, 180, 270 and 0 degrees",
                  20,
                  5,
                  339.389540334},
        // The first piece is 97 characters: with its line end, one block of the converter.
        SplitCase{"piece_of_97_characters",
                  "20 10 0",
                  "N80 G03 Y1000 J500 (" + std::string(72, 'C') + ")",
                  "\n",
                  {"N80 G03 X500 Y500 J500 (" + std::string(72, 'C') + ")", "X-500 Y500 I500 J0"},
                  "split into 2 arcs at 0 degrees",
                  20,
                  15,
                  180},
        // Y of exactly 2^24 hundredths is still a whole number a word holds:
        // the half circle of radius 83886.08 mm is split.
        SplitCase{"half_circle_of_2_24_hundredths",
                  "0 0 0",
                  "G03 Y16777216 J8388608",
                  "\n",
                  {"G03 X8388608 Y8388608 J8388608", "X-8388608 Y8388608 I8388608 J0"},
                  "split into 2 arcs at 0 degrees",
                  0,
                  83886.08,
                  180},
        // The half circle of the converter's own example, upward to the right.
        SplitCase{"half_circle",
                  "20 10 0",
                  "N80 G03 Y1000 J500",
                  "\n",
                  {"N80 G03 X500 Y500 J500", "X-500 Y500 I500 J0"},
                  "split into 2 arcs at 0 degrees",
                  20,
                  15,
                  180}),
    case_name<SplitCase>);

// --- Blocks left as they are ---------------------------------------------

struct LeftCase {
    const char* name;
    // Serves as both input and expected output, so its line ends, or the lack of a final one, are
    // part of the case.
    std::string program;
    // Compared as a whole, so a further line about some other block would fail the test.
    std::string report; // the whole report
};

class NcsplitLeaves : public ::testing::TestWithParam<LeftCase> {};

// A block that cannot be split does not stop the run: the output file is still written, with the
// block as it was, and status 3 tells that something was left.
TEST_P(NcsplitLeaves, CopiesTheBlockByteForByteAndReportsIt)
{
    const LeftCase& c = GetParam();
    ScratchDir dir;
    dir.write("PART.TXT", c.program);
    const CommandRun run = run_ncsplit(dir, {"PART.TXT", "FIXED.TXT"});
    EXPECT_EQ(run.exit_status, 3) << run.err;
    EXPECT_EQ(run.err, c.report);
    EXPECT_EQ(dir.read("FIXED.TXT"), c.program);
}

// In parentheses it takes 92 bytes, and " G03 X" brings the line to 98. The block is cut there, so
// the rest starts at column 99, the place named in the report.
const std::string long_comment(90, 'C');

INSTANTIATE_TEST_SUITE_P(
    Blocks, NcsplitLeaves,
    ::testing::Values(
        LeftCase{"end_on_no_circle", "G01 X100\r\nG03 X-500 Y500 I500 J100\r\n",
                 "PART.TXT:2: left unchanged: end point on none of the circles that I and J allow (0.90 mm off the "
                 "nearest)\n"},
        // Both (3, 4) and (-3, 4) from the start carry the end point; the
        // converter takes (-3, -4).
        LeftCase{"two_circles_fit", "G03 Y800 I300 J400\n",
                 "PART.TXT:1: left unchanged: end point on 2 of the circles that I and J allow: centre 3.00,4.00 "
                 "(253.7 degrees) or centre -3.00,4.00 (106.3 degrees)\n"},
        // (5, 5) and (5, -5) both carry the end point exactly.
        LeftCase{"two_circles_fit_exactly", "G03 X1000 Y0 I500 J500\n",
                 "PART.TXT:1: left unchanged: end point on 2 of the circles that I and J allow: centre 5.00,5.00 "
                 "(90.0 degrees, nc2cl's) or centre 5.00,-5.00 (270.0 degrees)\n"},
        // The converter's own centre is one of the two that fit: it settles
        // nothing, for the block may mean the other.
        LeftCase{"two_circles_fit_one_of_them_the_converters", "G01 X4000 Y2000 F100\nG03 Y-3000 I2000 J1500\n",
                 "PART.TXT:2: left unchanged: end point on 2 of the circles that I and J allow: centre 60.00,5.00 "
                 "(73.7 degrees, nc2cl's) or centre 20.00,5.00 (286.3 degrees)\n"},
        LeftCase{"two_circles_fit_off_the_grid", "G01 X1000 Y1000 F100\nG03 X-600 I300 J100\n",
                 "PART.TXT:2: left unchanged: end point on 2 of the circles that I and J allow: centre 7.00,11.00 "
                 "(216.9 degrees) or centre 7.00,9.00 (143.1 degrees, nc2cl's)\n"},
        // The end point lies on the start's ray of both circles.
        LeftCase{"two_circles_fit_on_the_ray_of_the_start", "G02 X1 Y0 I500 J0\n",
                 "PART.TXT:1: left unchanged: end point on 2 of the circles that I and J allow: centre 5.00,0.00 (a "
                 "full turn or none) or centre -5.00,0.00 (a full turn or none, nc2cl's)\n"},
        // The converter follows the short arc, without a word of its own;
        // the opposite centre makes it an almost full turn.
        LeftCase{"two_circles_fit_and_the_converter_follows_one", "G02 X-2 Y3 I20 J10\n",
                 "PART.TXT:1: left unchanged: end point on 2 of the circles that I and J allow: centre 0.20,0.10 "
                 "(8.9 degrees, nc2cl's) or centre -0.20,-0.10 (350.7 degrees)\n"},
        // The converter takes X1000 from the comment: a split would edit it.
        LeftCase{"word_read_from_a_comment", "G02 Y0 I500 (X1000 END)\n",
                 "PART.TXT:1: left unchanged: X1000 stands in a comment (column 14), and the converter reads it "
                 "there: ncsplit does not edit a comment\n"},
        LeftCase{"centre_read_from_a_comment", "N10 G03 X-3500 Y500 I2000 (J1500)\r\nG01 X100\r\n",
                 "PART.TXT:1: left unchanged: J1500 stands in a comment (column 28), and the converter reads it "
                 "there: ncsplit does not edit a comment\n"},
        LeftCase{"full_circle", "N140 G02 X0 Y0 I500\n", "PART.TXT:1: left unchanged: full circle, centre ambiguous\n"},
        LeftCase{"only_z_in_arc_mode", "G02 X-500 Y-500 I500\nZ100",
                 "PART.TXT:2: left unchanged: no X or Y move in arc mode, refused as a full circle\n"},
        LeftCase{"value_not_whole_hundredths", "G03 X-3500 Y500-5 I2000 J1500\n",
                 "PART.TXT:1: left unchanged: Y500-5 is not a whole number of hundredths\n"},
        // One more than a single-precision word holds exactly.
        LeftCase{"value_just_over_2_24_hundredths", "G03 Y16777217 J8388608\n",
                 "PART.TXT:1: left unchanged: Y16777217 is too large for an exact split (over 16777216 hundredths)\n"},
        LeftCase{"value_far_over_2_24_hundredths", "G03 X-3500 Y522222222222222250 I2000 J1500\n",
                 "PART.TXT:1: left unchanged: Y522222222222222250 is too large for an exact split (over 16777216 "
                 "hundredths)\n"},
        // The converter takes a value text of 20 characters or more for no
        // value: this arc ends at X 0 for it.
        LeftCase{
            "value_text_too_long_for_the_converter", "G03 X0000000000000000000010000 Y10000 I10000\nG01 X100\n",
            "PART.TXT:1: left unchanged: X has a value text of 25 characters, which the converter reads as none\n"},
        // Exactly 0.02 mm off is off: the end point fits none of the circles.
        LeftCase{"end_exactly_0_02_off_every_circle", "G03 X802 Y400 I300 J400\n",
                 "PART.TXT:1: left unchanged: end point on none of the circles that I and J allow (0.02 mm off the "
                 "nearest)\n"},
        // A first piece of 98 characters would be cut by the converter's reading.
        LeftCase{
            "piece_of_98_characters", "N80 G03 Y1000 J500 (" + std::string(73, 'C') + ")\n",
            "PART.TXT:1: left unchanged: the converter would not follow its pieces either: N80 G03 X500 Y500 J500 (" +
                std::string(73, 'C') + ")\n"},
        LeftCase{"arc_in_xz", "G18 G03 X-500 Z500 I500\n", "PART.TXT:1: left unchanged: arc in the XZ plane (G18)\n"},
        LeftCase{"arc_in_yz", "G19 G02 Y500 Z-500 J500\n", "PART.TXT:1: left unchanged: arc in the YZ plane (G19)\n"},
        LeftCase{"no_i_and_j", "G03 X-500 Y500\n", "PART.TXT:1: left unchanged: no I and J: no circle to follow\n"},
        // The converter reads the X of the comment, which has no value.
        LeftCase{"letter_in_a_comment", "(X) G03 X-3500 Y500 I2000 J1500\n",
                 "PART.TXT:1: left unchanged: X stands more than once in the line\n"},
        LeftCase{"rest_of_a_long_line", "(" + long_comment + ") G03 X-3500 Y500 I2000 J1500\n",
                 "PART.TXT:1:99: left unchanged: the block is not a whole line of its own (longer than 98 bytes, or a "
                 "NUL or Ctrl-Z byte)\n"}),
    case_name<LeftCase>);

// --- Positions beyond the exact range -------------------------------------

// Once the tool has been more than 2^24 hundredths from the start, the
// converter's positions carry rounding of their own: every later arc it
// does not follow is left unchanged, and the repaired program, repaired
// once more, has nothing left to split.
struct FarOutCase {
    const char* name;
    std::string program;
    std::string report; // of the first repair
};

class NcsplitFarOut : public ::testing::TestWithParam<FarOutCase> {};

TEST_P(NcsplitFarOut, LeavesEveryLaterArcAndASecondRepairSplitsNothing)
{
    const FarOutCase& c = GetParam();
    ScratchDir dir;
    dir.write("PART.TXT", c.program);
    const CommandRun run = run_ncsplit(dir, {"PART.TXT", "FIXED.TXT"});
    EXPECT_EQ(run.err, c.report);
    const CommandRun again = run_ncsplit(dir, {"--report-only", "FIXED.TXT"});
    EXPECT_EQ(again.err.find("split into"), std::string::npos) << again.err;
}

const std::string crossing_arc = "G03 X-3500 Y500 I2000 J1500\n";

// Found by the repair's fuzz target, NUL bytes among it.
const char far_out_y_program[] =
    "G-0+222222222222222222222%\n"
    "N10 G\xD9"
    "7\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8"
    "\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8\xE8"
    "0\xE8\xE8\xE8 \xFF\xFF"
    "1 030 F512\n"
    "N20 G03 X-500G02 Y522222222222222250}}}}%\n"
    "O1.20 G080 G03 Y1000 J500\n"
    "N14 0G3 X-500 Y522222222222222200 I5020 G0800\n"
    "NN120 G080 G03 Y1000 J500\n"
    "NN120 G080 G$X100103X-510&|Y5X~02 A\n"
    "-100F08z\x90s\x00"
    "00ss\x8D\x89ss900F\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "08z\x90sssssss9\n"
    "\xD2\xCA\xCE\xCF\xDF"
    "0\n"
    "N40 ~0\xFFZ10333303 X-510 Y500 I500\n"
    "N301500\n"
    "N4ss9\n"
    "\xD2\xCA\xCE\xCF\xDF\xA6\xCA"
    "00 I500\n"
    "N301500\n"
    "N40 ~0*Z10333303 X-510 Y500 I500\n"
    "N301500\n"
    "N4";

INSTANTIATE_TEST_SUITE_P(
    Programs, NcsplitFarOut,
    ::testing::Values(
        // 2^24 hundredths from the start along X and Y is still in the range.
        FarOutCase{"at_2_24_hundredths", "G01 X16777216 Y-16777216\n" + crossing_arc,
                   "PART.TXT:2: split into 2 arcs at 90 degrees\n"},
        // A word holds no 16777217: one hundredth more takes two moves.
        FarOutCase{"one_hundredth_beyond", "G01 X16777216\nG01 X1\n" + crossing_arc + "G01 X-1\n" + crossing_arc,
                   "PART.TXT:3: left unchanged: the position is too large for an exact split: more than 167772.16 mm "
                   "(2^24 hundredths) from the start since line 2\n"
                   "PART.TXT:5: left unchanged: the position is too large for an exact split: more than 167772.16 mm "
                   "(2^24 hundredths) from the start since line 2\n"},
        // Found by the repair's fuzz target: an arc split in the second
        // repair but not in the first.
        FarOutCase{"far_out_x_then_arcs",
                   "G01 X5305555555555555550 F 50\n"
                   "X-50 N60 G03 X-700 Y100 I400 J300\n"
                   "N70 0\x1D\x1D\x1D\x1D\x1D\x1D\x1D\x1D\x1D\x1D\x1D\x1D\x1D\x1D\x1D\x1D\x1D\x1D\x1D\x1D\x1D\x1D\x1D"
                   "49%{Y00\x22Y-500 JN0055\n"
                   "0 G01 X1000\n"
                   "N60 G03 X-700 Y100 I400 J300\n"
                   "N70 0 G03 X-700 Y100 I400 J300\n"
                   "N70 0\xA6\xD2\xCE\xCF\xC7\n"
                   " ",
                   "PART.TXT:2: left unchanged: the position is too large for an exact split: more than 167772.16 mm "
                   "(2^24 hundredths) from the start since line 1\n"
                   "PART.TXT:3: left unchanged: no X or Y move in arc mode, refused as a full circle\n"
                   "PART.TXT:5: left unchanged: the position is too large for an exact split: more than 167772.16 mm "
                   "(2^24 hundredths) from the start since line 1\n"
                   "PART.TXT:6: left unchanged: the position is too large for an exact split: more than 167772.16 mm "
                   "(2^24 hundredths) from the start since line 1\n"},
        // Likewise, Y 5.2e15 hundredths out within an arc block.
        FarOutCase{"far_out_y_in_an_arc", std::string(far_out_y_program, sizeof far_out_y_program - 1),
                   "PART.TXT:3: left unchanged: Y522222222222222250 is too large for an exact split (over 16777216 "
                   "hundredths)\n"
                   "PART.TXT:4: left unchanged: the position is too large for an exact split: more than 167772.16 mm "
                   "(2^24 hundredths) from the start since line 3\n"
                   "PART.TXT:5: left unchanged: the position is too large for an exact split: more than 167772.16 mm "
                   "(2^24 hundredths) from the start since line 3\n"
                   "PART.TXT:6: left unchanged: the position is too large for an exact split: more than 167772.16 mm "
                   "(2^24 hundredths) from the start since line 3\n"
                   "PART.TXT:7: left unchanged: the position is too large for an exact split: more than 167772.16 mm "
                   "(2^24 hundredths) from the start since line 3\n"
                   "PART.TXT:10: left unchanged: the position is too large for an exact split: more than 167772.16 mm "
                   "(2^24 hundredths) from the start since line 3\n"
                   "PART.TXT:15: left unchanged: the position is too large for an exact split: more than 167772.16 mm "
                   "(2^24 hundredths) from the start since line 3\n"}),
    case_name<FarOutCase>);

// --- Programs of another dialect ----------------------------------------

struct ForeignCase {
    const char* name;
    std::string program;
    // Holds the verdict first, then two entries for each kind of construct: its first place with
    // the reason, and the number of blocks.
    std::vector<std::string> report; // the whole report
};

class NcsplitForeign : public ::testing::TestWithParam<ForeignCase> {};

// Nothing is rewritten, not even copied: a FIXED.TXT already there stays as
// it was, and the report is the verdict alone.
TEST_P(NcsplitForeign, RewritesNothingAndShowsTheVerdict)
{
    const ForeignCase& c = GetParam();
    ScratchDir dir;
    dir.write("PART.TXT", c.program);
    dir.write("FIXED.TXT", "N1 G01 X100\n");
    const std::string report = joined(c.report, "\n");
    const CommandRun run = run_ncsplit(dir, {"-f", "PART.TXT", "FIXED.TXT"});
    EXPECT_EQ(run.exit_status, 3) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, report);
    EXPECT_EQ(dir.read("FIXED.TXT"), "N1 G01 X100\n");
    EXPECT_EQ(dir.read("PART.TXT"), c.program);
    const CommandRun only = run_ncsplit(dir, {"--report-only", "PART.TXT"});
    EXPECT_EQ(only.exit_status, 3);
    EXPECT_EQ(only.err, report);
}

// Each holds an arc that a program in the dialect would have split.
INSTANTIATE_TEST_SUITE_P(
    Programs, NcsplitForeign,
    ::testing::Values(
        ForeignCase{"inch",
                    "G20\nG03 X-3500 Y500 I2000 J1500\n",
                    {"PART.TXT: not in the dialect nc2cl reads (H33/H55), nothing rewritten: 1 kind of construct of "
                     "another dialect",
                     "PART.TXT:1: inch (G20): the converter reads every value in hundredths of a millimetre",
                     "    in 1 block"}},
        ForeignCase{"absolute",
                    "G90 G01 X1000 Y1000\r\nG03 X-3500 Y500 I2000 J1500\r\n",
                    {"PART.TXT: not in the dialect nc2cl reads (H33/H55), nothing rewritten: 1 kind of construct of "
                     "another dialect",
                     "PART.TXT:1: absolute coordinates (G90): the converter reads every X, Y and Z as an increment",
                     "    in 1 block"}},
        ForeignCase{"o_words",
                    "o100 sub\nG03 X-3500 Y500 I2000 J1500\no100 endsub\n",
                    {"PART.TXT: not in the dialect nc2cl reads (H33/H55), nothing rewritten: 1 kind of construct of "
                     "another dialect",
                     "PART.TXT:1: O-word flow (o100 sub): the converter reads the lines once in text order",
                     "    in 2 blocks: lines 1, 3"}},
        ForeignCase{"decimal_values",
                    "G03 X-3500 Y500.5 I2000 J1500\n",
                    {"PART.TXT: not in the dialect nc2cl reads (H33/H55), nothing rewritten: 1 kind of construct of "
                     "another dialect",
                     "PART.TXT:1: value with a decimal point (Y500.5): the converter reads it in hundredths: 5.00 mm",
                     "    in 1 block"}},
        ForeignCase{"word_in_a_semicolon_comment",
                    "G02 Y0 I500 ; X1000\n",
                    {"PART.TXT: not in the dialect nc2cl reads (H33/H55), nothing rewritten: 1 kind of construct of "
                     "another dialect",
                     "PART.TXT:1: ; comment (X1000): the converter reads the words in it", "    in 1 block"}},
        ForeignCase{"several_kinds",
                    "G21 G90\nG0 X10.5 Y-3.25\nG41 G03 X-3500 Y500 I2000 J1500\n",
                    {"PART.TXT: not in the dialect nc2cl reads (H33/H55), nothing rewritten: 4 kinds of construct of "
                     "another dialect",
                     "PART.TXT:1: absolute coordinates (G90): the converter reads every X, Y and Z as an increment",
                     "    in 1 block",
                     "PART.TXT:2: value with a decimal point (X10.5): the converter reads it in hundredths: 0.10 mm",
                     "    in 1 block",
                     "PART.TXT:1: millimetres (G21): the converter reads every value in hundredths of a millimetre",
                     "    in 1 block",
                     "PART.TXT:3: cutter compensation (G41): the converter writes the programmed path, not the offset "
                     "path of the cutter",
                     "    in 1 block"}}),
    case_name<ForeignCase>);

// --- Line ends -----------------------------------------------------------

struct LineEndCase {
    const char* name;
    std::string program;
    // Compared byte for byte, so a CR LF turned into LF would fail.
    std::string fixed;
};

class NcsplitLineEnds : public ::testing::TestWithParam<LineEndCase> {};

// A new line made by a split needs a line end that the program did not supply, and this test fixes
// which one it gets. Lines that are not split must keep their own.
TEST_P(NcsplitLineEnds, KeepsEveryLineEndAndGivesTheNewLinesTheirs)
{
    const LineEndCase& c = GetParam();
    ScratchDir dir;
    dir.write("PART.TXT", c.program);
    const CommandRun run = run_ncsplit(dir, {"PART.TXT", "FIXED.TXT"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(dir.read("FIXED.TXT"), c.fixed);
}

// In the first case the arc line ends in CR LF while the line before ends in LF: the first piece
// takes the arc line's own end, not its neighbour's. The last case holds arcs that stay within one
// quadrant and lines with nothing but white space; nothing is split, and the status is still 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, NcsplitLineEnds,
    ::testing::Values(LineEndCase{"mixed_ends_and_no_final_end",
                                  "%\r\nG01 X100 (A)\nG03 X-3500 Y500 I2000 J1500\r\nM30",
                                  "%\r\nG01 X100 (A)\nG03 X-2000 Y1000 I2000 J1500\r\nX-1500 Y-500 I0 J2500\r\nM30"},
                      // The last line has no line end: its pieces are parted by the line
                      // end of the line before, and the last piece has none.
                      LineEndCase{"split_last_line_without_end", "G01 X4000 Y2000\r\nG03 X-3500 Y500 I2000 J1500",
                                  "G01 X4000 Y2000\r\nG03 X-2000 Y1000 I2000 J1500\r\nX-1500 Y-500 I0 J2500"},
                      LineEndCase{"blocks_the_converter_follows_stay",
                                  "G03 X-500 Y500 I500\r\n\r\nG02 X500 Y-500 J500\n \t\n",
                                  "G03 X-500 Y500 I500\r\n\r\nG02 X500 Y-500 J500\n \t\n"}),
    case_name<LineEndCase>);

// --- A generated round trip ----------------------------------------------

struct GridArc {
    // Signed here, while the block carries absolute values; these signs are what the repair has to
    // find again.
    long long cx, cy; // the centre, relative to the start, hundredths
    long long ex, ey; // the end, relative to the start
    bool clockwise;
    double sweep; // radians, signed
};

// Whether the end lies within `distance` hundredths of the circle around c through the start.
bool near_circle(long long cx, long long cy, long long ex, long long ey, double distance)
{
    // The start is the origin, so the distance of the centre from it is the radius. For the centre
    // 300, 400 and the end 802, 400 the two distances are 502 and 500: within 3, but not within 1.
    return std::fabs(std::hypot(double(ex - cx), double(ey - cy)) - std::hypot(double(cx), double(cy))) < distance;
}

// Builds one long program of random arcs, each starting where the one before ended, repairs and
// converts it once, and then compares the path of each arc with the arc that was meant.
TEST(NcsplitRoundTrip, SeededArcsOfEverySizeAndSweepAreFollowedAfterTheRepair)
{
    // A fixed seed gives the same arcs again on the same standard library, so a failing arc number
    // can be reproduced.
    std::mt19937_64 random(20240617);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<GridArc> arcs;
    std::string program = "G17\n";
    // Counts accepted arcs; a rejected draw is simply drawn again.
    while (arcs.size() < 3000) {
        // The exponent is uniform, so small circles come up as often as large ones: a draw of 0.5
        // gives 500 hundredths, or 5 mm.
        const double radius = 5 * std::pow(10.0, 4 * unit(random)); // 0.05 to 500 mm, in hundredths
        const double start_angle = 2 * pi * unit(random);
        // The start as seen from the centre, rounded to whole hundredths because the words of a
        // block hold nothing finer.
        const long long i = std::llround(radius * std::cos(start_angle));
        const long long j = std::llround(radius * std::sin(start_angle));
        // Rounding changes the radius, so it is taken again from the grid values and used from
        // here on.
        const double r = std::hypot(double(i), double(j));
        // Rounding can bring a circle below the smallest radius of 0.05 mm, even though the drawn
        // radius was not.
        if (r < 5) continue;
        // The centre seen from the start is -(i, j).
        const bool clockwise = unit(random) < 0.5;
        // Between 0.02 radians and a full turn less 0.02, so that neither an empty move nor a full
        // circle is drawn.
        const double sweep = (0.02 + (2 * pi - 0.04) * unit(random)) * (clockwise ? -1 : 1);
        const double end_angle = std::atan2(double(j), double(i)) + sweep;
        // The centre is at -i, -j from the start, and the end lies r away from it at the end
        // angle.
        const long long ex = std::llround(-double(i) + r * std::cos(end_angle));
        const long long ey = std::llround(-double(j) + r * std::sin(end_angle));
        // Programs that do not say which circle they mean are not the point here.
        if (std::hypot(double(ex), double(ey)) < 3) continue;
        bool other_fits = false;
        for (long long sx : {1, -1}) {
            for (long long sy : {1, -1}) {
                const long long cx = sx * std::llabs(i), cy = sy * std::llabs(j);
                // Skips the true centre. When i or j is 0, two sign choices give the same centre,
                // and this passes over both of them.
                if (cx == -i && cy == -j) continue;
                other_fits = other_fits || near_circle(cx, cy, ex, ey, 3);
            }
        }
        // Also drops an end that rounding has moved a whole hundredth or more off its own circle.
        if (other_fits || !near_circle(-i, -j, ex, ey, 1)) continue;
        // The end was rounded, so the sweep is measured again. signed_turn gives the short way: a
        // counterclockwise arc of 270 degrees comes out as -90, and adding a full turn restores
        // it. For a clockwise arc the correction goes the other way.
        const double true_sweep = [&] {
            double s = signed_turn(double(i), double(j), double(ex + i), double(ey + j));
            if (clockwise && s > 0) s -= 2 * pi;
            if (!clockwise && s < 0) s += 2 * pi;
            return s;
        }();
        arcs.push_back({-i, -j, ex, ey, clockwise, true_sweep});
        // A feed word of its own marks where each arc's statements begin.
        program += "F" + std::to_string(arcs.size()) + "\n";
        program += std::string(clockwise ? "G02" : "G03") + " X" + std::to_string(ex) + " Y" + std::to_string(ey) +
                   " I" + std::to_string(std::llabs(i)) + " J" + std::to_string(std::llabs(j)) + "\n";
    }
    ScratchDir dir;
    dir.write("PART.TXT", program);
    const CommandRun run = run_ncsplit(dir, {"PART.TXT", "FIXED.TXT"});
    // A report on thousands of arcs would swamp the test output, so its beginning is enough.
    ASSERT_EQ(run.exit_status, 0) << run.err.substr(0, 2000);
    EXPECT_EQ(run.err.find("left unchanged"), std::string::npos);
    const BinaryRun converted = run_binary(dir.path, "FIXED.TXT 2 T1 0 0 0\n");
    ASSERT_EQ(converted.exit_status, 0);
    const ClPath path = read_path(dir.read("FIXED_t.dat"));
    // One FEDRAT per arc and the segment before the first. The loop below relies on this when it
    // takes segment k + 1 for arc k.
    ASSERT_EQ(path.segments.size(), arcs.size() + 1);
    // The running start point is kept in whole hundredths, so no rounding error builds up over the
    // 3000 arcs.
    long long x = 0, y = 0;
    for (std::size_t k = 0; k < arcs.size(); ++k) {
        const GridArc& a = arcs[k];
        const TrueArc arc{x / 100.0,          y / 100.0, (x + a.cx) / 100.0, (y + a.cy) / 100.0, (x + a.ex) / 100.0,
                          (y + a.ey) / 100.0, a.sweep};
        expect_follows(arc, path.segments[k + 1], "arc " + std::to_string(k + 1));
        // Stops at the first arc that fails; a position once lost would make the later ones fail
        // too and bury the cause.
        if (::testing::Test::HasFailure()) break;
        // The program is incremental, so the end of this arc is the start of the next.
        x += a.ex;
        y += a.ey;
    }
}

// --- The examples, the options, the files --------------------------------

TEST(NcsplitExamples, BadArcsAreSplitOrReportedAndClviewFindsNoneLeavingItsQuadrant)
{
    ScratchDir dir;
    // The example is copied into the scratch directory, so the original is not touched.
    const std::string bad = read_file(NC2CL_EXAMPLES "/BADARCS.TXT");
    dir.write("BADARCS.TXT", bad);
    const CommandRun run = run_ncsplit(dir, {"BADARCS.TXT", "FIXED.TXT"});
    // Two arcs are repaired, but three are left as they were, which is enough for status 3.
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_EQ(report_lines(run.err),
              (std::vector<std::string>{
                  "BADARCS.TXT:7: split into 2 arcs at 90 degrees", "BADARCS.TXT:9: split into 2 arcs at 0 degrees",
                  "BADARCS.TXT:11: left unchanged: no I and J: no circle to follow",
                  "BADARCS.TXT:13: left unchanged: end point on none of the circles that I and J allow (0.90 mm off "
                  "the nearest)",
                  "BADARCS.TXT:15: left unchanged: full circle, centre ambiguous"}));
    // Starts from the example itself and changes the two split lines, so the comparison also
    // proves that the rest was copied unchanged.
    std::string expected = bad;
    // 29 is the length of the old line with its LF, and 19 that of the one below. The counts must
    // follow any change to these lines in the example; if a line is not found at all, replace
    // throws.
    expected.replace(expected.find("N60 G03 X-700 Y100 I400 J300\n"), 29,
                     "N60 G03 X-400 Y200 I400 J300\nX-300 Y-100 I0 J500\n");
    expected.replace(expected.find("N80 G03 Y1000 J500\n"), 19, "N80 G03 X500 Y500 J500\nX-500 Y500 I500 J0\n");
    EXPECT_EQ(dir.read("FIXED.TXT"), expected);

    // The three arcs left unchanged are still in the file, so the converter is expected to end
    // with 3 here, not 0.
    ASSERT_EQ(run_binary(dir.path, "FIXED.TXT 1 T7 0 0 2.5\n").exit_status, 3);
    const CommandRun view = run_command(dir.path, {"--program", "FIXED.TXT", "FIXED_t.dat"}, "", CLVIEW_BINARY);
    EXPECT_EQ(view.exit_status, 3);
    // The three blocks reported are as many as ncsplit left. The next check proves that the split
    // arcs no longer show up as leaving their quadrant.
    EXPECT_NE(view.out.find("Arc check: 9 blocks in arc mode, 3 reported"), std::string::npos) << view.out;
    EXPECT_EQ(view.out.find("outside the quadrant"), std::string::npos) << view.out;
}

TEST(NcsplitOptions, ReportOnlyWritesNothing)
{
    ScratchDir dir;
    dir.write("PART.TXT", "G03 X-3500 Y500 I2000 J1500\n");
    // An output name may be given together with the option, but the file must not appear.
    const CommandRun run = run_ncsplit(dir, {"--report-only", "PART.TXT", "FIXED.TXT"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "PART.TXT:1: split into 2 arcs at 90 degrees\n");
    EXPECT_FALSE(dir.exists("FIXED.TXT"));
    // The name may also be left out, with the same status and the same report.
    const CommandRun alone = run_ncsplit(dir, {"--report-only", "PART.TXT"});
    EXPECT_EQ(alone.exit_status, 0);
    EXPECT_EQ(alone.err, run.err);
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    // 2 for a wrong command line, 1 for a file that cannot be used.
    int exit_status;
    const char* err_begins; // the first bytes of standard error; a usage error's one line whole
};

class NcsplitUsage : public ::testing::TestWithParam<UsageCase> {};

// Whatever the error, no output file may appear and the part program must stay as it was.
TEST_P(NcsplitUsage, AnswersTheCommandLine)
{
    const UsageCase& c = GetParam();
    ScratchDir dir;
    dir.write("PART.TXT", "G03 X-3500 Y500 I2000 J1500\n");
    const CommandRun run = run_ncsplit(dir, c.args);
    EXPECT_EQ(run.exit_status, c.exit_status);
    // Cuts standard error to the expected length, which makes this a comparison of the beginning.
    // If it is shorter than expected, the comparison fails as well.
    EXPECT_EQ(run.err.substr(0, std::string(c.err_begins).size()), c.err_begins) << run.err;
    // A usage error is that one line and nothing else; for the other statuses the text after the
    // beginning is left open.
    if (c.exit_status == 2) {
        EXPECT_EQ(run.err, c.err_begins);
    }
    EXPECT_FALSE(dir.exists("FIXED.TXT"));
    EXPECT_EQ(dir.read("PART.TXT"), "G03 X-3500 Y500 I2000 J1500\n");
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, NcsplitUsage,
    ::testing::Values(
        UsageCase{"unknown_option",
                  {"--fix", "PART.TXT", "FIXED.TXT"},
                  2,
                  "ncsplit: unknown option '--fix'; see ncsplit --help\n"},
        UsageCase{"one_name", {"PART.TXT"}, 2, "ncsplit: too few file names; see ncsplit --help\n"},
        UsageCase{"three_names", {"PART.TXT", "A", "B"}, 2, "ncsplit: too many file names; see ncsplit --help\n"},
        UsageCase{"help_with_a_value", {"--help=yes"}, 2, "ncsplit: --help takes no value; see ncsplit --help\n"},
        UsageCase{"missing_program",
                  {"NONE.TXT", "FIXED.TXT"},
                  1,
                  "ncsplit: cannot open the part program NONE.TXT: No such file or directory\n"},
        UsageCase{"program_a_directory", {".", "FIXED.TXT"}, 1, "ncsplit: . is a directory"}),
    case_name<UsageCase>);

TEST(NcsplitOptions, HelpNamesTheUsageAndTheStatuses)
{
    ScratchDir dir;
    const CommandRun run = run_ncsplit(dir, {"--help"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("ncsplit: splits the arcs", 0), 0u);
    EXPECT_NE(run.out.find("Usage: ncsplit [-f] PART.TXT FIXED.TXT\n       ncsplit --report-only PART.TXT\n"),
              std::string::npos);
    EXPECT_NE(run.out.find("Exit status: 0"), std::string::npos);
}

// --- Refusals and write failures -------------------------------------------

struct SameFileCase {
    const char* name;
    // The message must repeat this name as it was typed, not the name of the file it leads to.
    const char* fixed; // FIXED.TXT as given
    // Makes the link before the run; null where the case needs no second directory entry.
    void (*prepare)(const ScratchDir& dir);
};

class NcsplitSameFile : public ::testing::TestWithParam<SameFileCase> {};

// The output name may reach the input file in several ways. In all these cases the run must stop
// with status 1 before the part program is changed.
TEST_P(NcsplitSameFile, RefusesToWriteOverThePartProgram)
{
    const SameFileCase& c = GetParam();
    ScratchDir dir;
    const std::string program = "G03 X-3500 Y500 I2000 J1500\n";
    dir.write("PART.TXT", program);
    if (c.prepare != nullptr) c.prepare(dir);
    const CommandRun run = run_ncsplit(dir, {"PART.TXT", c.fixed});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err,
              std::string("ncsplit: ") + c.fixed + " is the part program itself; the repair goes to another file\n");
    EXPECT_EQ(dir.read("PART.TXT"), program);
    // The program, and the link if one was made: a refusal leaves no output or temporary file
    // behind.
    EXPECT_EQ(dir.names().size(), c.prepare != nullptr ? 2u : 1u);
}

// Comparing the names as text would catch the first case alone. A hard link is a second name for
// the same file, and the target of the symbolic link is relative to the directory the link is in.
INSTANTIATE_TEST_SUITE_P(
    Files, NcsplitSameFile,
    ::testing::Values(SameFileCase{"same_name", "PART.TXT", nullptr},
                      SameFileCase{"other_spelling", "./PART.TXT", nullptr},
                      SameFileCase{
                          "hard_link", "LINK.TXT",
                          [](const ScratchDir& d) { fs::create_hard_link(d.path / "PART.TXT", d.path / "LINK.TXT"); }},
                      SameFileCase{"symbolic_link", "LINK.TXT",
                                   [](const ScratchDir& d) { fs::create_symlink("PART.TXT", d.path / "LINK.TXT"); }}),
    case_name<SameFileCase>);

TEST(NcsplitWriteFailure, AFullDeviceBehindALinkIsAnError)
{
    if (!full_device_available(NCSPLIT_BINARY))
        GTEST_SKIP() << "no device node of the test's own: no mount namespace for it here, or wine's server outside it";
    ScratchDir dir;
    dir.write("PART.TXT", "G03 X-3500 Y500 I2000 J1500\n");
    fs::create_symlink(full_device_in(dir), dir.path / "FIXED.TXT");
    const CommandRun run = run_with_full_device(dir, NCSPLIT_BINARY, {"PART.TXT", "FIXED.TXT"}, "");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err.rfind("PART.TXT:1: split into 2 arcs at 90 degrees\nncsplit: writing FIXED.TXT failed: ", 0), 0u)
        << run.err;
    EXPECT_TRUE(fs::is_symlink(dir.path / "FIXED.TXT"));
}

TEST(NcsplitWriteFailure, AFileCutShortLeavesTheEarlierRepairAndNoTemporaryFile)
{
    ScratchDir dir;
    // Far more than the one block of 512 bytes the file may grow to.
    std::string program;
    for (int k = 0; k < 500; ++k) program += "G01 X100\nG03 X-3500 Y500 I2000 J1500\n";
    dir.write("PART.TXT", program);
    dir.write("FIXED.TXT", "an older repair\n");
    const CommandRun run =
        run_command(dir.path, {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" -f PART.TXT FIXED.TXT", NCSPLIT_BINARY},
                    "", "/bin/sh");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("ncsplit: writing FIXED.TXT failed: "), std::string::npos)
        << run.err.substr(run.err.size() - 300);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"FIXED.TXT", "PART.TXT"}));
    EXPECT_EQ(dir.read("FIXED.TXT"), "an older repair\n");
}

TEST(NcsplitWriteFailure, ADirectoryThatDoesNotExistIsAnError)
{
    ScratchDir dir;
    dir.write("PART.TXT", "G03 X-3500 Y500 I2000 J1500\n");
    // The temporary file is made beside the output file, so a missing directory already shows when
    // it is created.
    const CommandRun run = run_ncsplit(dir, {"PART.TXT", "NO/FIXED.TXT"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("ncsplit: cannot create a temporary file beside NO/FIXED.TXT: "), std::string::npos)
        << run.err;
    // The missing directory is reported and not created.
    EXPECT_FALSE(fs::exists(dir.path / "NO"));
}

} // namespace
