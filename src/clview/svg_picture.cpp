#include "clview/svg_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "clview/report_text.h"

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
constexpr double title_height = 40;
constexpr double subtitle_line = 17;
// Grid cells across the larger side of the plot, roughly.
constexpr double grid_cells = 10;
// Beyond these, points get no dots and blocks no notes: the picture would drown.
constexpr std::size_t dotted_moves = 400;
constexpr std::size_t noted_blocks = 60;

constexpr const char* straight_colour = "#1f5fa8";
constexpr const char* arc_colour = "#1a9850";
constexpr const char* warning_colour = "#d62728";
constexpr const char* circle_colour = "#6a5aa8";
constexpr const char* ink = "#1b1f24";

struct Frame {
    double x0, y0;     // millimetres at the lower left corner of the plot
    double scale;      // pixels per millimetre
    double left, top;  // the plot's upper left corner in pixels
    double width, height;
    double canvas_width, canvas_height;
};

double px(const Frame& f, double x) { return f.left + (x - f.x0) * f.scale; }
double py(const Frame& f, double y) { return f.top + f.height - (y - f.y0) * f.scale; }

std::string n(double pixels) { return fixed(pixels, 2); }

std::string xml(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// The step of 1, 2 or 5 times a power of ten nearest to `raw` (in ratio).
double nice_step(double raw)
{
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / power;
    if (m < 1.5) return power;
    if (m < 3.5) return 2 * power;
    if (m < 7.5) return 5 * power;
    return 10 * power;
}

// Decimals that show every multiple of `step`.
int decimals_of(double step) { return step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9)); }

