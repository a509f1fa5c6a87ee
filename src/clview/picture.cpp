#include "clview/picture.h"

#include <cmath>
#include <set>
#include <tuple>

#include "clview/report_text.h"

namespace {

// A written chain point stands up to 0.01 mm off its circle, and so does the
// written centre.
constexpr double on_circle_slack = 0.03;

struct Mark {
    bool on_arc;
    bool reported;
};

// Which statements belong to arcs, from the position of the points alone.
void mark_by_geometry(const ClFile& cl, std::vector<Mark>& marks)
{
    const ClStatement* circle = nullptr;
    bool first = false;
    for (std::size_t i = 0; i < cl.statements.size(); ++i) {
        const ClStatement& s = cl.statements[i];
        if (s.kind == ClKind::circle) {
            circle = &s;
            first = true;
            marks[i].on_arc = true;
        } else if (s.kind == ClKind::point && circle != nullptr) {
            const double distance = std::hypot(s.x - circle->x, s.y - circle->y);
            if (first || std::fabs(distance - circle->value) <= on_circle_slack) {
                marks[i].on_arc = true;
            } else {
                circle = nullptr;
            }
            first = false;
        } else {
            circle = nullptr;
        }
    }
}

// Which statements belong to arcs and to reported blocks, from the replay;
// only as far as the file and the conversion agree.
void mark_by_check(const ProgramCheck& check, std::vector<Mark>& marks)
{
    const auto mark = [&](const ReplayedBlock& block, bool reported) {
        for (std::size_t k = 0; k < block.statement_count; ++k) {
            const std::size_t i = block.first_statement + k;
            if (i >= check.matching_lines || i >= marks.size()) break;
            if (reported)
                marks[i].reported = true;
            else
                marks[i].on_arc = true;
        }
    };
    for (const ReplayedBlock& block : check.replay.blocks) {
        if (block.motion == ReplayedMotion::arc) mark(block, false);
    }
    for (const BlockReport& report : check.reports) mark(check.replay.blocks[report.block], true);
}

constexpr double pi = 3.14159265358979323846;

// The directions from the last kept point in which a line passes within the
// tolerance of every point left out since, and the farthest of them: a
// point that lies in that cone and not short of the farthest can end the
// line, in one test per point however many were left out.
struct Cone {
    bool aimed;             // a point left out lies far enough away to limit the direction
    double base, low, high; // directions base + [low, high]
    double reach;
};

struct Thinning {
    double tolerance; // in millimetres
    double anchor_x, anchor_y;
    bool pending_held;
    PictureMove pending; // the latest point, not yet kept or left out
    Cone cone;
};

int style_of(const PictureMove& m) { return m.reported ? 2 : (m.on_arc ? 1 : 0); }

bool in_cone(const Cone& c, double tolerance, double dx, double dy)
{
    const double d = std::hypot(dx, dy);
    if (d < c.reach - tolerance) return false;
    if (!c.aimed) return true;
    const double a = std::remainder(std::atan2(dy, dx) - c.base, 2 * pi);
    return a >= c.low && a <= c.high;
}

void narrow_cone(Cone& c, double tolerance, double dx, double dy)
{
    const double d = std::hypot(dx, dy);
    c.reach = std::max(c.reach, d);
    if (d <= tolerance) return;
    const double half = std::asin(tolerance / d);
    const double direction = std::atan2(dy, dx);
    if (!c.aimed) {
        c = Cone{true, direction, -half, half, c.reach};
        return;
    }
    const double a = std::remainder(direction - c.base, 2 * pi);
    c.low = std::max(c.low, a - half);
    c.high = std::min(c.high, a + half);
}

void keep_pending(Thinning& t, std::vector<PictureMove>& moves)
{
    moves.push_back(t.pending);
    t.anchor_x = t.pending.x;
    t.anchor_y = t.pending.y;
    t.cone = Cone{};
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
        if (same_run && in_cone(t->cone, t->tolerance, m.x - t->anchor_x, m.y - t->anchor_y)) {
            narrow_cone(t->cone, t->tolerance, p.x - t->anchor_x, p.y - t->anchor_y);
            // The cone must still hold the new end, now that it also serves the point left out.
            if (in_cone(t->cone, t->tolerance, m.x - t->anchor_x, m.y - t->anchor_y)) {
                t->pending = m;
                return;
            }
            // The point left out narrowed the cone past the new end: keep it after all.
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

std::string plural(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

Picture picture_of(const std::string& name, const ClFile& cl, const ClSummary& summary, const std::string& program,
                   const ProgramCheck* check)
{
    Picture picture{};
    picture.start_x = summary.start_x;
    picture.start_y = summary.start_y;
    picture.checked = check != nullptr;
    picture.dotted = summary.moves <= dotted_moves;
    picture.extent = Extent{summary.min_x, summary.max_x, summary.min_y, summary.max_y};

    picture.title = printable(name) + ": the path in the XY plane";
    picture.subtitle = "tool " + (summary.tool.empty() ? std::string("(no name)") : printable(summary.tool)) + ", " +
                       plural(summary.moves, "move", "moves") + ", " +
                       plural(summary.count[static_cast<int>(ClKind::circle)], "arc", "arcs") + ", path " +
                       fixed(summary.path_length, 2) + " mm";
    if (check != nullptr) {
        picture.subtitle += "\nchecked against " + printable(program) + ": ";
        picture.subtitle +=
            check->matches ? "the file matches" : "MISMATCH at line " + std::to_string(check->matching_lines + 1);
        picture.subtitle += ", " + plural(check->reports.size(), "block", "blocks") + " reported";
        for (const BlockReport& report : check->reports) {
            const ReplayedBlock& block = check->replay.blocks[report.block];
            picture.notes.push_back({block.end_x, block.end_y, "line " + std::to_string(block.line)});
        }
    }

    // The page the path goes on decides what the eye can tell apart.
    const Frame f = frame_of(picture.extent, check != nullptr ? 2 : 1);
    Thinning thinning{thinning_pixels / f.scale, summary.start_x, summary.start_y, false, {}, {}};
    Thinning* thin = picture.dotted ? nullptr : &thinning;

    std::vector<Mark> marks(cl.statements.size(), Mark{false, false});
    if (check != nullptr)
        mark_by_check(*check, marks);
    else
        mark_by_geometry(cl, marks);

    std::set<std::tuple<double, double, double>> distinct;
    double x = summary.start_x;
    double y = summary.start_y;
    for (std::size_t i = 0; i < cl.statements.size(); ++i) {
        const ClStatement& s = cl.statements[i];
        if (s.kind == ClKind::point) {
            picture.path_pixels += std::hypot(s.x - x, s.y - y) * f.scale;
            x = s.x;
            y = s.y;
            add_move(thin, picture.moves, {s.x, s.y, marks[i].on_arc, marks[i].reported});
        }
        if (s.kind == ClKind::circle) {
            const bool reported = marks[i].reported;
            // Past the number that is drawn only the reported circles count.
            if (!reported && picture.too_many_circles) continue;
            if (!reported) {
                // A circle shared by several arcs is drawn once.
                if (!distinct.insert({s.x, s.y, s.value}).second) continue;
                if (distinct.size() > drawn_circles) {
                    picture.too_many_circles = true;
                    distinct.clear();
                    std::erase_if(picture.circles, [](const PictureCircle& c) { return !c.reported; });
                    continue;
                }
            }
            picture.circles.push_back({s.x, s.y, s.value, reported});
        }
    }
    finish_moves(thin, picture.moves);
    return picture;
}
