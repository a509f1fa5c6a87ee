#include "clview/pixel_cover.h"

#include <algorithm>
#include <cmath>

namespace {

std::size_t cell(double pixels, std::size_t count)
{
    // Points on the border and the rounding past it stay in the plot.
    const double at = std::floor(pixels);
    if (!(at >= 0)) return 0;
    return std::min(static_cast<std::size_t>(std::min(at, 1e9)), count - 1);
}

} // namespace

void cover_begin(PixelCover& cover, const Frame& frame)
{
    cover.frame = frame;
    cover.columns = static_cast<std::size_t>(std::ceil(frame.width)) + 1;
    cover.rows = static_cast<std::size_t>(std::ceil(frame.height)) + 1;
    cover.styles.assign(cover.columns * cover.rows, 0);
}

bool cover_line(PixelCover& cover, MoveStyle style, double x0, double y0, double x1, double y1)
{
    const Frame& f = cover.frame;
    const double u0 = px(f, x0) - f.left, v0 = py(f, y0) - f.top;
    const double u1 = px(f, x1) - f.left, v1 = py(f, y1) - f.top;
    // Samples half a pixel apart or closer miss no pixel the line crosses
    // by more than a corner.
    const double length = std::max(std::fabs(u1 - u0), std::fabs(v1 - v0));
    const double steps = std::ceil(std::min(length, 1e7) * 2);
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << style_index(style));
    bool fresh = false;
    for (double k = 0; k <= steps; ++k) {
        const double t = steps == 0 ? 1 : k / steps;
        std::uint8_t& pixel =
            cover
                .styles[cell(v0 + (v1 - v0) * t, cover.rows) * cover.columns + cell(u0 + (u1 - u0) * t, cover.columns)];
        if ((pixel & bit) == 0) {
            pixel |= bit;
            fresh = true;
        }
    }
    return fresh;
}
