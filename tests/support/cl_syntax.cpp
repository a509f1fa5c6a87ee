/*
 * Checks a cutter-location file piece by piece and describes the first fault it meets.
 * cl_syntax_feed gathers bytes in the check record until a line feed, has judge_line hold the
 * finished line against its place in the file, and empties the buffer. The first three lines have
 * fixed places; later ones are told apart by prefix in judge_statement. The record carries all
 * state between calls, so cl_syntax_finish comes last: only it can judge text left without a line
 * end.
 */
#include "support/cl_syntax.h"

#include <cstring>

namespace {

constexpr std::string_view header_line = "3 3##";
constexpr std::string_view tool_prefix = "      TOOLNO/";
constexpr std::string_view from_prefix = "      FROM/";
constexpr std::string_view feed_prefix = "      FEDRAT/";
constexpr std::string_view point_prefix = "      GOTO/";
constexpr std::string_view circle_prefix = "      SURFACE/";
constexpr std::string_view end_line = "      FINI";
// No statement comes near this; a longer line is garbage, not a statement.
constexpr std::size_t longest_line = 4096;
constexpr std::size_t longest_tool_name = 39;

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The comma-separated values of a statement; a ninth value and beyond are
// counted but not kept (no statement has more than seven). No allocation:
// a chain of a million points is checked line by line.
struct Fields {
    // Views into the text given to fields_of, usable only as long as that text stays in place.
    std::string_view value[8];
    std::size_t size = 0;
};

// Empty text gives one empty field, and a closing comma gives an empty last one: "1.00,2.00," has
// size 3 and fails later, on its third value.
Fields fields_of(std::string_view text)
{
    Fields fields;
    for (;;) {
        const std::size_t comma = text.find(',');
        if (fields.size < 8) fields.value[fields.size] = text.substr(0, comma);
        ++fields.size;
        if (comma == std::string_view::npos) return fields;
        text.remove_prefix(comma + 1);
    }
}

// The reply word rules: no white space of the C locale, and no NUL, which
// ends the name where it is written.
bool is_tool_name(std::string_view name)
{
    // An empty name passes: the loop below has nothing to refuse.
    if (name.size() > longest_tool_name) return false;
    for (char c : name) {
        if (c == '\0' || std::strchr(" \t\n\v\f\r", c) != nullptr) return false;
    }
    return true;
}

// Looks at the first three values only; the callers check the exact count, 3 for a point and 7 for
// a SURFACE.
bool are_coordinates(const Fields& fields)
{
    return fields.size >= 3 && is_fixed_number(fields.value[0], 2) && is_fixed_number(fields.value[1], 2) &&
           is_fixed_number(fields.value[2], 2);
}

std::string describe(const ClSyntaxCheck& check, std::string_view what, std::string_view line)
{
    // `lines` counts completed lines, so the line being judged has the next number.
    std::string text = "line " + std::to_string(check.lines + 1) + ": " + std::string(what) + ": \"";
    text += line.substr(0, 200);
    return text + "\"";
}

// A body statement; an empty result when it is well formed.
std::string judge_statement(ClSyntaxCheck& check, std::string_view line)
{
    if (starts_with(line, point_prefix)) {
        const Fields fields = fields_of(line.substr(point_prefix.size()));
        if (fields.size != 3 || !are_coordinates(fields)) return describe(check, "malformed GOTO", line);
        // The height is compared as text, not as a number: "-0.00" does not match "0.00".
        if (check.after_surface && fields.value[2] != check.surface_z) {
            return describe(check, "first GOTO of an arc not at the height of its SURFACE", line);
        }
        // Only the first GOTO after a SURFACE is held to its height; those that follow are free.
        check.after_surface = false;
        ++check.gotos;
        return "";
    }
    // GOTO was handled above, so whatever arrives here while a SURFACE waits is a fault, a second
    // SURFACE included.
    if (check.after_surface) return describe(check, "SURFACE not followed by a GOTO", line);
    if (starts_with(line, feed_prefix)) {
        if (!is_fixed_number(line.substr(feed_prefix.size()), 1)) return describe(check, "malformed FEDRAT", line);
        return "";
    }
    if (starts_with(line, circle_prefix)) {
        const Fields fields = fields_of(line.substr(circle_prefix.size()));
        if (fields.size != 7 || !are_coordinates(fields) || fields.value[3] != "0.00" || fields.value[4] != "0.00") {
            return describe(check, "malformed SURFACE", line);
        }
        // A radius is a distance: it never carries a sign.
        const bool clockwise = fields.value[5] == "-1.00";
        // The direction decides the radius format: "-1.00" wants four decimals, as in "5.0000",
        // and "1.00" wants two, as in "5.00". The sign is tested apart because is_fixed_number
        // accepts a leading minus.
        if ((!clockwise && fields.value[5] != "1.00") || fields.value[6].substr(0, 1) == "-" ||
            !is_fixed_number(fields.value[6], clockwise ? 4 : 2)) {
            return describe(check, "malformed SURFACE", line);
        }
        check.after_surface = true;
        check.surface_z.assign(fields.value[2]);
        ++check.surfaces;
        return "";
    }
    // Lines get here only once their line end has been read, and FINI must be the last bytes of
    // the file.
    if (line == end_line) return describe(check, "FINI followed by a line end", line);
    return describe(check, "no statement", line);
}

std::string judge_line(ClSyntaxCheck& check, std::string_view line)
{
    // The number of completed lines is the position in the file, so this must run before the
    // caller counts the current line.
    switch (check.lines) {
    case 0: return line == header_line ? "" : describe(check, "not the header", line);
    case 1:
        if (!starts_with(line, tool_prefix) || !is_tool_name(line.substr(tool_prefix.size()))) {
            return describe(check, "malformed TOOLNO", line);
        }
        check.tool = std::string(line.substr(tool_prefix.size()));
        return "";
    case 2: {
        const Fields fields = fields_of(line.substr(from_prefix.size()));
        if (!starts_with(line, from_prefix) || fields.size != 3 || !are_coordinates(fields)) {
            return describe(check, "malformed FROM", line);
        }
        check.from = std::string(line.substr(from_prefix.size()));
        return "";
    }
    default: return judge_statement(check, line);
    }
}

} // namespace

