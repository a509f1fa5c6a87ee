/*
 * Thins a path move by move, holding only the latest one back. From the last kept point, the
 * anchor, a cone holds the directions that pass within the tolerance of the points left out since.
 * add_move drops the pending move if the cone still holds the new end, and keeps it otherwise.
 * finish_moves must follow the last move, or the pending one is lost. A null Thinning keeps every
 * move.
 */
#include "clview/path_thinning.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

} // namespace

bool in_cone(const Cone& c, double tolerance, double dx, double dy)
{
    return in_cone_at(c, tolerance, dx, dy, std::hypot(dx, dy));
}

void narrow_cone(Cone& c, double tolerance, double dx, double dy)
{
    narrow_cone_at(c, tolerance, dx, dy, std::hypot(dx, dy));
}

bool in_cone_at(const Cone& c, double tolerance, double dx, double dy, double d)
{
    // An end that falls back by more than the tolerance would leave a farther point beyond the
    // line's end.
    if (d < c.reach - tolerance) return false;
    if (!c.aimed) return true;
    // The remainder keeps the difference within half a turn: 179 and -179 degrees are 2 apart, not
    // 358.
    const double a = std::remainder(std::atan2(dy, dx) - c.base, 2 * pi);
    return a >= c.low && a <= c.high;
}

void narrow_cone_at(Cone& c, double tolerance, double dx, double dy, double d)
{
    c.reach = std::max(c.reach, d);
    // So near the anchor every direction will do; this also keeps the asin argument below one.
    if (d <= tolerance) return;
    const double half = std::asin(tolerance / d);
    const double direction = std::atan2(dy, dx);
    if (!c.aimed) {
        c = Cone{true, direction, -half, half, c.reach};
        return;
    }
    const double a = std::remainder(direction - c.base, 2 * pi);
    // Limits may cross, say low 60 and high 30 degrees; then no direction fits and the pending
    // point is kept.
    c.low = std::max(c.low, a - half);
    c.high = std::min(c.high, a + half);
}

namespace {

void keep_pending(Thinning& t, std::vector<PictureMove>& moves)
{
    moves.push_back(t.pending);
    t.anchor_x = t.pending.x;
    t.anchor_y = t.pending.y;
    t.cone = Cone{};
}

} // namespace

Thinning thinning_from(double tolerance, double start_x, double start_y)
{
    return Thinning{tolerance, start_x, start_y, false, {}, {}};
}

void add_move(Thinning* t, std::vector<PictureMove>& moves, const PictureMove& m)
{
    if (t == nullptr) {
        moves.push_back(m);
        return;
    }
    if (t->pending_held) {
        const PictureMove& p = t->pending;
        const bool same_run = style_of(p) == style_of(m) && !p.reported;
        if (same_run) {
            // The cone, narrowed by the point to be left out, must still hold
            // the new end; narrowing only shrinks it, so a new end outside
            // the cone before is outside after.
            narrow_cone(t->cone, t->tolerance, p.x - t->anchor_x, p.y - t->anchor_y);
            if (in_cone(t->cone, t->tolerance, m.x - t->anchor_x, m.y - t->anchor_y)) {
                t->pending = m;
                return;
            }
            // The new end is outside: the point is kept after all.
        }
        keep_pending(*t, moves);
    }
    t->pending = m;
    t->pending_held = true;
}

void finish_moves(Thinning* t, std::vector<PictureMove>& moves)
{
    if (t != nullptr && t->pending_held) keep_pending(*t, moves);
}
