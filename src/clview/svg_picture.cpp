/*
 * Turns a Picture into a complete SVG document. svg_document works out the frame and the grid
 * once, then passes one growing string through the draw functions; since SVG paints in document
 * order, the order of those calls decides what covers what. Millimetres become pixels through px
 * and py, while labels, marks and legend are placed by pixel offsets from the plot's edges.
 * Circles, path, markers and notes are clipped to the plot, and the grid, scale bar and legend are
 * not. A dotted picture is drawn run by run, any other as one outline for each kind of move.
 */
#include "clview/svg_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "clview/svg_elements.h"
#include "clview/svg_layout.h"
#include "inspect/report_text.h"

namespace {

// Beyond these blocks get no notes: the picture would drown.
constexpr std::size_t noted_blocks = 60;

// The path and the legend both take their colours from these constants, so the legend keeps
// matching when one is changed.
constexpr const char* straight_colour = "#1f5fa8";
constexpr const char* arc_colour = "#1a9850";
constexpr const char* warning_colour = "#d62728";
constexpr const char* circle_colour = "#6a5aa8";
constexpr const char* ink = "#1b1f24";

// Words over the path stand out on a white halo.
constexpr const char* halo = R"( stroke="#ffffff" stroke-width="3" paint-order="stroke")";

// The frame reserves room for the subtitle by this count: "a\nb" has one line break and gives 2,
// which makes 2 * 17 = 34 pixels. Empty text takes no room.
std::size_t count_lines(const std::string& text)
{
    return text.empty() ? 0 : static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// `k` counts steps, not millimetres: with a step of 20, a `k` of 3 is written "60".
std::string grid_value(double k, const Grid& g) { return fixed(k * g.step, g.decimals); }

// Lines across the plot at the multiples of `step`: upright ones at X, level ones at Y.
void draw_grid_lines(std::string& svg, const Frame& f, double step)
{
    // The plot's right and top edges in millimetres, found by undoing the scaling that px and py
    // apply.
    const double x1 = f.x0 + f.width / f.scale;
    const double y1 = f.y0 + f.height / f.scale;
    const double right = f.left + f.width;
    const double bottom = f.top + f.height;
    if (const auto k = multiples(f.x0, x1, step)) {
        // Each position is computed as i * step instead of by adding the step again and again, so
        // rounding errors do not build up across the plot. When multiples() gives nothing, these
        // lines are left out.
        for (double i = k->first; i <= k->last; ++i) svg += svg_line(px(f, i * step), f.top, px(f, i * step), bottom);
    }
    if (const auto k = multiples(f.y0, y1, step)) {
        for (double i = k->first; i <= k->last; ++i) svg += svg_line(f.left, py(f, i * step), right, py(f, i * step));
    }
}

void draw_grid(std::string& svg, const Frame& f, const Grid& g)
{
    const double x1 = f.x0 + f.width / f.scale;
    const double y1 = f.y0 + f.height / f.scale;
    const double right = f.left + f.width;
    const double bottom = f.top + f.height;

    if (g.minor > 0) {
        svg += svg_group_open(R"( stroke="#e9ecf0" stroke-width="0.6")");
        draw_grid_lines(svg, f, g.minor);
        svg += svg_group_close();
    }

    // Labels every line, or every 2nd, 5th, 10th when they would crowd.
    const auto across = multiples(f.x0, x1, g.step);
    const auto up = multiples(f.y0, y1, g.step);
    std::size_t widest = 1;
    if (across) widest = std::max(grid_value(across->first, g).size(), grid_value(across->last, g).size());
    const double label_width = 6.8 * static_cast<double>(widest) + 14;
    const double every_x = label_every(g.step * f.scale, label_width);
    // Labels at the left are stacked, so their height counts and not their length: 18 pixels is
    // enough for a row.
    const double every_y = label_every(g.step * f.scale, 18);

    // Labels are gathered apart and added after the lines, so that they lie over them and share
    // one group's font and colour.
    std::string labels;
    svg += svg_group_open(R"( stroke="#cdd3da" stroke-width="0.9")");
    draw_grid_lines(svg, f, g.step);
    svg += svg_group_close();
    if (across) {
        for (double k = across->first; k <= across->last; ++k) {
            // Counting from zero rather than from the plot's edge keeps the labels on round
            // values: with every 2nd line they fall on -4, -2, 0, 2. The counts are whole numbers,
            // so comparing the remainder with 0 is exact.
            if (std::fmod(std::fabs(k), every_x) != 0) continue;
            labels += svg_text(px(f, k * g.step), bottom + 17, grid_value(k, g), R"( text-anchor="middle")");
        }
    }
    if (up) {
        for (double k = up->first; k <= up->last; ++k) {
            if (std::fmod(std::fabs(k), every_y) != 0) continue;
            // A text's y is its baseline; 4 pixels further down the digits stand about level with
            // their line.
            labels += svg_text(f.left - 7, py(f, k * g.step) + 4, grid_value(k, g), R"( text-anchor="end")");
        }
    }

    // The axes of the coordinate system, where they cross the plot.
    svg += svg_group_open(R"( stroke="#8d96a0" stroke-width="1.2")");
    // The grid is drawn outside the clipped group, so an axis beyond the plot has to be skipped
    // here or it would run across the margins.
    if (f.x0 <= 0 && 0 <= x1) svg += svg_line(px(f, 0), f.top, px(f, 0), bottom);
    if (f.y0 <= 0 && 0 <= y1) svg += svg_line(f.left, py(f, 0), right, py(f, 0));
    svg += svg_group_close();

    svg += svg_group_open(R"( font-size="11" fill="#3b424a")") + labels;
    svg += svg_text(f.left + f.width / 2, bottom + 36, "X, mm", R"( text-anchor="middle" font-size="12")");
    // Written 20.0 because Pixels refuses an int.
    svg += svg_text_upwards(20.0, f.top + f.height / 2, "Y, mm", R"( text-anchor="middle" font-size="12")");
    svg += svg_group_close();
}

// Below the plot at its right: a bar of a round length near a sixth of the plot.
void draw_scale_bar(std::string& svg, const Frame& f)
{
    // A plot 240 mm wide gives 240 / 6 = 40, which nice_step turns into 50 mm; at 3.75 pixels per
    // millimetre the bar is 187.5 pixels long.
    const double length = nice_step(f.width / f.scale / 6);
    const double bar = length * f.scale;
    const double right = f.left + f.width;
    const double left = right - bar;
    const double y = f.top + f.height + 40;
    const std::string label = fixed(length, decimals_of(length)) + " mm";
    // Down the left tick, along the bar and up the right tick.
    std::string d = path_point('M', left, y - 5);
    // V and H with capital letters take an absolute position for one axis and keep the other, so
    // the bar stays level and its ticks upright.
    d += " V" + pixel_text(y);
    d += " H" + pixel_text(right);
    d += " V" + pixel_text(y - 5);
    svg += svg_path(d, R"( fill="none")" + attribute("stroke", ink) + R"( stroke-width="2")");
    svg += svg_text(left - 8, y + 1, label, R"( text-anchor="end" font-size="11")" + attribute("fill", ink));
}

const char* colour_of(MoveStyle style)
{
    switch (style) {
    case MoveStyle::straight: break;
    case MoveStyle::arc: return arc_colour;
    case MoveStyle::reported: return warning_colour;
    }
    // Straight moves leave the switch and end here.
    return straight_colour;
}

// Widths in pixels before thinning. Their ratios survive it, as the callers multiply each by the
// same factor.
double width_of(MoveStyle style)
{
    switch (style) {
    case MoveStyle::straight: break;
    case MoveStyle::arc: return 1.8;
    case MoveStyle::reported: return 2.4;
    }
    return 1.4;
}

// The circles that are not reported first, then the reported ones over them.
// The picture holds each circle that is not reported once, and none of them
// once there are more than are drawn.
std::vector<PictureCircle> circles_to_draw(const Picture& picture, bool& all)
{
    // Passed back for the legend, which words its circle entry by it.
    all = !picture.too_many_circles;
    std::vector<PictureCircle> circles;
    for (const PictureCircle& c : picture.circles) {
        if (!c.reported) circles.push_back(c);
    }
    for (const PictureCircle& c : picture.circles) {
        if (c.reported) circles.push_back(c);
    }
    return circles;
}

void draw_circles(std::string& svg, const Frame& f, const std::vector<PictureCircle>& circles)
{
    // In a plot 900 pixels wide the limit is a radius of 36,000 pixels.
    const double largest = 40 * std::max(f.width, f.height);
    svg += svg_group_open(R"( fill="none" stroke-width="0.9" stroke-dasharray="5 4")");
    for (const PictureCircle& c : circles) {
        const double r = c.radius * f.scale;
        // A circle too small to see or too large to draw shows nothing.
        if (!(r >= 0.5 && r <= largest)) continue;
        // Reported and other circles share the group's dashes and width; colour and opacity alone
        // set them apart.
        svg += svg_circle(px(f, c.x), py(f, c.y), r,
                          attribute("stroke", c.reported ? warning_colour : circle_colour) +
                              attribute("stroke-opacity", c.reported ? "0.55" : "0.4"));
    }
    svg += svg_group_close();
}

// Consecutive moves of one kind are one path: a path of 50,000 points stays
// a few hundred elements.
void draw_moves(std::string& svg, const Frame& f, const Picture& picture)
{
    // The factor depends on the length of the whole path, so it is worked out once and holds for
    // each run.
    const double thinning = line_thinning(f, picture.path_pixels);
    std::string d;
    bool started = false; // no run yet
    MoveStyle current = MoveStyle::straight;
    double last_x = px(f, picture.start_x);
    double last_y = py(f, picture.start_y);
    std::string dots;
    const bool dotted = picture.dotted;
    // Writes the run gathered so far in the style of `current`, so it must be called before
    // `current` changes. With nothing gathered it does nothing.
    const auto flush = [&]() {
        if (d.empty()) return;
        svg += svg_path(d, attribute("stroke", colour_of(current)) +
                               attribute("stroke-width", fixed(width_of(current) * thinning, 2)));
        d.clear();
    };
    svg += svg_group_open(R"( fill="none" stroke-linejoin="round" stroke-linecap="round")");
    for (std::size_t i = 0; i < picture.moves.size(); ++i) {
        const PictureMove& m = picture.moves[i];
        const MoveStyle style = style_of(m);
        // `started` is needed for the first move: if that is straight it equals the initial
        // `current`, and no run would be opened without it.
        if (!started || style != current) {
            flush();
            started = true;
            current = style;
            // The new run begins at the point where the last one ended, so the line shows no gap
            // where the style changes.
            d = path_point('M', last_x, last_y);
        }
        last_x = px(f, m.x);
        last_y = py(f, m.y);
        d += ' ';
        d += path_point('L', last_x, last_y);
        // Dots at the points of straight moves and at the ends of arcs.
        const bool run_ends = i + 1 == picture.moves.size() || style_of(picture.moves[i + 1]) != style;
        // For a straight move, three arc moves and another straight one, dots go at the ends of
        // moves 1, 4 and 5. The points inside the arc get none.
        if (dotted && (style == MoveStyle::straight || run_ends)) {
            dots += svg_circle(last_x, last_y, "2", attribute("fill", colour_of(style)));
        }
    }
    // The last run has no change of style after it to write it out.
    flush();
    // The dots come after the lines, so that a later run cannot cover them, and in a group of
    // their own.
    svg += svg_group_close() + svg_group_open() + dots + svg_group_close();
}

// A long path as one path element for each kind of move, the straight ones
// under the arcs and the reported blocks over both: where a kind's lines
// break off, the pen moves on. The points are written to a tenth of a
// pixel, more than the eye can tell apart.
void draw_long_path(std::string& svg, const Frame& f, const Picture& picture)
{
    const double thinning = line_thinning(f, picture.path_pixels);
    // One outline for each kind, gathered side by side during a single pass over the moves.
    std::string d[move_style_count];
    double pen_x[move_style_count] = {}, pen_y[move_style_count] = {}; // where each kind's outline ends
    double last_x = px(f, picture.start_x);
    double last_y = py(f, picture.start_y);
    for (const PictureMove& m : picture.moves) {
        const double x = px(f, m.x);
        const double y = py(f, m.y);
        // A lifted move draws nothing, but its end still becomes the last point below, so the next
        // drawn move starts from there.
        if (!m.lifted) {
            const int style = style_index(style_of(m));
            std::string& path = d[style];
            // Exact comparison is right here because the pen is a copy of the values that become
            // the last point. For straight A to B, arc B to C, straight C to D, the straight
            // outline's pen is still at B when the last point is C, so "M" to C is written before
            // the line to D. Moves of one kind in a row need no "M".
            if (path.empty() || pen_x[style] != last_x || pen_y[style] != last_y) {
                if (!path.empty()) path += ' ';
                path += path_point('M', last_x, last_y, 1);
            }
            path += ' ';
            path += path_point('L', x, y, 1);
            pen_x[style] = x;
            pen_y[style] = y;
        }
        last_x = x;
        last_y = y;
    }
    svg += svg_group_open(R"( fill="none" stroke-linejoin="round" stroke-linecap="round")");
    // Going up by index is also the drawing order: a kind with a higher index covers those before
    // it.
    for (int style = 0; style < move_style_count; ++style) {
        if (d[style].empty()) continue;
        const MoveStyle kind = static_cast<MoveStyle>(style);
        svg += svg_path(d[style], attribute("stroke", colour_of(kind)) +
                                      attribute("stroke-width", fixed(width_of(kind) * thinning, 2)));
    }
    // The second group stays empty; it stands where draw_moves puts its dots.
    svg += svg_group_close() + svg_group_open() + svg_group_close();
}

// The end's square is drawn before the start's ring, so on a closed path, where both fall on one
// point, the start stays visible. Without moves there is no end to mark.
void draw_markers(std::string& svg, const Frame& f, const Picture& picture)
{
    const double sx = px(f, picture.start_x);
    const double sy = py(f, picture.start_y);
    if (!picture.moves.empty()) {
        const double ex = px(f, picture.moves.back().x);
        const double ey = py(f, picture.moves.back().y);
        svg += svg_rect(ex - 4, ey - 4, "8", "8", attribute("fill", ink));
    }
    svg += svg_circle(sx, sy, "6.5", R"( fill="#ffffff")" + attribute("stroke", ink) + R"( stroke-width="1.8")");
    svg += svg_circle(sx, sy, "2.2", attribute("fill", ink));
    svg += svg_text(sx + 10, sy - 9, "start", R"( font-size="11" font-weight="bold")" + attribute("fill", ink) + halo);
}

void draw_notes(std::string& svg, const Frame& f, const Picture& picture)
{
    const double right = f.left + f.width;
    const double bottom = f.top + f.height;
    std::size_t noted = 0;
    for (const PictureNote& note : picture.notes) {
        // Counts before comparing, so the 60th note is still drawn and the loop ends at the 61st.
        if (++noted > noted_blocks) break;
        // A note whose point lies at or beyond the edge is pulled inside, where clipping would
        // otherwise cut it. The 8 pixels leave room for the ring's radius of 7, and the 16 at the
        // top for the text above it. std::clamp needs its low limit below the high one, which the
        // plot's smallest size of 680 by 300 ensures.
        const double x = std::clamp(px(f, note.x), f.left + 8, right - 8);
        const double y = std::clamp(py(f, note.y), f.top + 16, bottom - 8);
        // About 70 pixels are kept for the text. With the right edge at 984, a note at 920 would
        // need 990, so its text goes to the left of the ring and ends there.
        const bool room_right = x + 70 < right;
        svg +=
            svg_circle(x, y, "7", R"( fill="none")" + attribute("stroke", warning_colour) + R"( stroke-width="1.6")");
        svg += svg_text(room_right ? x + 10 : x - 10, y - 8, note.text,
                        attribute("text-anchor", room_right ? "start" : "end") +
                            R"( font-size="11" font-weight="bold")" + attribute("fill", warning_colour) + halo);
    }
}

void draw_legend(std::string& svg, const Frame& f, const Picture& picture, bool all_circles)
{
    double x = f.left;
    const double y = f.top + f.height + 62;
    // Places one entry and moves `x` on for the next. The caller builds the mark from the current
    // `x` before this runs, so the mark and its text line up.
    const auto sample = [&](const std::string& mark, const char* text) {
        svg += mark;
        svg += svg_text(x + 26, y + 4, text, {});
        // The text's width is estimated at 6.6 pixels a character: "end" moves on by 26 + 19.8 +
        // 18 = 63.8 pixels.
        x += 26 + 6.6 * static_cast<double>(std::string_view(text).size()) + 18;
    };
    const auto line = [&](const char* colour, const char* width, const char* dash) {
        std::string style = attribute("stroke", colour) + attribute("stroke-width", width);
        // An empty `dash` means a solid line, and the attribute is left out.
        if (dash[0] != '\0') style += attribute("stroke-dasharray", dash);
        return svg_line(x, y, x + 20, y, style);
    };
    svg += svg_group_open(R"( font-size="11" fill="#3b424a")");
    sample(svg_circle(x + 10, y, "5", R"( fill="#ffffff")" + attribute("stroke", ink) + R"( stroke-width="1.6")"),
           "start");
    sample(svg_rect(x + 6, y - 4, "8", "8", attribute("fill", ink)), "end");
    sample(line(straight_colour, "1.8", ""), "straight move");
    sample(line(arc_colour, "2", ""), "arc chain");
    sample(line(circle_colour, "1", "5 4"), all_circles ? "circle of an arc" : "circles: too many to draw");
    // Last in the row, so leaving it out shifts no other entry.
    if (picture.checked) sample(line(warning_colour, "2.4", ""), "reported block");
    svg += svg_group_close();
}

// The title, the subtitle a line each, and the grid's spacing at the plot's upper right.
void draw_heading(std::string& svg, const Frame& f, const Grid& g, const Picture& picture)
{
    svg += svg_text(f.left, "26", picture.title, R"( font-size="16" font-weight="bold")" + attribute("fill", ink));
    double line_y = title_height + 6;
    std::size_t begin = 0;
    // Splits the subtitle at its line breaks without copying it. Text after the last break is
    // taken as a line too, and an empty line in the middle still moves the next one down.
    while (begin < picture.subtitle.size()) {
        std::size_t end = picture.subtitle.find('\n', begin);
        if (end == std::string::npos) end = picture.subtitle.size();
        svg += svg_text(f.left, line_y, std::string_view(picture.subtitle).substr(begin, end - begin),
                        R"( font-size="12" fill="#4a525a")");
        line_y += subtitle_line;
        begin = end + 1;
    }
    const std::string grid_note = "grid " + fixed(g.step, g.decimals) + " mm, Y up";
    // Placed 8 pixels above the plot and right-aligned to its edge.
    svg += svg_text(f.left + f.width, f.top - 8, grid_note, R"( text-anchor="end" font-size="11" fill="#6a737c")");
}

} // namespace

std::string svg_document(const Picture& picture)
{
    // The number of subtitle lines moves the plot's top down and makes the page taller, so it must
    // be known before anything is placed.
    const Frame f = frame_of(picture.extent, count_lines(picture.subtitle));
    const Grid g = grid_of(f);
    std::string svg;
    svg += svg_open(f.canvas_width, f.canvas_height, "DejaVu Sans, Verdana, Arial, sans-serif");
    svg += svg_title(picture.title);
    // The id must match the url(#plot) of the group below, or the path would not be clipped to the
    // plot.
    svg += svg_clip_rect("plot", f.left, f.top, f.width, f.height);
    svg += svg_page_fill("#ffffff");
    draw_heading(svg, f, g, picture);

    svg += svg_rect(f.left, f.top, f.width, f.height, R"( fill="#fdfdfe")");
    draw_grid(svg, f, g);
    svg += svg_group_open(attribute("clip-path", "url(#plot)"));
    bool all_circles = true;
    // This call also sets `all_circles`, so it has to come before draw_legend.
    draw_circles(svg, f, circles_to_draw(picture, all_circles));
    if (picture.dotted)
        draw_moves(svg, f, picture);
    else
        draw_long_path(svg, f, picture);
    draw_markers(svg, f, picture);
    draw_notes(svg, f, picture);
    svg += svg_group_close();
    // The border comes after the clipped group closes: it covers path lines that reach the edge,
    // and its own outer half is not cut off.
    svg += svg_rect(f.left, f.top, f.width, f.height, R"( fill="none" stroke="#8d96a0" stroke-width="1")");
    draw_scale_bar(svg, f);
    draw_legend(svg, f, picture, all_circles);
    svg += svg_close();
    return svg;
}
