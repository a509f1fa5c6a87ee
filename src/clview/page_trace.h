// The path of a file as the backplot page keeps it: every statement counted
// by its line in the file, the moves in hundredths of a millimetre with their
// kind, depth and block, kept in levels of detail. The finest level keeps
// every point that a zoom of `finest_zoom` times the page's fitted view can
// tell from the line past it; each coarser level is thinned from the one
// below it at a quarter of the zoom.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

#include "clfile/cl_reader.h"
#include "clview/path_thinning.h"
#include "clview/summary.h"

// The width in pixels of the fitted view the levels are made for: wider
// than most screens, so that on a screen a level stays within its pixel.
constexpr double page_fit_pixels = 2048;
constexpr double finest_zoom = 64;
// Up to this many moves the page holds every point at one level.
constexpr std::size_t whole_path_moves = 50000;
// A coarser level is made while the level below it holds more points.
constexpr std::size_t level_points = 20000;
// Circles shared by several arcs are kept once, up to this many.
constexpr std::size_t page_circles = 2000;

struct PagePoint {
    std::int64_t x, y, z; // hundredths of a millimetre
    std::uint32_t line;   // the statement's line in the file
    std::uint32_t block;  // the line of its block in the part program, 0 unknown
    std::uint8_t style;   // MoveStyle
};

struct PageLevel {
    double tolerance; // millimetres; 0: every point
    std::vector<PagePoint> points;
};

struct PageCircle {
    std::int64_t x, y, radius; // hundredths
    bool reported;
};

// A level as its points come: the thinning of path_thinning.h, whose kept
// points stand beside the page's own.
struct LevelThinning {
    Thinning thinning;
    bool thinned; // false: every point is kept
    std::vector<PictureMove> kept;
    PagePoint held; // the point the thinning holds
    std::int64_t last_z;
};

struct PageTrace {
    std::uint32_t line; // statements taken so far
    std::size_t moves;
    double start_x, start_y, start_z;
    double span; // the larger side of the path's extent, in millimetres
    PageLevel finest;
    LevelThinning finest_thinning;
    std::vector<PageCircle> circles;
    std::set<std::tuple<double, double, double>> distinct;
    bool too_many_circles;
    std::vector<PageLevel> levels; // finest first, once finished
};

void page_begin(PageTrace& trace, const ClSummary& summary);

// The next statement of the file: `block` is the line of the part program
// that wrote it, 0 when none is known.
void page_take(PageTrace& trace, const ClStatement& statement, bool on_arc, bool reported, std::size_t block);

void page_finish(PageTrace& trace);

// Millimetres to hundredths, held within what the page can count in.
std::int64_t hundredths(double mm);