std::size_t count_lines(const std::string& text)
{
    return text.empty() ? 0 : static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

Frame frame_of(const Picture& picture)
{
    double min_x = picture.start_x, max_x = picture.start_x;
    double min_y = picture.start_y, max_y = picture.start_y;
    for (const PictureMove& m : picture.moves) {
        min_x = std::min(min_x, m.x);
        max_x = std::max(max_x, m.x);
        min_y = std::min(min_y, m.y);
        max_y = std::max(max_y, m.y);
    }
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
    f.top = title_height + subtitle_line * static_cast<double>(count_lines(picture.subtitle)) + 12;
    f.canvas_width = f.left + f.width + margin_right;
    f.canvas_height = f.top + f.height + margin_bottom;
    return f;
}

struct Grid {
    double step;  // millimetres between labelled lines
    double minor; // millimetres between faint lines, 0 for none
    int decimals;
};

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

// Multiples of `step` within [low, high], as counts of steps; none when the
// numbers are too large to count in.
bool multiples(double low, double high, double step, double& first, double& last)
{
    first = std::ceil(low / step - 1e-9);
    last = std::floor(high / step + 1e-9);
    return std::isfinite(first) && std::isfinite(last) && last - first < 2000 && std::fabs(first) < 1e15;
}

std::string grid_value(double k, const Grid& g) { return fixed(k * g.step, g.decimals); }

void draw_grid(std::string& svg, const Frame& f, const Grid& g)
{
    const double x1 = f.x0 + f.width / f.scale;
    const double y1 = f.y0 + f.height / f.scale;
    const double right = f.left + f.width;
    const double bottom = f.top + f.height;
    double first = 0, last = 0;

    if (g.minor > 0) {
        svg += "<g stroke=\"#e9ecf0\" stroke-width=\"0.6\">\n";
        if (multiples(f.x0, x1, g.minor, first, last)) {
            for (double k = first; k <= last; ++k) {
                const double x = px(f, k * g.minor);
                svg += "<line x1=\"" + n(x) + "\" y1=\"" + n(f.top) + "\" x2=\"" + n(x) + "\" y2=\"" + n(bottom) + "\"/>\n";
            }
        }
        if (multiples(f.y0, y1, g.minor, first, last)) {
            for (double k = first; k <= last; ++k) {
                const double y = py(f, k * g.minor);
                svg += "<line x1=\"" + n(f.left) + "\" y1=\"" + n(y) + "\" x2=\"" + n(right) + "\" y2=\"" + n(y) + "\"/>\n";
            }
        }
        svg += "</g>\n";
    }

    // Labels every line, or every 2nd, 5th, 10th when they would crowd.
    std::size_t widest = 1;
    if (multiples(f.x0, x1, g.step, first, last)) {
        widest = std::max(grid_value(first, g).size(), grid_value(last, g).size());
    }
    const double label_width = 6.8 * static_cast<double>(widest) + 14;
    const double step_pixels = g.step * f.scale;
    const auto every = [step_pixels](double room) {
        for (double k : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0}) {
            if (k * step_pixels >= room) return k;
        }
        return 100.0;
    };
    const double every_x = every(label_width);
    const double every_y = every(18);

    std::string labels;
    svg += "<g stroke=\"#cdd3da\" stroke-width=\"0.9\">\n";
    if (multiples(f.x0, x1, g.step, first, last)) {
        for (double k = first; k <= last; ++k) {
            const double x = px(f, k * g.step);
            svg += "<line x1=\"" + n(x) + "\" y1=\"" + n(f.top) + "\" x2=\"" + n(x) + "\" y2=\"" + n(bottom) + "\"/>\n";
            if (std::fmod(std::fabs(k), every_x) == 0) {
                labels += "<text x=\"" + n(x) + "\" y=\"" + n(bottom + 17) + "\" text-anchor=\"middle\">" +
                          grid_value(k, g) + "</text>\n";
            }
        }
    }
    if (multiples(f.y0, y1, g.step, first, last)) {
        for (double k = first; k <= last; ++k) {
            const double y = py(f, k * g.step);
            svg += "<line x1=\"" + n(f.left) + "\" y1=\"" + n(y) + "\" x2=\"" + n(right) + "\" y2=\"" + n(y) + "\"/>\n";
            if (std::fmod(std::fabs(k), every_y) == 0) {
                labels += "<text x=\"" + n(f.left - 7) + "\" y=\"" + n(y + 4) + "\" text-anchor=\"end\">" +
                          grid_value(k, g) + "</text>\n";
            }
        }
    }
    svg += "</g>\n";

    // The axes of the coordinate system, where they cross the plot.
    svg += "<g stroke=\"#8d96a0\" stroke-width=\"1.2\">\n";
    if (f.x0 <= 0 && 0 <= x1) {
        svg += "<line x1=\"" + n(px(f, 0)) + "\" y1=\"" + n(f.top) + "\" x2=\"" + n(px(f, 0)) + "\" y2=\"" + n(bottom) + "\"/>\n";
    }
    if (f.y0 <= 0 && 0 <= y1) {
        svg += "<line x1=\"" + n(f.left) + "\" y1=\"" + n(py(f, 0)) + "\" x2=\"" + n(right) + "\" y2=\"" + n(py(f, 0)) + "\"/>\n";
    }
    svg += "</g>\n";

    svg += "<g font-size=\"11\" fill=\"#3b424a\">\n" + labels;
    svg += "<text x=\"" + n(f.left + f.width / 2) + "\" y=\"" + n(bottom + 36) +
           "\" text-anchor=\"middle\" font-size=\"12\">X, mm</text>\n";
    svg += "<text transform=\"translate(" + n(20) + " " + n(f.top + f.height / 2) +
           ") rotate(-90)\" text-anchor=\"middle\" font-size=\"12\">Y, mm</text>\n";
    svg += "</g>\n";
}

// Below the plot at its right: a bar of a round length near a sixth of the plot.
void draw_scale_bar(std::string& svg, const Frame& f)
{
    const double length = nice_step(f.width / f.scale / 6);
    const double bar = length * f.scale;
    const double right = f.left + f.width;
    const double left = right - bar;
    const double y = f.top + f.height + 40;
    const std::string label = fixed(length, decimals_of(length)) + " mm";
    svg += "<path d=\"M" + n(left) + " " + n(y - 5) + " V" + n(y) + " H" + n(right) + " V" + n(y - 5) +
           "\" fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"2\"/>\n";
    svg += "<text x=\"" + n(left - 8) + "\" y=\"" + n(y + 1) + "\" text-anchor=\"end\" font-size=\"11\" fill=\"" + ink +
           "\">" + xml(label) + "</text>\n";
}

