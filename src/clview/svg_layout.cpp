#include "clview/svg_layout.h"

#include <algorithm>
#include <cmath>

namespace {

// Sizes in pixels. A path is scaled to fit the largest plot; a thin or small
// one gets at least the smallest, with its extent widened about its middle.
constexpr double plot_max_width = 900;
constexpr double plot_max_height = 640;
constexpr double plot_min_width = 680;
constexpr double plot_min_height = 300;
constexpr double margin_left = 84;
constexpr double margin_right = 28;
constexpr double margin_bottom = 84;
// Grid cells across the larger side of the plot, roughly.
constexpr double grid_cells = 10;

} // namespace

Frame frame_of(const Extent& extent, std::size_t subtitle_lines)
{
    const double min_x = extent.min_x, max_x = extent.max_x;
    const double min_y = extent.min_y, max_y = extent.max_y;
    double span = std::max(max_x - min_x, max_y - min_y);
    const double magnitude = std::max({std::fabs(min_x), std::fabs(max_x), std::fabs(min_y), std::fabs(max_y)});
    double x0, x1, y0, y1;
    if (span <= std::max(1e-6, 1e-13 * magnitude) || !std::isfinite(span)) {
        // No extent in XY (or none that a double can span): a field of
        // 10 mm about the middle.
        span = 10;
        x0 = min_x / 2 + max_x / 2 - span / 2;
        x1 = x0 + span;
        y0 = min_y / 2 + max_y / 2 - span / 2;
        y1 = y0 + span;
    } else {
        const double pad = 0.06 * span;
        x0 = min_x - pad;
        x1 = max_x + pad;
        y0 = min_y - pad;
        y1 = max_y + pad;
    }
    Frame f{};
    f.scale = std::min(plot_max_width / (x1 - x0), plot_max_height / (y1 - y0));
    f.width = std::max((x1 - x0) * f.scale, plot_min_width);
    f.height = std::max((y1 - y0) * f.scale, plot_min_height);
    f.x0 = (x0 + x1) / 2 - f.width / f.scale / 2;
    f.y0 = (y0 + y1) / 2 - f.height / f.scale / 2;
    f.left = margin_left;
    f.top = title_height + subtitle_line * static_cast<double>(subtitle_lines) + 12;
    f.canvas_width = f.left + f.width + margin_right;
    f.canvas_height = f.top + f.height + margin_bottom;
    return f;
}

double px(const Frame& f, double x) { return f.left + (x - f.x0) * f.scale; }
double py(const Frame& f, double y) { return f.top + f.height - (y - f.y0) * f.scale; }

Grid grid_of(const Frame& f)
{
    Grid g{};
    g.step = nice_step(std::max(f.width, f.height) / f.scale / grid_cells);
    const double mantissa = g.step / std::pow(10.0, std::floor(std::log10(g.step) + 1e-9));
    g.minor = g.step / (mantissa > 1.5 && mantissa < 3.5 ? 4 : 5);
    if (g.minor * f.scale < 6) g.minor = 0;
    g.decimals = decimals_of(g.step);
    return g;
}

double nice_step(double raw)
{
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / power;
    if (m < 1.5) return power;
    if (m < 3.5) return 2 * power;
    if (m < 7.5) return 5 * power;
    return 10 * power;
}

// The 1e-9 keeps a step a hair short of a power of ten, as arithmetic may
// leave it, at that power's decimals.
int decimals_of(double step) { return step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9)); }

std::optional<Multiples> multiples(double low, double high, double step)
{
    // The 1e-9 keeps a grid line that lies on the plot's edge but for a
    // rounding of the edge.
    const double first = std::ceil(low / step - 1e-9);
    const double last = std::floor(high / step + 1e-9);
    if (std::isfinite(first) && std::isfinite(last) && last - first < 2000 && std::fabs(first) < 1e15) {
        return Multiples{first, last};
    }
    return std::nullopt;
}

double label_every(double step_pixels, double room)
{
    for (double k : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0}) {
        if (k * step_pixels >= room) return k;
    }
    return 100.0;
}

// The plot's area over the path's length is the mean gap between passes, in
// pixels; a quarter of it, between 0.3 and 1, scales the widths.
double line_thinning(const Frame& f, double path_pixels)
{
    const double gap = f.width * f.height / std::max(path_pixels, 1.0);
    return std::clamp(gap / 4, 0.3, 1.0);
}
