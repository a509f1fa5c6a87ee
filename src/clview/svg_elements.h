// The elements of the picture, each written to a string on a line of its
// own. Positions and sizes are in pixels; `style` is the rest of an
// element's attributes as they stand, each with its leading space, built
// with attribute() where a value varies.
#pragma once

#include <string>
#include <string_view>

// Pixels as the picture writes them: two decimals.
std::string pixel_text(double pixels);

// A step of a path's outline: `command` and the point in pixels, "L12.00 34.00",
// or with fewer decimals "L12.0 34.0".
std::string path_point(char command, double x, double y, int decimals = 2);

// A position or size as an attribute writes it: a computed one with two
// decimals, a fixed one as its text ("26", "100%"). An int is refused:
// a 2 meant as "2" would quietly become "2.00".
class Pixels {
public:
    Pixels(double pixels) : text_(pixel_text(pixels)) {}
    Pixels(const char* text) : text_(text) {}
    Pixels(int) = delete;
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// `text` with the characters that XML gives a meaning written as entities.
std::string xml(std::string_view text);

// ` name="value"`, the value escaped.
std::string attribute(std::string_view name, std::string_view value);

// The XML declaration and the opening of the document, with a view box as
// large as the page.
std::string svg_open(const Pixels& width, const Pixels& height, std::string_view font_family);
std::string svg_close();
std::string svg_title(std::string_view text);

// A rectangle that elements can be clipped to with clip-path="url(#id)".
std::string svg_clip_rect(std::string_view id, const Pixels& x, const Pixels& y, const Pixels& width,
                          const Pixels& height);
// The whole page in one colour.
std::string svg_page_fill(std::string_view colour);

std::string svg_group_open(std::string_view style = {});
std::string svg_group_close();

std::string svg_line(const Pixels& x1, const Pixels& y1, const Pixels& x2, const Pixels& y2,
                     std::string_view style = {});
std::string svg_path(std::string_view d, std::string_view style);
std::string svg_circle(const Pixels& cx, const Pixels& cy, const Pixels& r, std::string_view style);
std::string svg_rect(const Pixels& x, const Pixels& y, const Pixels& width, const Pixels& height,
                     std::string_view style = {});
// `text` is escaped.
std::string svg_text(const Pixels& x, const Pixels& y, std::string_view text, std::string_view style);
// Text that reads upwards, turned a quarter anticlockwise about (x, y).
std::string svg_text_upwards(const Pixels& x, const Pixels& y, std::string_view text, std::string_view style);