int style_of(const PictureMove& m) { return m.reported ? 2 : (m.on_arc ? 1 : 0); }

const char* colour_of(int style) { return style == 2 ? warning_colour : (style == 1 ? arc_colour : straight_colour); }

double width_of(int style) { return style == 2 ? 2.4 : (style == 1 ? 1.8 : 1.4); }

// Lines get thinner where the path lies dense, so that neighbouring passes
// stay apart: the plot's area over the path's length is the mean gap
// between passes, in pixels.
double line_thinning(const Frame& f, const Picture& picture)
{
    double length = 0;
    double x = picture.start_x;
    double y = picture.start_y;
    for (const PictureMove& m : picture.moves) {
        length += std::hypot(m.x - x, m.y - y) * f.scale;
        x = m.x;
        y = m.y;
    }
    const double gap = f.width * f.height / std::max(length, 1.0);
    return std::clamp(gap / 4, 0.3, 1.0);
}

// Circles shared by several arcs are drawn once; past this many they would
// only hide the path, and only those of reported blocks are drawn.
constexpr std::size_t drawn_circles = 300;

struct CircleKey {
    double x, y, radius;
    bool operator<(const CircleKey& o) const
    {
        return x != o.x ? x < o.x : (y != o.y ? y < o.y : radius < o.radius);
    }
};

std::vector<PictureCircle> circles_to_draw(const Picture& picture, bool& all)
{
    std::set<CircleKey> seen;
    std::vector<PictureCircle> distinct;
    std::vector<PictureCircle> reported;
    for (const PictureCircle& c : picture.circles) {
        if (c.reported) reported.push_back(c);
        else if (seen.insert({c.x, c.y, c.radius}).second) distinct.push_back(c);
    }
    all = distinct.size() <= drawn_circles;
    if (!all) distinct.clear();
    distinct.insert(distinct.end(), reported.begin(), reported.end());
    return distinct;
}

void draw_circles(std::string& svg, const Frame& f, const std::vector<PictureCircle>& circles)
{
    const double largest = 40 * std::max(f.width, f.height);
    svg += "<g fill=\"none\" stroke-width=\"0.9\" stroke-dasharray=\"5 4\">\n";
    for (const PictureCircle& c : circles) {
        const double r = c.radius * f.scale;
        // A circle too small to see or too large to draw shows nothing.
        if (!(r >= 0.5 && r <= largest)) continue;
        svg += "<circle cx=\"" + n(px(f, c.x)) + "\" cy=\"" + n(py(f, c.y)) + "\" r=\"" + n(r) + "\" stroke=\"" +
               (c.reported ? warning_colour : circle_colour) + "\" stroke-opacity=\"" + (c.reported ? "0.55" : "0.4") +
               "\"/>\n";
    }
    svg += "</g>\n";
}

// Consecutive moves of one kind are one path: a path of 50,000 points stays
// a few hundred elements.
void draw_moves(std::string& svg, const Frame& f, const Picture& picture)
{
    const double thinning = line_thinning(f, picture);
    std::string d;
    int current = -1;
    double last_x = px(f, picture.start_x);
    double last_y = py(f, picture.start_y);
    std::string dots;
    const bool dotted = picture.moves.size() <= dotted_moves;
    const auto flush = [&]() {
        if (d.empty()) return;
        svg += "<path d=\"" + d + "\" stroke=\"" + colour_of(current) + "\" stroke-width=\"" +
               fixed(width_of(current) * thinning, 2) + "\"/>\n";
        d.clear();
    };
    svg += "<g fill=\"none\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n";
    for (std::size_t i = 0; i < picture.moves.size(); ++i) {
        const PictureMove& m = picture.moves[i];
        const int style = style_of(m);
        if (style != current) {
            flush();
            current = style;
            d = "M" + n(last_x) + " " + n(last_y);
        }
        last_x = px(f, m.x);
        last_y = py(f, m.y);
        d += " L" + n(last_x) + " " + n(last_y);
        // Dots at the points of straight moves and at the ends of arcs.
        const bool run_ends = i + 1 == picture.moves.size() || style_of(picture.moves[i + 1]) != style;
        if (dotted && (style == 0 || run_ends)) {
            dots += "<circle cx=\"" + n(last_x) + "\" cy=\"" + n(last_y) + "\" r=\"2\" fill=\"" + colour_of(style) + "\"/>\n";
        }
    }
    flush();
    svg += "</g>\n<g>\n" + dots + "</g>\n";
}

