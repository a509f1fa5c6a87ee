#include "clview/page_trace.h"

#include <algorithm>
#include <cmath>

#include "clview/move_style.h"

namespace {

LevelThinning level_thinning(double tolerance, double start_x, double start_y, double start_z)
{
    // The cones keep each point within their tolerance across the line and
    // along it past its end: at the tolerance over the root of two, a point
    // lies within the level's tolerance of the line drawn.
    LevelThinning t{};
    t.tolerance = tolerance / std::sqrt(2.0);
    t.anchor_x = start_x;
    t.anchor_y = start_y;
    t.anchor_z = start_z;
    t.flat = true;
    return t;
}

double mm(std::int64_t hundredths) { return static_cast<double>(hundredths) / 100; }

// Distances of the page's points, which stand far inside the range of a
// double: the root of the squares serves, at a fraction of hypot's cost.
bool within_cone(const Cone& c, double tolerance, double dx, double dy)
{
    return in_cone_at(c, tolerance, dx, dy, std::sqrt(dx * dx + dy * dy));
}

void narrow(Cone& c, double tolerance, double dx, double dy)
{
    narrow_cone_at(c, tolerance, dx, dy, std::sqrt(dx * dx + dy * dy));
}

void keep_held(LevelThinning& t, PageLevel& level)
{
    level.points.push_back(t.held);
    t.anchor_x = mm(t.held.x);
    t.anchor_y = mm(t.held.y);
    t.anchor_z = mm(t.held.z);
    t.xy = Cone{};
    t.xz = Cone{};
    t.flat = true;
    t.flat_low = 0;
    t.flat_high = 0;
}

// The XZ cone with the points left out at the anchor's depth in it holds the new end.
bool xz_holds(const LevelThinning& t, double dx, double dz)
{
    if (!t.flat) return within_cone(t.xz, t.tolerance, dx, dz);
    Cone c = t.xz;
    narrow(c, t.tolerance, t.flat_low, 0);
    narrow(c, t.tolerance, t.flat_high, 0);
    return within_cone(c, t.tolerance, dx, dz);
}

void thin_into(LevelThinning& t, PageLevel& level, const PagePoint& p)
{
    if (t.tolerance == 0) {
        level.points.push_back(p);
        return;
    }
    if (t.anchored) {
        const PagePoint& h = t.held;
        // A change from straight moves to an arc chain is left out like any
        // point: only its width would show it. Reported moves stand apart.
        const std::uint8_t reported = static_cast<std::uint8_t>(MoveStyle::reported);
        const bool same_run = h.style != reported && p.style != reported;
        if (same_run) {
            // The cones, narrowed by the point to be left out, must still hold the new end.
            const double hx = mm(h.x) - t.anchor_x, hy = mm(h.y) - t.anchor_y, hz = mm(h.z) - t.anchor_z;
            narrow(t.xy, t.tolerance, hx, hy);
            // At the anchor's depth the points left out lie on one line
            // through it in the XZ plane: the farthest on either side narrow
            // that cone as much as all of them. They count once the depth changes.
            if (t.flat && hz == 0) {
                t.flat_low = std::min(t.flat_low, hx);
                t.flat_high = std::max(t.flat_high, hx);
            } else {
                if (t.flat) {
                    narrow(t.xz, t.tolerance, t.flat_low, 0);
                    narrow(t.xz, t.tolerance, t.flat_high, 0);
                }
                t.flat = false;
                narrow(t.xz, t.tolerance, hx, hz);
            }
            const bool flat = t.flat && mm(p.z) == t.anchor_z;
            const double px = mm(p.x) - t.anchor_x;
            if (within_cone(t.xy, t.tolerance, px, mm(p.y) - t.anchor_y) &&
                (flat || xz_holds(t, px, mm(p.z) - t.anchor_z))) {
                t.held = p;
                return;
            }
        }
        keep_held(t, level);
    }
    t.held = p;
    t.anchored = true;
}

void thin_finish(LevelThinning& t, PageLevel& level)
{
    if (t.tolerance > 0 && t.anchored) keep_held(t, level);
    t.anchored = false;
}

} // namespace

std::int64_t hundredths(double mm)
{
    const double h = std::round(mm * 100);
    if (!(h > -4e15)) return static_cast<std::int64_t>(-4e15);
    if (!(h < 4e15)) return static_cast<std::int64_t>(4e15);
    return static_cast<std::int64_t>(h);
}

void page_begin(PageTrace& trace, const ClSummary& summary)
{
    trace = PageTrace{};
    trace.start_x = summary.start_x;
    trace.start_y = summary.start_y;
    trace.start_z = summary.start_z;
    trace.span = std::max(summary.max_x - summary.min_x, summary.max_y - summary.min_y);
    trace.min_x = summary.min_x;
    trace.max_x = summary.max_x;
    trace.min_y = summary.min_y;
    trace.max_y = summary.max_y;
    // A millimetre path or less gets the tolerance of a path of a millimetre.
    const double span = std::max(trace.span, 1.0);
    double tolerance = span / (page_fit_pixels * finest_zoom);
    // Points within the file's hundredths of the line, or a path of few moves, are kept whole.
    if (summary.moves <= whole_path_moves || tolerance < 0.01) tolerance = 0;
    trace.finest.tolerance = tolerance;
    trace.finest_thinning = level_thinning(tolerance, trace.start_x, trace.start_y, trace.start_z);
}

