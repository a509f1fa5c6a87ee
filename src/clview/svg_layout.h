// Where the picture of a path goes on the page: the plot fitted to the
// path's extent with Y pointing up, the millimetre grid over it and the
// width of its lines. Only numbers here; svg_picture.cpp draws with them.
#pragma once

#include <cstddef>
#include <optional>

// The title's band at the top of the page and each line of the subtitle
// below it, in pixels.
constexpr double title_height = 40;
constexpr double subtitle_line = 17;

// The smallest box about the start point and every point of a path, in
// millimetres of the XY plane.
struct Extent {
    double min_x, max_x;
    double min_y, max_y;
};

struct Frame {
    double x0, y0;    // millimetres at the lower left corner of the plot
    double scale;     // pixels per millimetre
    double left, top; // the plot's upper left corner in pixels
    double width, height;
    double canvas_width, canvas_height;
};

// The plot of a path of `extent` under the title and `subtitle_lines` lines
// of subtitle. A path with no extent to speak of gets a field of 10 mm about
// its middle, so that a single point still lands in the plot's centre.
Frame frame_of(const Extent& extent, std::size_t subtitle_lines);

// Millimetres to pixels on the page; page rows grow downwards, Y goes up.
double px(const Frame& f, double x);
double py(const Frame& f, double y);

struct Grid {
    double step;  // millimetres between labelled lines
    double minor; // millimetres between faint lines, 0 for none
    int decimals;
};

// Labelled lines about a tenth of the plot's larger side apart, faint ones at
// quarters of a step of 2 and fifths of a 1 or 5, while they stay 6 pixels apart.
Grid grid_of(const Frame& f);

// The step of 1, 2 or 5 times a power of ten nearest to `raw` (in ratio).
double nice_step(double raw);

// Decimals that show every multiple of `step`.
int decimals_of(double step);

// Multiples of a step, as counts of steps: first * step .. last * step.
struct Multiples {
    double first, last;
};

// The multiples of `step` within [low, high]; none when the numbers are too
// large to count in, or there would be more than a picture can hold.
std::optional<Multiples> multiples(double low, double high, double step);

// Every how many grid lines a label goes, so that labels `room` pixels wide
// stay apart on lines `step_pixels` apart: 1, 2, 5, 10, 20, 50 or 100.
double label_every(double step_pixels, double room);

// The factor on every line's width for a path `path_pixels` long in the
// plot: lines get thinner where the path lies dense, so that neighbouring
// passes stay apart.
double line_thinning(const Frame& f, double path_pixels);
