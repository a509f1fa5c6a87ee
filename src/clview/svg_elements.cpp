/*
 * Builds SVG as plain strings: each function returns one element, or one opening or closing tag,
 * and the caller joins them in drawing order. Text content and attribute values pass through xml()
 * for escaping, while `style` is inserted unchanged and must already be well-formed. Nothing here
 * tracks nesting, so the caller has to pair each opening tag with its closing one.
 */
#include "clview/svg_elements.h"

#include "inspect/report_text.h"

namespace {

// Leaves out the line end so that the tag can also sit inside a clipPath; svg_rect adds it for a
// rectangle of its own.
std::string rect_tag(const Pixels& x, const Pixels& y, const Pixels& width, const Pixels& height,
                     std::string_view style)
{
    std::string tag = "<rect x=\"" + x.text() + "\" y=\"" + y.text() + "\" width=\"" + width.text() + "\" height=\"" +
                      height.text() + "\"";
    tag += style;
    tag += "/>";
    return tag;
}

// The end of a text element: its content, escaped, and the closing tag.
// Appended a piece at a time: g++ 12 warns wrongly about ">" + string + "<".
void close_text(std::string& element, std::string_view text)
{
    element += '>';
    element += xml(text);
    element += "</text>\n";
}

} // namespace

std::string pixel_text(double pixels) { return fixed(pixels, 2); }

std::string path_point(char command, double x, double y, int decimals)
{
    // The count comes first and the character second. Swapped, 'L' would be taken as a count of
    // 76.
    std::string text(1, command);
    text += fixed(x, decimals);
    text += ' ';
    text += fixed(y, decimals);
    return text;
}

// Text must be escaped just once: a second pass turns "&lt;" into "&amp;lt;". The apostrophe can
// stay as it is because attribute() puts values between double quotes. Bytes of UTF-8 characters
// beyond ASCII pass through unchanged.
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

// The leading space lets results be joined to each other or to a tag name without a separator. The
// name is not escaped.
std::string attribute(std::string_view name, std::string_view value)
{
    std::string text(1, ' ');
    text += name;
    text += "=\"";
    text += xml(value);
    text += '"';
    return text;
}

std::string svg_open(const Pixels& width, const Pixels& height, std::string_view font_family)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The same numbers serve as page size and view box, so one drawing unit is one pixel. Both
    // must be plain numbers here, as a view box takes no percentages.
    text += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width.text() + "\" height=\"" + height.text() +
            "\" viewBox=\"0 0 " + width.text() + " " + height.text() + "\"";
    text += attribute("font-family", font_family);
    text += ">\n";
    return text;
}

std::string svg_close() { return "</svg>\n"; }

std::string svg_title(std::string_view text) { return "<title>" + xml(text) + "</title>\n"; }

// A shape inside defs is not drawn itself; it takes effect where an element names its id.
std::string svg_clip_rect(std::string_view id, const Pixels& x, const Pixels& y, const Pixels& width,
                          const Pixels& height)
{
    return "<defs><clipPath" + attribute("id", id) + ">" + rect_tag(x, y, width, height, {}) + "</clipPath></defs>\n";
}

std::string svg_page_fill(std::string_view colour)
{
    return "<rect width=\"100%\" height=\"100%\"" + attribute("fill", colour) + "/>\n";
}

std::string svg_group_open(std::string_view style)
{
    std::string text = "<g";
    text += style;
    text += ">\n";
    return text;
}

std::string svg_group_close() { return "</g>\n"; }

std::string svg_line(const Pixels& x1, const Pixels& y1, const Pixels& x2, const Pixels& y2, std::string_view style)
{
    std::string text =
        "<line x1=\"" + x1.text() + "\" y1=\"" + y1.text() + "\" x2=\"" + x2.text() + "\" y2=\"" + y2.text() + "\"";
    text += style;
    text += "/>\n";
    return text;
}

std::string svg_path(std::string_view d, std::string_view style)
{
    std::string text = "<path";
    text += attribute("d", d);
    text += style;
    text += "/>\n";
    return text;
}

std::string svg_circle(const Pixels& cx, const Pixels& cy, const Pixels& r, std::string_view style)
{
    std::string text = "<circle cx=\"" + cx.text() + "\" cy=\"" + cy.text() + "\" r=\"" + r.text() + "\"";
    text += style;
    text += "/>\n";
    return text;
}

std::string svg_rect(const Pixels& x, const Pixels& y, const Pixels& width, const Pixels& height,
                     std::string_view style)
{
    return rect_tag(x, y, width, height, style) + "\n";
}

std::string svg_text(const Pixels& x, const Pixels& y, std::string_view text, std::string_view style)
{
    std::string element = "<text x=\"" + x.text() + "\" y=\"" + y.text() + "\"";
    element += style;
    close_text(element, text);
    return element;
}

std::string svg_text_upwards(const Pixels& x, const Pixels& y, std::string_view text, std::string_view style)
{
    // The origin is moved to (x, y) first and the turn is then made about it. In the other order
    // the position would be turned as well. The element has no x or y of its own, so a text-anchor
    // in `style` works along the upright direction.
    std::string element = "<text transform=\"translate(" + x.text() + " " + y.text() + ") rotate(-90)\"";
    element += style;
    close_text(element, text);
    return element;
}