void draw_markers(std::string& svg, const Frame& f, const Picture& picture)
{
    const double sx = px(f, picture.start_x);
    const double sy = py(f, picture.start_y);
    if (!picture.moves.empty()) {
        const double ex = px(f, picture.moves.back().x);
        const double ey = py(f, picture.moves.back().y);
        svg += "<rect x=\"" + n(ex - 4) + "\" y=\"" + n(ey - 4) + "\" width=\"8\" height=\"8\" fill=\"" + ink + "\"/>\n";
    }
    svg += "<circle cx=\"" + n(sx) + "\" cy=\"" + n(sy) + "\" r=\"6.5\" fill=\"#ffffff\" stroke=\"" + ink +
           "\" stroke-width=\"1.8\"/>\n";
    svg += "<circle cx=\"" + n(sx) + "\" cy=\"" + n(sy) + "\" r=\"2.2\" fill=\"" + ink + "\"/>\n";
    svg += "<text x=\"" + n(sx + 10) + "\" y=\"" + n(sy - 9) + "\" font-size=\"11\" font-weight=\"bold\" fill=\"" + ink +
           "\" stroke=\"#ffffff\" stroke-width=\"3\" paint-order=\"stroke\">start</text>\n";
}

void draw_notes(std::string& svg, const Frame& f, const Picture& picture)
{
    const double right = f.left + f.width;
    const double bottom = f.top + f.height;
    std::size_t noted = 0;
    for (const PictureNote& note : picture.notes) {
        if (++noted > noted_blocks) break;
        const double x = std::clamp(px(f, note.x), f.left + 8, right - 8);
        const double y = std::clamp(py(f, note.y), f.top + 16, bottom - 8);
        const bool room_right = x + 70 < right;
        svg += "<circle cx=\"" + n(x) + "\" cy=\"" + n(y) + "\" r=\"7\" fill=\"none\" stroke=\"" + warning_colour +
               "\" stroke-width=\"1.6\"/>\n";
        svg += "<text x=\"" + n(room_right ? x + 10 : x - 10) + "\" y=\"" + n(y - 8) + "\" text-anchor=\"" +
               (room_right ? "start" : "end") + "\" font-size=\"11\" font-weight=\"bold\" fill=\"" + warning_colour +
               "\" stroke=\"#ffffff\" stroke-width=\"3\" paint-order=\"stroke\">" + xml(note.text) + "</text>\n";
    }
}

