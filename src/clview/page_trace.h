// The path of a file as the backplot page keeps it: every statement counted
// by its line in the file, the moves in hundredths of a millimetre with their
// kind, depth and block, kept in levels of detail. The finest level keeps
// every point that a zoom of `finest_zoom` times the page's fitted view can
// tell from the line past it; each coarser level is thinned from the one
// below it at an eighth of the zoom.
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
constexpr double page_fit_pixels = 1280;
constexpr double finest_zoom = 64;
// Up to this many moves the page holds every point at one level.
constexpr std::size_t whole_path_moves = 50000;
// A coarser level is made while the level below it holds more points, at
// this fraction of its zoom.
constexpr std::size_t level_points = 20000;
constexpr double level_ratio = 8;
// A coarse level's cells are looked at for lines that add nothing while there are no more of them.
constexpr double lifted_cells = 1 << 28;
// Circles shared by several arcs are kept once, up to this many.
constexpr std::size_t page_circles = 2000;

struct PagePoint {
    std::int64_t x, y, z; // hundredths of a millimetre
    std::uint32_t line;   // the statement's line in the file
    std::uint32_t block;  // the line of its block in the part program, 0 unknown
    std::uint8_t style;   // MoveStyle, or lifted_style
};

// The style of a point the pen only moves to: the line adds nothing the level shows.
constexpr std::uint8_t lifted_style = 3;

struct PageLevel {
    double tolerance; // millimetres; 0: every point
    std::vector<PagePoint> points;
};

struct PageCircle {
    std::int64_t x, y, radius; // hundredths
    bool reported;
};

// A level as its points come: a point is left out while every point since
// the last kept one lies within the tolerance of the line from that point
// on, in the XY plane and in the XZ plane (path_thinning.h's cones); points
// of reported blocks and the points where the kind of move changes are kept.
struct LevelThinning {
    double tolerance; // the cones', in millimetres; 0: every point is kept
    bool anchored;    // a point is held
    double anchor_x, anchor_y, anchor_z;
    Cone xy, xz;
    bool flat;                  // every point since the anchor at its depth: the XY cone decides alone
    double flat_low, flat_high; // the least and greatest X offset of those points
    PagePoint held;             // the latest point, not yet kept or left out
};

struct PageTrace {
    std::uint32_t line; // statements taken so far
    std::size_t moves;
    double start_x, start_y, start_z;
    double span; // the larger side of the path's extent, in millimetres
    double min_x, max_x, min_y, max_y;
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
