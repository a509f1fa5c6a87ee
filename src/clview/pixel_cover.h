// The pixels of the plot that the lines of each kind of move already cover:
// a line of a long path that crosses only pixels already drawn in its own
// colour adds nothing the picture shows, and is left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "clview/move_style.h"
#include "clview/svg_layout.h"

struct PixelCover {
    Frame frame;
    std::size_t columns, rows;
    std::vector<std::uint8_t> styles; // a bit per kind of move, for each pixel
};

void cover_begin(PixelCover& cover, const Frame& frame);

// Marks the pixels the line from (x0, y0) to (x1, y1), in millimetres,
// crosses in `style`. True when one of them was not yet marked.
bool cover_line(PixelCover& cover, MoveStyle style, double x0, double y0, double x1, double y1);