// The minus is dropped first, so the positions below count from the first digit. "-12.50" with 2
// decimals becomes "12.50": point at 2, and 5 - 2 - 1 = 2 digits after it. "-0.00" passes as well.
bool is_fixed_number(std::string_view text, int decimals)
{
    if (!text.empty() && text[0] == '-') text.remove_prefix(1);
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || point == 0) return false;
    if (text.size() - point - 1 != static_cast<std::size_t>(decimals)) return false;
    // One leading zero at most, and only before the point.
    if (text[0] == '0' && point != 1) return false;
    // Also refuses a second point, since only the first one is skipped.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != point && (text[i] < '0' || text[i] > '9')) return false;
    }
    return true;
}

void cl_syntax_feed(ClSyntaxCheck& check, std::string_view bytes)
{
    while (!bytes.empty() && check.fault.empty()) {
        const std::size_t feed = bytes.find('\n');
        // Without a line feed `feed` is npos and the whole rest is appended.
        check.line.append(bytes.substr(0, feed));
        if (check.line.size() > longest_line) {
            check.fault = describe(check, "longer than any statement", check.line);
            return;
        }
        // The unfinished line stays in the record for the next call, so a CR and its LF may arrive
        // in different pieces.
        if (feed == std::string_view::npos) return;
        bytes.remove_prefix(feed + 1);
        if (check.line.empty() || check.line.back() != '\r') {
            check.fault = describe(check, "line feed without carriage return", check.line);
            return;
        }
        check.line.pop_back();
        check.fault = judge_line(check, check.line);
        // Counted only after judging, because judge_line and describe both read the old count.
        ++check.lines;
        check.line.clear();
    }
}

std::string cl_syntax_finish(ClSyntaxCheck& check, ClEnding ending)
{
    if (!check.fault.empty()) return check.fault;
    if (check.lines < 3) return describe(check, "file ends before its FROM statement", check.line);
    if (check.after_surface) return describe(check, "file ends after a SURFACE without its GOTO", check.line);
    // The leftover text must be FINI exactly; even a lone CR after it makes the two differ.
    if (ending == ClEnding::complete && check.line != end_line) {
        return describe(check, "file of a completed run does not end in FINI", check.line);
    }
    if (ending == ClEnding::abandoned && !check.line.empty()) {
        return describe(check, "abandoned file ends inside a statement", check.line);
    }
    return "";
}

std::string cl_syntax_fault(std::string_view file, ClEnding ending)
{
    ClSyntaxCheck check;
    cl_syntax_feed(check, file);
    return cl_syntax_finish(check, ending);
}