void draw_legend(std::string& svg, const Frame& f, const Picture& picture, bool all_circles)
{
    double x = f.left;
    const double y = f.top + f.height + 62;
    const auto sample = [&](const std::string& mark, const char* text) {
        svg += mark;
        svg += "<text x=\"" + n(x + 26) + "\" y=\"" + n(y + 4) + "\">" + text + "</text>\n";
        x += 26 + 6.6 * static_cast<double>(std::string_view(text).size()) + 18;
    };
    const auto line = [&](const char* colour, const char* width, const char* dash) {
        return "<line x1=\"" + n(x) + "\" y1=\"" + n(y) + "\" x2=\"" + n(x + 20) + "\" y2=\"" + n(y) + "\" stroke=\"" +
               colour + "\" stroke-width=\"" + width + "\"" + (dash[0] != '\0' ? " stroke-dasharray=\"" + std::string(dash) + "\"" : "") + "/>\n";
    };
    svg += "<g font-size=\"11\" fill=\"#3b424a\">\n";
    sample("<circle cx=\"" + n(x + 10) + "\" cy=\"" + n(y) + "\" r=\"5\" fill=\"#ffffff\" stroke=\"" + ink +
               "\" stroke-width=\"1.6\"/>\n",
           "start");
    sample("<rect x=\"" + n(x + 6) + "\" y=\"" + n(y - 4) + "\" width=\"8\" height=\"8\" fill=\"" + ink + "\"/>\n", "end");
    sample(line(straight_colour, "1.8", ""), "straight move");
    sample(line(arc_colour, "2", ""), "arc chain");
    sample(line(circle_colour, "1", "5 4"), all_circles ? "circle of an arc" : "circles: too many to draw");
    if (picture.checked) sample(line(warning_colour, "2.4", ""), "reported block");
    svg += "</g>\n";
}

} // namespace

std::string svg_document(const Picture& picture)
{
    const Frame f = frame_of(picture);
    const Grid g = grid_of(f);
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n(f.canvas_width) + "\" height=\"" +
           n(f.canvas_height) + "\" viewBox=\"0 0 " + n(f.canvas_width) + " " + n(f.canvas_height) +
           "\" font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\">\n";
    svg += "<title>" + xml(picture.title) + "</title>\n";
    svg += "<defs><clipPath id=\"plot\"><rect x=\"" + n(f.left) + "\" y=\"" + n(f.top) + "\" width=\"" + n(f.width) +
           "\" height=\"" + n(f.height) + "\"/></clipPath></defs>\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg += "<text x=\"" + n(f.left) + "\" y=\"26\" font-size=\"16\" font-weight=\"bold\" fill=\"" + ink + "\">" +
           xml(picture.title) + "</text>\n";
    double line_y = title_height + 6;
    std::size_t begin = 0;
    while (begin < picture.subtitle.size()) {
        std::size_t end = picture.subtitle.find('\n', begin);
        if (end == std::string::npos) end = picture.subtitle.size();
        svg += "<text x=\"" + n(f.left) + "\" y=\"" + n(line_y) + "\" font-size=\"12\" fill=\"#4a525a\">" +
               xml(std::string_view(picture.subtitle).substr(begin, end - begin)) + "</text>\n";
        line_y += subtitle_line;
        begin = end + 1;
    }
    const std::string grid_note = "grid " + fixed(g.step, g.decimals) + " mm, Y up";
    svg += "<text x=\"" + n(f.left + f.width) + "\" y=\"" + n(f.top - 8) + "\" text-anchor=\"end\" font-size=\"11\" fill=\"#6a737c\">" +
           xml(grid_note) + "</text>\n";

    svg += "<rect x=\"" + n(f.left) + "\" y=\"" + n(f.top) + "\" width=\"" + n(f.width) + "\" height=\"" + n(f.height) +
           "\" fill=\"#fdfdfe\"/>\n";
    draw_grid(svg, f, g);
    svg += "<g clip-path=\"url(#plot)\">\n";
    bool all_circles = true;
    draw_circles(svg, f, circles_to_draw(picture, all_circles));
    draw_moves(svg, f, picture);
    draw_markers(svg, f, picture);
    draw_notes(svg, f, picture);
    svg += "</g>\n";
    svg += "<rect x=\"" + n(f.left) + "\" y=\"" + n(f.top) + "\" width=\"" + n(f.width) + "\" height=\"" + n(f.height) +
           "\" fill=\"none\" stroke=\"#8d96a0\" stroke-width=\"1\"/>\n";
    draw_scale_bar(svg, f);
    draw_legend(svg, f, picture, all_circles);
    svg += "</svg>\n";
    return svg;
}

bool write_text_file(const std::string& path, const std::string& text, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot create " + path;
        return false;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fclose(file) == 0 && written;
    if (!written) error = "writing " + path + " failed";
    return written;
}
