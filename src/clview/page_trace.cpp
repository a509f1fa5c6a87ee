#include "clview/page_trace.h"

#include <algorithm>
#include <cmath>

#include "clview/move_style.h"

namespace {

LevelThinning level_thinning(double tolerance, double start_x, double start_y, double start_z)
{
    LevelThinning t{};
    t.thinned = tolerance > 0;
    // The thinning keeps each point within its tolerance across the line and
    // along it past its end: within the tolerance over the root of two, a
    // point lies within the tolerance of the line drawn.
    t.thinning = thinning_from(tolerance / std::sqrt(2.0), start_x, start_y);
    t.last_z = hundredths(start_z);
    return t;
}

// What the thinning pushes is always the point it held before. A reported
// move is kept, and so is a change of depth, which the XY plane does not show.
void thin_into(LevelThinning& t, PageLevel& level, const PagePoint& p)
{
    if (!t.thinned) {
        level.points.push_back(p);
        return;
    }
    const bool keep = p.style == static_cast<std::uint8_t>(MoveStyle::reported) || p.z != t.last_z;
    t.last_z = p.z;
    const PictureMove m{static_cast<double>(p.x) / 100, static_cast<double>(p.y) / 100,
                        p.style == static_cast<std::uint8_t>(MoveStyle::arc), keep, false};
    add_move(&t.thinning, t.kept, m);
    if (!t.kept.empty()) level.points.push_back(t.held);
    t.kept.clear();
    t.held = p;
}

void thin_finish(LevelThinning& t, PageLevel& level)
{
    if (!t.thinned) return;
    finish_moves(&t.thinning, t.kept);
    if (!t.kept.empty()) level.points.push_back(t.held);
    t.kept.clear();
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

void page_finish(PageTrace& trace)
{
    thin_finish(trace.finest_thinning, trace.finest);
    trace.levels.clear();
    trace.levels.push_back(std::move(trace.finest));
    // Each coarser level from the one below it, at a quarter of its zoom.
    while (trace.levels.back().tolerance > 0 && trace.levels.back().points.size() > level_points &&
           trace.levels.size() < 4) {
        const PageLevel& finer = trace.levels.back();
        PageLevel level{finer.tolerance * 4, {}};
        LevelThinning t = level_thinning(level.tolerance, trace.start_x, trace.start_y, trace.start_z);
        for (const PagePoint& p : finer.points) thin_into(t, level, p);
        thin_finish(t, level);
        trace.levels.push_back(std::move(level));
    }
}
