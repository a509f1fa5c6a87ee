/*
 * Builds the backplot page as one string. The document function copies the template and puts the
 * title, style, data and script in place of their markers, each search going on from where the
 * last one ended. The data is a JSON object written by hand, piece by piece. The points of each
 * level are packed into it as differences in variable-length numbers, then base64, so that a long
 * path takes few bytes. The packing and the page's script have to agree on the order of the
 * numbers.
 */
#include "clview/html_page.h"

#include <string_view>

#include "clview/page_data.h"
#include "clview/page_text.h"
#include "inspect/report_text.h"

namespace {

// The part program's panel holds this many bytes of it at most: a page of a
// program of a million blocks stays a page.
constexpr std::size_t shown_program_bytes = 4 << 20;

std::string number(std::int64_t n) { return std::to_string(n); }

// The points of a level: per point the deltas of X, Y and Z in hundredths,
// the line's delta shifted by two over the kind of move, and with a part
// program the delta of the block's line.
std::string level_bytes(const PageLevel& level, const PageTrace& trace, bool blocks)
{
    // Six bytes a point is only a first guess at the size; the string grows when the numbers need
    // more.
    std::string bytes;
    bytes.reserve(level.points.size() * 6);
    // The first point is stored as its distance from the start point, so whoever decodes the level
    // has to begin there too, with line and block at 0.
    std::int64_t x = hundredths(trace.start_x), y = hundredths(trace.start_y), z = hundredths(trace.start_z);
    std::int64_t line = 0, block = 0;
    for (const PagePoint& p : level.points) {
        append_varint(bytes, zigzag(p.x - x));
        append_varint(bytes, zigzag(p.y - y));
        append_varint(bytes, zigzag(p.z - z));
        append_varint(bytes, static_cast<std::uint64_t>(p.line - line) << 2 | p.style);
        // The block may go back as well as forward, hence the zigzag, which turns -2 into 3 and 2
        // into 4.
        if (blocks) append_varint(bytes, zigzag(static_cast<std::int64_t>(p.block) - block));
        x = p.x;
        y = p.y;
        z = p.z;
        line = p.line;
        block = p.block;
    }
    return bytes;
}

// The template up to `marker`, from `at` on, then `by` in the marker's place.
void fill(std::string& page, std::string_view frame, std::size_t& at, std::string_view marker, std::string_view by)
{
    // The search starts after the last insertion, so a marker's text inside a file name or a
    // program already put in is not taken for a marker. A marker that is not found leaves both the
    // page and the position as they were.
    const std::size_t found = frame.find(marker, at);
    if (found == std::string_view::npos) return;
    page += frame.substr(at, found - at);
    page += by;
    at = found + marker.size();
}

std::string html_text(std::string_view text)
{
    // Quotes pass unchanged: the result is fit for text between tags, not for an attribute's
    // value.
    std::string out;
    for (const char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

} // namespace

std::string html_page_data(const PageContent& c)
{
    const PageTrace& t = *c.trace;
    const ClSummary& s = *c.summary;
    // This one flag decides whether a point holds four or five numbers, and goes out as "blocks"
    // so that the reader knows which.
    const bool blocks = !c.program.empty();
    std::string d = "{";
    d += "\"file\":" + json_string(printable(c.file));
    d += ",\"program\":" + json_string(printable(c.program));
    d += ",\"report\":" + json_string(c.report);
    d += ",\"statements\":" + std::to_string(t.line);
    d += ",\"moves\":" + std::to_string(t.moves);
    d += ",\"start\":[" + number(hundredths(t.start_x)) + "," + number(hundredths(t.start_y)) + "," +
         number(hundredths(t.start_z)) + "]";
    d += ",\"extent\":[" + number(hundredths(s.min_x)) + "," + number(hundredths(s.max_x)) + "," +
         number(hundredths(s.min_y)) + "," + number(hundredths(s.max_y)) + "," + number(hundredths(s.min_z)) + "," +
         number(hundredths(s.max_z)) + "]";
    d += ",\"blocks\":" + std::string(blocks ? "true" : "false");
    d += ",\"levels\":[";
    for (std::size_t i = 0; i < t.levels.size(); ++i) {
        const PageLevel& level = t.levels[i];
        d += i == 0 ? "{" : ",{";
        d += "\"tolerance\":" + fixed(level.tolerance, 4);
        d += ",\"count\":" + std::to_string(level.points.size());
        d += ",\"data\":\"" + base64(level_bytes(level, t, blocks)) + "\"}";
    }
    d += "],\"circles\":[";
    for (std::size_t i = 0; i < t.circles.size(); ++i) {
        const PageCircle& circle = t.circles[i];
        d += (i == 0 ? "[" : ",[") + number(circle.x) + "," + number(circle.y) + "," + number(circle.radius) + "," +
             (circle.reported ? "1" : "0") + "]";
    }
    d += "],\"tooManyCircles\":" + std::string(t.too_many_circles ? "true" : "false");
    d += ",\"notes\":[";
    for (std::size_t i = 0; i < c.notes.size(); ++i) {
        const PageNote& n = c.notes[i];
        // The numbers of a note are told apart by position alone: the line, then the start's X and
        // Y, then the end's.
        d += (i == 0 ? "[" : ",[") + std::to_string(n.line) + "," + number(hundredths(n.start_x)) + "," +
             number(hundredths(n.start_y)) + "," + number(hundredths(n.end_x)) + "," + number(hundredths(n.end_y)) +
             "]";
    }
    d += "]";
    if (c.program_text != nullptr) {
        const std::string& text = *c.program_text;
        const bool whole = text.size() <= shown_program_bytes;
        std::string_view shown(text);
        // A long text is cut just after a line end, so that no block is shown in part. Without a
        // line end in that range, rfind gives npos, which plus 1 wraps to 0, and the text shown is
        // empty.
        if (!whole) shown = shown.substr(0, shown.rfind('\n', shown_program_bytes) + 1);
        d += ",\"programText\":" + json_string(shown);
        d += ",\"programWhole\":" + std::string(whole ? "true" : "false");
    }
    return d + "}";
}

std::string html_page_document(const PageContent& content)
{
    // The markers stand in the template in this order.
    const std::string_view frame = backplot_html;
    std::string page;
    std::size_t at = 0;
    fill(page, frame, at, "@TITLE@", html_text(printable(content.file)) + ": backplot");
    fill(page, frame, at, "/*@STYLE@*/", backplot_css);
    fill(page, frame, at, "@DATA@", html_page_data(content));
    fill(page, frame, at, "/*@SCRIPT@*/", backplot_js);
    // What follows the last marker found still has to be copied, or the page would lack its
    // closing part.
    page += frame.substr(at);
    return page;
}
