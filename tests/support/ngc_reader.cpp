/*
 * Reads a numerically controlled program line by line into items, each with the position in force
 * after it, and measures how far a point lies from an arc read this way. The reader is strict: the
 * first line that breaks the grammar stops it, with the fault naming the line and the items before
 * it kept. X, Y and Z start at zero and carry over from move to move, so an item depends on the
 * ones before it. The distance relies on the start and centre that reading stored in the item.
 */
#include "support/ngc_reader.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A number as nc2cl writes it: -?digits(.digits)? with no trailing zero after the point.
bool read_number(std::string_view text, double& value)
{
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') ++at;
    const std::size_t digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == digits) return false;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fraction = ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        // One to four decimals, the last not zero: "1.5" passes, while "1.", "1.50" and "1.00001"
        // are refused.
        if (at == fraction || at - fraction > 4 || text[at - 1] == '0') return false;
    }
    if (at != text.size()) return false;
    // Only the bare "-0" gets this far; "-0.0" has already failed on its trailing zero.
    if (text == "-0") return false;
    value = std::strtod(std::string(text).c_str(), nullptr);
    return true;
}

std::vector<std::string_view> words_of(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    // The `<=` lets an empty line give one empty word, so the caller may take the first word
    // unasked. Two spaces in a row give an empty word too, which no statement accepts.
    while (at <= line.size()) {
        const std::size_t end = line.find(' ', at);
        words.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return words;
}

} // namespace

NgcProgram read_ngc(std::string_view file)
{
    NgcProgram program;
    double x = 0, y = 0, z = 0;
    std::size_t number = 0;
    bool ended = false;
    while (!file.empty()) {
        ++number;
        const std::size_t end = file.find('\n');
        if (end == std::string_view::npos) {
            program.fault = "line " + std::to_string(number) + " has no line end";
            return program;
        }
        const std::string_view line = file.substr(0, end);
        // Only the view moves on; `line` still points into the same bytes.
        file.remove_prefix(end + 1);
        const auto fail = [&](const std::string& why) {
            program.fault = "line " + std::to_string(number) + " \"" + std::string(line) + "\": " + why;
            return program;
        };
        if (ended) return fail("after M2");
        NgcItem item{};
        item.line = number;
        // Noted before a move below changes x and y.
        item.start_x = x;
        item.start_y = y;
        if (!line.empty() && line.front() == '(') {
            // The first parenthesis after the opening one must be the last character, so "(a)(b)"
            // and "(a" are both refused.
            if (line.back() != ')' || line.find_first_of("()", 1) != line.size() - 1) return fail("not one comment");
            item.kind = NgcKind::comment;
            item.text = std::string(line.substr(1, line.size() - 2));
            program.items.push_back(item);
            continue;
        }
        if (line == "G21 G90 G17 G94") {
            item.kind = NgcKind::modes;
            program.items.push_back(item);
            continue;
        }
        if (line == "M2") {
            item.kind = NgcKind::end;
            program.items.push_back(item);
            ended = true;
            continue;
        }
        const std::vector<std::string_view> words = words_of(line);
        const std::string_view head = words.front();
        double value = 0;
        if (head.size() > 1 && head[0] == 'F') {
            if (words.size() != 1 || !read_number(head.substr(1), value)) return fail("not a feed");
            item.kind = NgcKind::feed;
            item.value = value;
            program.items.push_back(item);
            continue;
        }
        if (head == "G4") {
            if (words.size() != 2 || words[1].size() < 2 || words[1][0] != 'P' ||
                !read_number(words[1].substr(1), value) || value < 0)
                return fail("not a dwell");
            item.kind = NgcKind::dwell;
            item.value = value;
            program.items.push_back(item);
            continue;
        }
        if (head == "G0" || head == "G1")
            item.kind = head == "G0" ? NgcKind::rapid : NgcKind::line;
        else if (head == "G2" || head == "G3")
            item.kind = head == "G2" ? NgcKind::clockwise : NgcKind::counter_clockwise;
        else
            return fail("unknown statement");
        const bool arc = item.kind == NgcKind::clockwise || item.kind == NgcKind::counter_clockwise;
        // The letters a move may use, in the order they must stand; a letter's place here is also
        // its index in `values` and `given`.
        const char* order = arc ? "XYIJ" : "XYZ";
        double values[4] = {0, 0, 0, 0};
        bool given[4] = {false, false, false, false};
        std::size_t last = 0;
        for (std::size_t w = 1; w < words.size(); ++w) {
            const std::string_view word = words[w];
            if (word.size() < 2) return fail("an empty word");
            const char* place = std::strchr(order, word[0]);
            // strchr also finds the terminating zero, so a zero byte in the file would otherwise
            // pass as a letter and index past the words allowed.
            if (place == nullptr || *place == '\0') return fail("a word of the wrong letter");
            const auto index = static_cast<std::size_t>(place - order);
            // `last` is one more than the index of the word before, so a repeated letter is
            // refused as well as an earlier one: after Y it is 2, and both X (1) and Y (2) fail.
            if (index + 1 <= last && w > 1) return fail("words out of order");
            last = index + 1;
            if (!read_number(word.substr(1), values[index])) return fail("not a number");
            given[index] = true;
        }
        if (arc) {
            if (!given[0] || !given[1] || !given[2] || !given[3]) return fail("an arc needs X, Y, I and J");
            item.centre_x = x + values[2];
            item.centre_y = y + values[3];
            x = values[0];
            y = values[1];
        } else {
            if (!given[0] && !given[1] && !given[2]) return fail("a move without a word");
            item.z_only = !given[0] && !given[1] && given[2];
            if (given[0]) x = values[0];
            if (given[1]) y = values[1];
            if (given[2]) z = values[2];
        }
        item.x = x;
        item.y = y;
        item.z = z;
        program.items.push_back(item);
    }
    if (!ended && program.fault.empty()) program.fault = "no M2 at the end";
    return program;
}

double distance_from_arc(const NgcItem& arc, double x, double y)
{
    constexpr double pi = 3.14159265358979323846;
    // The radius comes from the start alone; the end is not checked against it.
    const double radius = std::hypot(arc.start_x - arc.centre_x, arc.start_y - arc.centre_y);
    const auto angle = [&](double px, double py) {
        double a = std::atan2(py - arc.centre_y, px - arc.centre_x);
        // atan2 gives -pi to pi; negative angles are moved up by a full turn.
        return a < 0 ? a + 2 * pi : a;
    };
    const double from = angle(arc.start_x, arc.start_y);
    const double to = angle(arc.x, arc.y);
    const double at = angle(x, y);
    // The sweep in the direction of the move, from the start.
    const auto ahead = [&](double a) {
        // Clockwise the angle falls, so the difference is turned round. For a clockwise arc from
        // pi/2 to 0 the end lies pi/2 ahead; a point at pi gives -pi/2, brought up to 3pi/2, and
        // so lies outside the sweep.
        double d = arc.kind == NgcKind::counter_clockwise ? a - from : from - a;
        while (d < 0) d += 2 * pi;
        return d;
    };
    const double on_circle = std::fabs(std::hypot(x - arc.centre_x, y - arc.centre_y) - radius);
    if (ahead(at) <= ahead(to)) return on_circle;
    return std::fmin(std::hypot(x - arc.start_x, y - arc.start_y), std::hypot(x - arc.x, y - arc.y));
}
