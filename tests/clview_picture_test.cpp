// clview end to end: the pictures of files the real nc2cl converts, as XML
// and as an SVG renderer draws them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/clview_run.h"
#include "support/run_binary.h"

namespace {

// Pictures: well-formed XML that an SVG renderer turns into a PNG, whatever
// the size of the path.
bool have(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

void expect_valid_svg(const ScratchDir& dir, const std::string& name)
{
    const std::string svg = (dir.path / name).string();
    const std::string png = svg + ".png";
    EXPECT_EQ(std::system(("xmllint --noout '" + svg + "'").c_str()), 0) << name;
    EXPECT_EQ(std::system(("rsvg-convert '" + svg + "' -o '" + png + "'").c_str()), 0) << name;
    std::ifstream file(png, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n") << name;
}

struct PictureCase {
    const char* name;
    std::string program;
    const char* start;
    const char* grid; // the grid spacing the picture notes
};

class ClviewPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ClviewPicture, IsWellFormedAndRenders)
{
    if (!have("xmllint") || !have("rsvg-convert")) GTEST_SKIP() << "xmllint or rsvg-convert is not installed";
    const PictureCase& c = GetParam();
    ScratchDir dir;
    convert(dir, c.program, std::string("2 T1 ") + c.start);
    ViewRun run = run_clview(dir.path, {"--svg", "path.svg", "PART1_t.dat"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("\nPicture written to path.svg\n"), std::string::npos);
    const std::string svg = dir.read("path.svg");
    EXPECT_NE(svg.find(std::string(">grid ") + c.grid + " mm, Y up<"), std::string::npos) << c.grid;
    // Every move of the file is drawn.
    const std::string file = dir.read("PART1_t.dat");
    EXPECT_EQ(count_of(svg, " L"), count_of(file, "GOTO/"));
    expect_valid_svg(dir, "path.svg");
}

std::string zigzag(int points)
{
    std::string program = "G01 F250\n";
    for (int i = 0; i < points; ++i) program += i % 2 == 0 ? "X1 Y500\n" : "X1 Y-500\n";
    return program;
}

INSTANTIATE_TEST_SUITE_P(Paths, ClviewPicture,
                         ::testing::Values(PictureCase{"start_point_only", "", "3 4 5", "1"},
                                           PictureCase{"three_points", "G01 X500 Y300 F250\nX250 Y-100\n", "0 0 20",
                                                       "1"},
                                           PictureCase{"plunge_only", "Z-500\n", "0 0 20", "1"},
                                           PictureCase{"twenty_five_millimetres", "G01 X2500\n", "0 0 0", "2"},
                                           PictureCase{"a_line_along_x", "G01 X100000\n", "0 0 0", "100"},
                                           PictureCase{"four_hundredths", "G01 X5\n", "0 0 0", "0.005"},
                                           PictureCase{"fifty_thousand_points", zigzag(50000), "0 0 0", "50"}),
                         case_name<PictureCase>);

TEST(ClviewPicture, YPointsUp)
{
    ScratchDir dir;
    convert(dir, "G01 Y1000\n", "2 T1 0 0 0");
    ViewRun run = run_clview(dir.path, {"--svg", "up.svg", "PART1_t.dat"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string svg = dir.read("up.svg");
    // The move's path: from the start to a point 10 mm up, drawn higher on the page.
    const std::size_t at = svg.find("<path d=\"M");
    ASSERT_NE(at, std::string::npos);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_EQ(std::sscanf(svg.c_str() + at, "<path d=\"M%lf %lf L%lf %lf", &x0, &y0, &x1, &y1), 4);
    EXPECT_EQ(x0, x1);
    EXPECT_LT(y1, y0 - 100);
}

// The blocks the word check names are marked as the reported arcs are:
// their moves in the warning colour, a note with their line, and a count in
// the subtitle; a block both reports name is noted once.
TEST(ClviewPicture, BlocksWithWordsReadOtherwiseAreMarked)
{
    const std::string warning = "stroke=\"#d62728\"";
    ScratchDir dir;
    convert(dir, "G01 X1000\nG01 X500 Y50 X200\nY500\nG02 X500 Y500 R500\n", "2 T1 0 0 0");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "--svg", "words.svg", "PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 3);
    const std::string svg = dir.read("words.svg");
    EXPECT_NE(svg.find(">line 2</text>"), std::string::npos) << svg;
    EXPECT_EQ(count_of(svg, ">line 4</text>"), 1u) << svg;
    EXPECT_EQ(svg.find(">line 1</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">line 3</text>"), std::string::npos);
    EXPECT_NE(svg.find("1 block reported, 2 blocks with words read otherwise"), std::string::npos) << svg;
    // Moves, rings of the notes, the circle of the arc and the legend.
    EXPECT_GE(count_of(svg, warning), 5u) << svg;
    if (have("xmllint") && have("rsvg-convert")) expect_valid_svg(dir, "words.svg");
}

TEST(ClviewPicture, ReportedBlocksInTheWarningColour)
{
    const std::string warning = "stroke=\"#d62728\"";
    ScratchDir dir;
    convert(dir, "G03 X-500 Y500 I500\nG01 X1500 Y-1000\nG03 X-3500 Y500 I2000 J1500\n", "2 T1 25 25 2.5");
    ViewRun checked = run_clview(dir.path, {"--program", "PART1.TXT", "--svg", "checked.svg", "PART1_t.dat"});
    EXPECT_EQ(checked.exit_status, 3);
    const std::string svg = dir.read("checked.svg");
    // The reported arc: its SURFACE circle, its moves, the ring of its note
    // and the legend; and the note of its line.
    EXPECT_GE(count_of(svg, warning), 4u) << svg;
    EXPECT_NE(svg.find(">line 3</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">line 1</text>"), std::string::npos);
    if (have("xmllint") && have("rsvg-convert")) expect_valid_svg(dir, "checked.svg");

    // Without a program nothing is reported, and arcs are found by their circles.
    ViewRun plain = run_clview(dir.path, {"--svg", "plain.svg", "PART1_t.dat"});
    EXPECT_EQ(plain.exit_status, 0);
    const std::string plain_svg = dir.read("plain.svg");
    EXPECT_EQ(count_of(plain_svg, warning), 0u);
    EXPECT_EQ(count_of(plain_svg, "<path d=\"M"), 4u) << plain_svg; // arc, move, arc, and the scale bar
}

// The stroke of every path, in order: the runs of moves, then the scale bar.
std::vector<std::string> path_strokes(const std::string& svg)
{
    std::vector<std::string> strokes;
    for (std::size_t at = svg.find("<path d=\""); at != std::string::npos; at = svg.find("<path d=\"", at + 1)) {
        const std::size_t stroke = svg.find(" stroke=\"", at) + 9;
        strokes.push_back(svg.substr(stroke, svg.find('"', stroke) - stroke));
    }
    return strokes;
}

// Past the first difference the conversion says nothing about the file's
// statements: the straight moves that take the place of an arc stay blue.
TEST(ClviewPicture, StraightMovesKeepTheirColourAfterTheFirstDifference)
{
    const std::string straight = "#1f5fa8", arc = "#1a9850", ink = "#1b1f24";
    ScratchDir dir;
    convert(dir, "G03 X-500 Y500 I500\nG01 X1000\nY1000\n", "2 T1 25 25 0");
    ViewRun intact = run_clview(dir.path, {"--program", "PART1.TXT", "--svg", "intact.svg", "PART1_t.dat"});
    EXPECT_EQ(intact.exit_status, 0);
    EXPECT_EQ(path_strokes(dir.read("intact.svg")), (std::vector<std::string>{arc, straight, ink}));

    // The arc cut out but for its end point: three straight moves from line 4 on.
    std::string file = dir.read("PART1_t.dat");
    const std::size_t surface = file.find("      SURFACE/");
    file.erase(surface, file.find("      GOTO/20.00,30.00,0.00") - surface);
    dir.write("PART1_t.dat", file);
    ViewRun tampered = run_clview(dir.path, {"--program", "PART1.TXT", "--svg", "tampered.svg", "PART1_t.dat"});
    EXPECT_EQ(tampered.exit_status, 3);
    EXPECT_NE(tampered.out.find("  first difference at line 4:\n    file        \"      GOTO/20.00,30.00,0.00\"\n"),
              std::string::npos)
        << tampered.out;
    EXPECT_EQ(path_strokes(dir.read("tampered.svg")), (std::vector<std::string>{straight, ink}));
}

// The "L" steps of the path element whose stroke is `colour`.
std::size_t steps_in(const std::string& svg, const std::string& colour)
{
    std::size_t steps = 0;
    for (std::size_t at = svg.find("<path d=\""); at != std::string::npos; at = svg.find("<path d=\"", at + 1)) {
        const std::size_t end = svg.find('>', at);
        const std::string element = svg.substr(at, end - at);
        if (element.find(" stroke=\"" + colour + "\"") != std::string::npos) steps += count_of(element, " L");
    }
    return steps;
}

// A long path is drawn at the picture's resolution: points on the line
// between their neighbours are left out, the corners stay.
TEST(ClviewPicture, LongPathKeepsOnlyWhatThePictureShows)
{
    std::string program = "G01 F250\n";
    for (int i = 0; i < 2000; ++i) program += "X10\n";
    program += "Y10000\n";
    // Back with a zigzag of a hundredth, a tenth of a pixel on a page of 200 mm.
    for (int i = 0; i < 2000; ++i) program += i % 2 == 0 ? "X-10 Y1\n" : "X-10 Y-1\n";
    ScratchDir dir;
    convert(dir, program, "2 T1 0 0 0");
    ViewRun run = run_clview(dir.path, {"--svg", "long.svg", "PART1_t.dat"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string svg = dir.read("long.svg");
    // Along X, up, and back: three lines of 4001 moves.
    EXPECT_EQ(steps_in(svg, "#1f5fa8"), 3u) << svg;
    // The subtitle still counts every move of the file.
    EXPECT_NE(svg.find("tool T1, 4001 moves, 0 arcs"), std::string::npos);
    if (have("xmllint") && have("rsvg-convert")) expect_valid_svg(dir, "long.svg");
}

// The points of a reported block are never left out.
TEST(ClviewPicture, ReportedBlockKeepsEveryPoint)
{
    std::string program = "G01 F250\n";
    for (int i = 0; i < 500; ++i) program += "X1\n";
    // A new feed after the arc ends the file's run of the arc's points.
    program += "G03 X-3500 Y500 I2000 J1500\nG01 F300\n";
    for (int i = 0; i < 500; ++i) program += "X1\n";
    ScratchDir dir;
    convert(dir, program, "2 T1 40 20 0");
    ViewRun run = run_clview(dir.path, {"--program", "PART1.TXT", "--svg", "reported.svg", "PART1_t.dat"});
    EXPECT_EQ(run.exit_status, 3) << run.out;
    const std::string file = dir.read("PART1_t.dat");
    const std::size_t surface = file.find("SURFACE/");
    const std::size_t arc_points = count_of(file.substr(surface, file.find("FEDRAT/", surface) - surface), "GOTO/");
    EXPECT_GE(arc_points, 4u);
    const std::string svg = dir.read("reported.svg");
    EXPECT_EQ(steps_in(svg, "#d62728"), arc_points) << svg;
    // The straight lines before and after the arc, one step each.
    EXPECT_EQ(steps_in(svg, "#1f5fa8"), 2u) << svg;
}

// A path that goes over the same square centimetres again and again makes a
// picture no larger than its pixels allow, however many moves it has.
TEST(ClviewPicture, ManyPassesOverTheSamePixelsStaySmall)
{
    std::mt19937 random(17);
    std::uniform_int_distribution<int> step(-300, 300);
    std::string program = "G01 F250\n";
    long x = 0, y = 0;
    const int moves = 300000;
    for (int i = 0; i < moves; ++i) {
        // A random walk kept within a box of 20 mm: the path passes over every pixel many times.
        int dx = step(random), dy = step(random);
        if (std::labs(x + dx) > 1000) dx = -dx;
        if (std::labs(y + dy) > 1000) dy = -dy;
        x += dx;
        y += dy;
        program += "X" + std::to_string(dx) + " Y" + std::to_string(dy) + "\n";
    }
    ScratchDir dir;
    convert(dir, program, "2 T1 0 0 0");
    ViewRun run = run_clview(dir.path, {"--svg", "walk.svg", "PART1_t.dat"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string svg = dir.read("walk.svg");
    // Every line of the walk written out would take some 4 MB.
    EXPECT_LT(svg.size(), 2500000u);
    EXPECT_NE(svg.find("tool T1, 300000 moves, 0 arcs"), std::string::npos);
    // One outline for the straight moves, and the scale bar.
    EXPECT_EQ(count_of(svg, "<path d=\"M"), 2u);
}

} // namespace
