/*
 * Builds a drawing of a tool path from statements taken one at a time. picture_begin fixes the
 * page scale from a summary made beforehand, so it has to run first. Points then pass through a
 * thinning and, on long paths, through a record of covered pixels, while circles are gathered
 * beside them. picture_finish releases the point the thinning still holds. The result of a check
 * is added to the picture separately, as text and notes.
 */
#include "clview/picture.h"

#include <cmath>

#include "clview/check_program.h"
#include "inspect/report_text.h"
#include "platform/name_display.h"

namespace {

// A written chain point stands up to 0.01 mm off its circle, and so does the
// written centre.
constexpr double on_circle_slack = 0.03;

// Compares whole pixel cells, not distance: page positions 10.1 and 10.9 share a cell, 10.9 and
// 11.0 do not.
bool same_pixel(const Frame& f, double x0, double y0, double x1, double y1)
{
    return std::floor(px(f, x0)) == std::floor(px(f, x1)) && std::floor(py(f, y0)) == std::floor(py(f, y1));
}

// The line to the point just kept, unless the picture already shows it.
void cover_kept(PictureDraft& draft)
{
    std::vector<PictureMove>& moves = draft.picture.moves;
    PictureMove& m = moves.back();
    // The eye cannot tell it from the point before, nor which kind of move went there.
    if (!m.reported && !draft.kept_reported && same_pixel(draft.cover.frame, draft.kept_x, draft.kept_y, m.x, m.y)) {
        // kept_x and kept_y stay at the earlier point, so a creep of tiny steps still gets a line
        // once it leaves that pixel.
        moves.pop_back();
        return;
    }
    draft.kept_reported = m.reported;
    // Needed for reported lines too, because the call also marks the pixels that later lines are
    // tested against.
    const bool fresh = cover_line(draft.cover, style_of(m), draft.kept_x, draft.kept_y, m.x, m.y);
    draft.kept_x = m.x;
    draft.kept_y = m.y;
    // The count rises only for lines that are neither fresh nor reported, since the test stops
    // before it otherwise. The first 100000 of those stay drawn, and the next one is lifted.
    if (fresh || m.reported || ++draft.kept_lines <= whole_lines) return;
    m.lifted = true;
    // Of a row of lifted points only the last matters: the pen goes there at once.
    if (moves.size() >= 2 && moves[moves.size() - 2].lifted) {
        // The copy comes before pop_back, which destroys the element m refers to.
        moves[moves.size() - 2] = m;
        moves.pop_back();
    }
}

// A point through the thinning, and the line to it through the cover.
void take_move(PictureDraft& draft, const PictureMove& m, bool last)
{
    Picture& picture = draft.picture;
    const std::size_t before = picture.moves.size();
    Thinning* thin = picture.dotted ? nullptr : &draft.thinning;
    if (last)
        finish_moves(thin, picture.moves);
    else
        add_move(thin, picture.moves, m);
    // The thinning holds points back, so only a grown list means one was kept, and it may be an
    // earlier point than m. A dotted picture must not get here: its cover was never begun.
    if (!picture.dotted && picture.moves.size() > before) cover_kept(draft);
}

std::string plural(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

void picture_begin(PictureDraft& draft, const std::string& name, const ClSummary& summary, bool checked, bool svg,
                   bool page)
{
    draft.svg = svg;
    draft.page = nullptr;
    if (page) {
        draft.page = std::make_unique<PageTrace>();
        page_begin(*draft.page, summary);
    }
    Picture& picture = draft.picture;
    picture = Picture{};
    picture.start_x = summary.start_x;
    picture.start_y = summary.start_y;
    picture.checked = checked;
    // Settled before the first point comes, because a point left out cannot be brought back: 400
    // moves are dotted, 401 are thinned.
    picture.dotted = summary.moves <= dotted_moves;
    picture.extent = Extent{summary.min_x, summary.max_x, summary.min_y, summary.max_y};

    picture.title = name_in_utf8(name) + ": the path in the XY plane";
    picture.subtitle = "tool " + (summary.tool.empty() ? std::string("(no name)") : printable(summary.tool)) + ", " +
                       plural(summary.moves, "move", "moves") + ", " +
                       plural(summary.count[static_cast<int>(ClKind::circle)], "arc", "arcs") + ", path " +
                       fixed(summary.path_length, 2) + " mm";

    // The page the path goes on decides what the eye can tell apart.
    const Frame f = frame_of(picture.extent, checked ? 2 : 1);
    draft.scale = f.scale;
    if (!picture.dotted) cover_begin(draft.cover, f);
    draft.kept_x = summary.start_x;
    draft.kept_y = summary.start_y;
    draft.kept_lines = 0;
    draft.kept_reported = false;
    // The tolerance is turned from pixels into millimetres: at 4 pixels per millimetre, 0.25
    // pixels become 0.0625 mm.
    draft.thinning = thinning_from(thinning_pixels / f.scale, summary.start_x, summary.start_y);
    draft.x = summary.start_x;
    draft.y = summary.start_y;
    draft.distinct.clear();
    draft.in_chain = false;
    draft.first_of_chain = false;
    draft.circle = ClStatement{};
}

void picture_take(PictureDraft& draft, const ClStatement& s, const PictureMark& mark)
{
    if (draft.page != nullptr) page_take(*draft.page, s, mark.on_arc, mark.reported, mark.block);
    if (!draft.svg) return;
    Picture& picture = draft.picture;
    if (s.kind == ClKind::point) {
        // Measured on the points as they arrive, before any is left out, and before draft.x and
        // draft.y move on.
        picture.path_pixels += std::hypot(s.x - draft.x, s.y - draft.y) * draft.scale;
        draft.x = s.x;
        draft.y = s.y;
        take_move(draft, {s.x, s.y, mark.on_arc, mark.reported, false}, false);
    }
    if (s.kind == ClKind::circle) {
        const bool reported = mark.reported;
        // Past the number that is drawn only the reported circles count.
        if (!reported && picture.too_many_circles) return;
        if (!reported) {
            // A circle shared by several arcs is drawn once.
            if (!draft.distinct.insert({s.x, s.y, s.value}).second) return;
            // The 301st distinct circle takes away the unreported ones already gathered. The set
            // can then be emptied, as later unreported circles return before they reach it.
            if (draft.distinct.size() > drawn_circles) {
                picture.too_many_circles = true;
                draft.distinct.clear();
                std::erase_if(picture.circles, [](const PictureCircle& c) { return !c.reported; });
                return;
            }
        }
        picture.circles.push_back({s.x, s.y, s.value, reported});
    }
}

void picture_take_unchecked(PictureDraft& draft, const ClStatement& s)
{
    // Which statements belong to arcs, from the position of the points alone.
    PictureMark mark{false, false, 0};
    if (s.kind == ClKind::circle) {
        draft.circle = s;
        draft.in_chain = true;
        draft.first_of_chain = true;
        mark.on_arc = true;
    } else if (s.kind == ClKind::point && draft.in_chain) {
        const double distance = std::hypot(s.x - draft.circle.x, s.y - draft.circle.y);
        // With radius 10, a later point 10.02 from the centre continues the chain, and one at
        // 10.05 ends it and is itself marked as off the arc.
        if (draft.first_of_chain || std::fabs(distance - draft.circle.value) <= on_circle_slack) {
            mark.on_arc = true;
        } else {
            draft.in_chain = false;
        }
        draft.first_of_chain = false;
    } else {
        // A statement that is neither a circle nor a point also ends the chain, so points after it
        // count as straight moves.
        draft.in_chain = false;
    }
    picture_take(draft, s, mark);
}

void picture_finish(PictureDraft& draft)
{
    if (draft.page != nullptr) page_finish(*draft.page);
    // The empty move is only a filler: with `last` set, take_move does not read it.
    if (draft.svg) take_move(draft, {}, true);
}

void picture_note_check(Picture& picture, const std::string& program, const ProgramCheck& check)
{
    picture.subtitle += "\nchecked against " + name_in_utf8(program) + ": ";
    picture.subtitle +=
        check.matches ? "the file matches" : "MISMATCH at line " + std::to_string(check.matching_lines + 1);
    picture.subtitle += ", " + plural(check.reported_arcs, "block", "blocks") + " reported";
    if (check.reported_words != 0) {
        picture.subtitle += ", " + plural(check.reported_words, "block", "blocks") + " with words read otherwise";
    }
    // Lines already noted, so that a block found by both checks gets one note. The first loop does
    // not consult the set, and several reports on one line each get theirs.
    std::set<std::size_t> noted;
    for (const BlockReport& report : check.reports) {
        picture.notes.push_back({report.block.end_x, report.block.end_y, "line " + std::to_string(report.block.line)});
        noted.insert(report.block.line);
    }
    for (const ReplayedBlock& block : check.word_reports) {
        if (!noted.insert(block.line).second) continue;
        picture.notes.push_back({block.end_x, block.end_y, "line " + std::to_string(block.line)});
    }
}