void page_take(PageTrace& trace, const ClStatement& s, bool on_arc, bool reported, std::size_t block)
{
    ++trace.line;
    if (s.kind == ClKind::point) {
        ++trace.moves;
        const MoveStyle style = reported ? MoveStyle::reported : (on_arc ? MoveStyle::arc : MoveStyle::straight);
        const PagePoint p{hundredths(s.x),
                          hundredths(s.y),
                          hundredths(s.z),
                          trace.line,
                          static_cast<std::uint32_t>(std::min<std::size_t>(block, UINT32_MAX)),
                          static_cast<std::uint8_t>(style_index(style))};
        thin_into(trace.finest_thinning, trace.finest, p);
    }
    if (s.kind == ClKind::circle) {
        if (!reported && trace.too_many_circles) return;
        if (!reported) {
            if (!trace.distinct.insert({s.x, s.y, s.value}).second) return;
            if (trace.distinct.size() > page_circles) {
                trace.too_many_circles = true;
                trace.distinct.clear();
                std::erase_if(trace.circles, [](const PageCircle& c) { return !c.reported; });
                return;
            }
        }
        trace.circles.push_back({hundredths(s.x), hundredths(s.y), hundredths(s.value), reported});
    }
}

namespace {

// A coarse level of a long path: a line that crosses only cells of the
// level's tolerance that lines drawn before it cross already adds nothing
// at the zooms the level is drawn at, and is lifted: the pen moves there.
// Of a row of lifted points only the last is kept. Reported moves are drawn.
void lift_covered(PageLevel& level, const PageTrace& trace)
{
    const double cell = level.tolerance;
    const double columns = std::ceil((trace.max_x - trace.min_x) / cell) + 2;
    const double rows = std::ceil((trace.max_y - trace.min_y) / cell) + 2;
    if (!(columns * rows <= static_cast<double>(lifted_cells))) return;
    const std::size_t width = static_cast<std::size_t>(columns);
    const std::size_t height = static_cast<std::size_t>(rows);
    std::vector<bool> covered(width * height, false);
    const auto at = [&](double x, double y) {
        const double u = std::clamp(std::floor((x - trace.min_x) / cell), 0.0, columns - 1);
        const double v = std::clamp(std::floor((y - trace.min_y) / cell), 0.0, rows - 1);
        return static_cast<std::size_t>(v) * width + static_cast<std::size_t>(u);
    };
    std::vector<PagePoint> points;
    points.reserve(level.points.size());
    double x = trace.start_x, y = trace.start_y;
    const std::uint8_t reported = static_cast<std::uint8_t>(MoveStyle::reported);
    for (PagePoint p : level.points) {
        const double px = mm(p.x), py = mm(p.y);
        // Samples half a cell apart miss no cell the line crosses by more than a corner.
        const double steps = std::ceil(std::min(std::max(std::fabs(px - x), std::fabs(py - y)) / cell, 1e7) * 2);
        bool fresh = false;
        for (double k = 0; k <= steps; ++k) {
            const double t = steps == 0 ? 1 : k / steps;
            const std::size_t c = at(x + (px - x) * t, y + (py - y) * t);
            if (!covered[c]) {
                covered[c] = true;
                fresh = true;
            }
        }
        x = px;
        y = py;
        if (!fresh && p.style != reported) {
            p.style = lifted_style;
            if (!points.empty() && points.back().style == lifted_style) {
                points.back() = p;
                continue;
            }
        }
        points.push_back(p);
    }
    level.points = std::move(points);
}

} // namespace

void page_finish(PageTrace& trace)
{
    thin_finish(trace.finest_thinning, trace.finest);
    trace.levels.clear();
    trace.levels.push_back(std::move(trace.finest));
    // Coarser levels at an eighth of the zoom of the one before, down to the
    // whole view, each thinned from the last one kept (its lifted points
    // drawn); one that would keep more than half the points of that one is
    // not worth its bytes, but the whole view's is always made.
    const double whole_view = trace.levels.front().tolerance * finest_zoom;
    double tolerance = trace.levels.front().tolerance;
    while (tolerance > 0 && tolerance < whole_view && trace.levels.back().points.size() > level_points) {
        tolerance *= level_ratio;
        const PageLevel& finer = trace.levels.back();
        PageLevel level{tolerance, {}};
        LevelThinning t = level_thinning(level.tolerance, trace.start_x, trace.start_y, trace.start_z);
        for (PagePoint p : finer.points) {
            if (p.style == lifted_style) p.style = static_cast<std::uint8_t>(MoveStyle::straight);
            thin_into(t, level, p);
        }
        thin_finish(t, level);
        if (level.points.size() * 2 > finer.points.size() && tolerance < whole_view) continue;
        lift_covered(level, trace);
        trace.levels.push_back(std::move(level));
    }
}
