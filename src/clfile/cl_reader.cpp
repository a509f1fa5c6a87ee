#include "clfile/cl_reader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>

#include "clfile/hundredths_text.h"
#include "clfile/statement_texts.h"

namespace {

constexpr std::size_t excerpt_limit = 80;

std::string_view after_word(std::string_view line, std::string_view word) { return line.substr(word.size()); }

bool starts_with(std::string_view line, std::string_view word) { return line.substr(0, word.size()) == word; }

// The comma-separated fields of a statement's values: the first
// `capacity` of them into `fields`, and how many there are in all.
template <std::size_t capacity> std::size_t split_fields(std::string_view values, std::string_view (&fields)[capacity])
{
    std::size_t count = 0;
    for (;;) {
        const std::size_t comma = values.find(',');
        if (count < capacity) fields[count] = values.substr(0, comma);
        ++count;
        if (comma == std::string_view::npos) return count;
        values.remove_prefix(comma + 1);
    }
}

// A field of the line in quotes. Built by appending: g++ 12 warns wrongly
// about chains of + on short strings.
std::string quoted(std::string_view field)
{
    std::string text;
    text.reserve(field.size() + 2);
    text += '"';
    text.append(field);
    text += '"';
    return text;
}

std::string decimals_text(int decimals)
{
    return std::to_string(decimals) + (decimals == 1 ? " decimal" : " decimals");
}

// 10 to the power of a statement's decimals.
constexpr double decimal_scale[] = {1, 10, 100, 1000, 10000};
static_assert(coordinate_decimals < 5 && feed_decimals < 5 && clockwise_radius_decimals < 5 &&
              counter_clockwise_radius_decimals < 5);

// A number as the writer spells it: an optional minus, digits, a point and
// exactly `decimals` decimals; nothing else.
bool parse_fixed(std::string_view field, int decimals, double& value, std::string& why)
{
    const char* at = field.data();
    const char* const end = at + field.size();
    const bool negative = at != end && *at == '-';
    if (negative) ++at;
    // The digits' integer, exact up to 19 digits; it is used up to 15.
    std::uint64_t digits = 0;
    const char* const integer_begin = at;
    while (at != end && static_cast<unsigned char>(*at - '0') < 10)
        digits = digits * 10 + static_cast<unsigned>(*at++ - '0');
    const std::size_t integer_digits = static_cast<std::size_t>(at - integer_begin);
    const bool point = at != end && *at == '.';
    std::size_t fraction_digits = 0;
    if (point) {
        const char* const fraction_begin = ++at;
        while (at != end && static_cast<unsigned char>(*at - '0') < 10)
            digits = digits * 10 + static_cast<unsigned>(*at++ - '0');
        fraction_digits = static_cast<std::size_t>(at - fraction_begin);
    }
    const bool shaped = integer_digits > 0 && point && at == end;
    if (!shaped || fraction_digits != static_cast<std::size_t>(decimals)) {
        why = quoted(field);
        why += " is no number with ";
        why += decimals_text(decimals);
        return false;
    }
    // Up to 15 digits the digits' integer is exact in a double, as is the
    // power of ten; their quotient, rounded once, is the decimal's nearest
    // double: the value from_chars gives, without its cost.
    if (integer_digits + fraction_digits <= 15) {
        const double magnitude = static_cast<double>(digits) / decimal_scale[decimals];
        value = negative ? -magnitude : magnitude;
        return true;
    }
    const auto result = std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != field.data() + field.size()) {
        why = quoted(field);
        why += " is too large a number";
        return false;
    }
    // The converter's largest values start from a typed start point, a
    // float below 3.5e38, and no file is long enough to add 10^38 more to it
    // in steps of at most a 19-digit word each: a value of 40 integer digits
    // or more was never written by it, and would overflow the path length.
    std::size_t leading_zeros = 0;
    while (leading_zeros + 1 < integer_digits && integer_begin[leading_zeros] == '0') ++leading_zeros;
    if (integer_digits - leading_zeros > cl_integer_digits_limit) {
        why = quoted(field);
        why += " is larger than any value nc2cl writes (at most 39 digits before the point)";
        return false;
    }
    return true;
}

bool parse_point(std::string_view values, std::string_view statement, ClStatement& s, std::string& why)
{
    std::string_view fields[3];
    if (split_fields(values, fields) != 3) {
        why = std::string(statement) + " takes three numbers x,y,z with " + decimals_text(coordinate_decimals);
        return false;
    }
    return parse_fixed(fields[0], coordinate_decimals, s.x, why) &&
           parse_fixed(fields[1], coordinate_decimals, s.y, why) &&
           parse_fixed(fields[2], coordinate_decimals, s.z, why);
}

bool parse_tool(std::string_view name, std::string& why)
{
    if (name.size() > tool_name_limit) {
        why = "a tool name has at most " + std::to_string(tool_name_limit) + " characters";
        return false;
    }
    for (char c : name) {
        if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\0') {
            why = "a tool name holds no white space or NUL";
            return false;
        }
    }
    return true;
}

std::string circle_shape()
{
    return "SURFACE/ takes cx,cy,z, the axis " + std::string(clockwise_axis_text) + " or " +
           std::string(counter_clockwise_axis_text) + " and the radius";
}

bool parse_circle(std::string_view values, ClStatement& s, std::string& why)
{
    std::string_view fields[7];
    if (split_fields(values, fields) != 7) {
        why = circle_shape();
        return false;
    }
    if (!parse_fixed(fields[0], coordinate_decimals, s.x, why) ||
        !parse_fixed(fields[1], coordinate_decimals, s.y, why) ||
        !parse_fixed(fields[2], coordinate_decimals, s.z, why)) {
        return false;
    }
    // The axis is compared as one text, the way the writer puts it down.
    const std::size_t axis_begin = static_cast<std::size_t>(fields[3].data() - values.data());
    const std::size_t axis_end = static_cast<std::size_t>(fields[5].data() + fields[5].size() - values.data());
    const std::string_view axis = values.substr(axis_begin, axis_end - axis_begin);
    int decimals = 0;
    if (axis == clockwise_axis_text) {
        s.clockwise = true;
        decimals = clockwise_radius_decimals;
    } else if (axis == counter_clockwise_axis_text) {
        s.clockwise = false;
        decimals = counter_clockwise_radius_decimals;
    } else {
        why = circle_shape();
        return false;
    }
    if (!parse_fixed(fields[6], decimals, s.value, why)) {
        why += s.clockwise ? " (the radius of a clockwise circle)" : " (the radius of a counter-clockwise circle)";
        return false;
    }
    if (fields[6][0] == '-') {
        why = "a radius is never negative";
        return false;
    }
    return true;
}

std::string expected_statement(ClKind kind)
{
    switch (kind) {
    case ClKind::header: return "expected the header \"" + std::string(header_text) + "\"";
    case ClKind::tool: return "expected TOOLNO/ and the tool name";
    case ClKind::start: return "expected FROM/ and the start point";
    case ClKind::feed: return "expected FEDRAT/ and the feed";
    case ClKind::point: return "expected GOTO/ and a point";
    case ClKind::circle: return "expected SURFACE/ and a circle";
    case ClKind::end: return "expected FINI";
    }
    return "";
}

// What the line's leading text makes of it, or false when it starts no
// statement. No line starts two kinds: the commonest is tried first.
bool kind_of(std::string_view line, ClKind& kind)
{
    if (starts_with(line, point_word))
        kind = ClKind::point;
    else if (line == header_text)
        kind = ClKind::header;
    else if (starts_with(line, tool_word))
        kind = ClKind::tool;
    else if (starts_with(line, start_word))
        kind = ClKind::start;
    else if (starts_with(line, feed_word))
        kind = ClKind::feed;
    else if (starts_with(line, circle_word))
        kind = ClKind::circle;
    else if (line == end_text)
        kind = ClKind::end;
    else
        return false;
    return true;
}

bool fail(ClReadError& error, std::size_t line, std::string message, std::string_view text)
{
    error.line = line;
    error.message = std::move(message);
    // The excerpt shows the offending line only, without its line end.
    text = text.substr(0, std::min(text.find('\n'), excerpt_limit));
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    error.excerpt = std::string(text);
    return false;
}

// The numbers of the commonest line, a GOTO of three numbers of at most 15
// digits, read in one pass from `at`, just after the word, to at most `end`:
// where the third number ends, or null unless the three stand there exactly
// as the writer spells them, with the values the general reading gives (see
// parse_fixed). Every other line, good or bad, is left to the general reading.
// One coordinate of such a line at `at`, its value in `value`: where it
// ends, or null.
const char* quick_coordinate(const char* at, const char* const end, double& value)
{
    std::uint64_t hundredths = 0;
    bool negative = false;
    static_assert(coordinate_decimals == 2);
    at = read_hundredths(at, end, hundredths, negative);
    if (at == nullptr) return nullptr;
    // Below 10^15 the hundredths convert exactly as a signed integer.
    const double magnitude =
        static_cast<double>(static_cast<std::int64_t>(hundredths)) / decimal_scale[coordinate_decimals];
    // The minus set as the sign bit, which is what negation does: the
    // signs of a path follow no pattern a branch could learn.
    value = std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) | static_cast<std::uint64_t>(negative) << 63);
    return at;
}

const char* quick_point_numbers(const char* at, const char* const end, ClStatement& s)
{
    // Each value stays in a register to the end: stored to memory one by
    // one and read back two at a time, they would wait on the stores.
    double x = 0, y = 0, z = 0;
    at = quick_coordinate(at, end, x);
    if (at == nullptr || at == end || *at != ',') return nullptr;
    at = quick_coordinate(at + 1, end, y);
    if (at == nullptr || at == end || *at != ',') return nullptr;
    at = quick_coordinate(at + 1, end, z);
    if (at == nullptr) return nullptr;
    s = ClStatement{};
    s.kind = ClKind::point;
    s.x = x;
    s.y = y;
    s.z = z;
    return at;
}

// Whether the bytes `at` .. `end` start with `word` and hold more after it.
bool starts_with_word(const char* at, const char* end, std::string_view word)
{
    return static_cast<std::size_t>(end - at) > word.size() && std::memcmp(at, word.data(), word.size()) == 0;
}

// A whole line, without its line end, as such a GOTO.
bool quick_point(std::string_view line, ClStatement& s)
{
    const char* const end = line.data() + line.size();
    return starts_with_word(line.data(), end, point_word) &&
           quick_point_numbers(line.data() + point_word.size(), end, s) == end;
}

// Such a GOTO at the start of the unread bytes `at` .. `end`, with its line
// end, LF or CR LF: the bytes it takes with its line end, or 0 when the
// bytes there are anything else (another statement, a fault, a line not
// whole yet). The line and the statement are then those the general reading
// gives: no line feed and no CR stands before the line end.
std::size_t quick_point_line(const char* at, const char* end, ClStatement& s, std::string_view& line)
{
    if (!starts_with_word(at, end, point_word)) return 0;
    const char* const numbers_end = quick_point_numbers(at + point_word.size(), end, s);
    if (numbers_end == nullptr || numbers_end == end) return 0;
    const char* line_end = numbers_end;
    if (*line_end == '\r') {
        if (++line_end == end) return 0;
    }
    if (*line_end != '\n') return 0;
    line = std::string_view(at, static_cast<std::size_t>(numbers_end - at));
    return static_cast<std::size_t>(line_end + 1 - at);
}

// The second commonest line, a SURFACE whose centre reads as a GOTO's point
// does: true only for such a statement spelt exactly as the writer spells
// it, with the values the general reading gives. Every other line, good or
// bad, is left to the general reading.
bool quick_circle(std::string_view line, ClStatement& s)
{
    const char* const end = line.data() + line.size();
    if (!starts_with_word(line.data(), end, circle_word)) return false;
    const char* at = line.data() + circle_word.size();
    double centre[3];
    for (double& value : centre) {
        at = quick_coordinate(at, end, value);
        if (at == nullptr || at == end || *at != ',') return false;
        ++at;
    }
    std::string_view rest(at, static_cast<std::size_t>(end - at));
    bool clockwise = false;
    if (rest.substr(0, clockwise_axis_text.size()) == clockwise_axis_text) {
        clockwise = true;
        rest.remove_prefix(clockwise_axis_text.size());
    } else if (rest.substr(0, counter_clockwise_axis_text.size()) == counter_clockwise_axis_text) {
        rest.remove_prefix(counter_clockwise_axis_text.size());
    } else {
        return false;
    }
    if (rest.empty() || rest[0] != ',') return false;
    rest.remove_prefix(1);
    // A radius is never negative: the general reading tells so.
    if (!rest.empty() && rest[0] == '-') return false;
    double radius = 0;
    std::string why;
    if (!parse_fixed(rest, clockwise ? clockwise_radius_decimals : counter_clockwise_radius_decimals, radius, why))
        return false;
    s = ClStatement{};
    s.kind = ClKind::circle;
    s.x = centre[0];
    s.y = centre[1];
    s.z = centre[2];
    s.clockwise = clockwise;
    s.value = radius;
    return true;
}

// One whole line of the file, at its place: line `number`.
bool accept_line(std::size_t number, bool ended, std::string_view text, ClStatement& statement, ClReadError& error)
{
    if (ended) return fail(error, number, "nothing may follow FINI", text);
    if (number > 3 && (quick_point(text, statement) || quick_circle(text, statement))) return true;
    if (text.find('\r') != std::string_view::npos) {
        return fail(error, number, "a carriage return that is not part of a CR LF line end", text);
    }
    if (text.find('\0') != std::string_view::npos) return fail(error, number, "a NUL byte", text);

    std::string why;
    if (number <= 3) {
        const ClKind place = number == 1 ? ClKind::header : (number == 2 ? ClKind::tool : ClKind::start);
        if (!parse_cl_statement(text, place, statement, why)) return fail(error, number, why, text);
    } else {
        if (!parse_any_cl_statement(text, statement, why)) return fail(error, number, why, text);
        if (statement.kind == ClKind::header || statement.kind == ClKind::tool || statement.kind == ClKind::start) {
            return fail(error, number, "the header, TOOLNO and FROM stand on lines 1 to 3 only", text);
        }
    }
    return true;
}

ClNext take_line(ClReader& r, ClStatement& statement, ClReadError& error)
{
    if (!accept_line(r.statements + 1, r.ended, r.line, statement, error)) {
        r.finished = true;
        r.refused = true;
        return ClNext::error;
    }
    ++r.statements;
    r.ended = statement.kind == ClKind::end;
    return ClNext::statement;
}

ClNext refuse(ClReader& r, std::size_t line, std::string message, std::string_view text, ClReadError& error)
{
    r.finished = true;
    r.refused = true;
    fail(error, line, std::move(message), text);
    return ClNext::error;
}

// The file has no more bytes: what stands open, the bytes after the last
// line feed, and what came before decide.
ClNext judge_end(ClReader& r, ClStatement& statement, ClReadError& error)
{
    r.finished = true;
    if (std::ferror(r.file)) return refuse(r, 0, "the file cannot be read", {}, error);
    if (r.at != r.got) {
        r.line = std::string_view(r.chunk + r.at, r.got - r.at);
        r.at = r.got;
        // Only FINI ends the file without a line end.
        ClStatement last{};
        std::string why;
        if (r.statements >= 3 && r.line == end_text) return take_line(r, statement, error);
        if (r.statements >= 3 && parse_any_cl_statement(r.line, last, why)) {
            return refuse(r, r.statements + 1, "the file ends without FINI: it is cut short", r.line, error);
        }
        if (take_line(r, statement, error) == ClNext::error) return ClNext::error;
        return refuse(r, r.statements + 1, "the file ends without FINI", {}, error);
    }
    if (r.statements == 0) return refuse(r, 1, "the file is empty", {}, error);
    if (!r.ended) return refuse(r, r.statements + 1, "the file ends without FINI", {}, error);
    return ClNext::end;
}

// The unread bytes, a line not whole yet, moved to the chunk's start, and
// the next bytes of the file read after them: false at the end of the file.
bool read_more(ClReader& r)
{
    const std::size_t open = r.got - r.at;
    std::memmove(r.chunk, r.chunk + r.at, open);
    r.at = 0;
    r.got = open;
    const std::size_t read = std::fread(r.chunk + open, 1, cl_chunk_size, r.file);
    r.got += read;
    return read > 0;
}

} // namespace

std::string_view cl_line_text(const ClFile& cl, std::size_t index)
{
    return std::string_view(cl.text).substr(cl.line_begin[index], cl.line_begin[index + 1] - cl.line_begin[index]);
}

bool parse_cl_statement(std::string_view line, ClKind kind, ClStatement& statement, std::string& why)
{
    statement = ClStatement{};
    statement.kind = kind;
    ClKind found = kind;
    if (!kind_of(line, found) || found != kind) {
        why = expected_statement(kind);
        return false;
    }
    switch (kind) {
    case ClKind::header:
    case ClKind::end: return true;
    case ClKind::tool: return parse_tool(after_word(line, tool_word), why);
    case ClKind::start: return parse_point(after_word(line, start_word), "FROM/", statement, why);
    case ClKind::point: return parse_point(after_word(line, point_word), "GOTO/", statement, why);
    case ClKind::feed: {
        const std::string_view value = after_word(line, feed_word);
        if (value.find(',') != std::string_view::npos) {
            why = "FEDRAT/ takes one number with " + decimals_text(feed_decimals);
            return false;
        }
        return parse_fixed(value, feed_decimals, statement.value, why);
    }
    case ClKind::circle: return parse_circle(after_word(line, circle_word), statement, why);
    }
    return false;
}

bool parse_any_cl_statement(std::string_view line, ClStatement& statement, std::string& why)
{
    ClKind kind = ClKind::header;
    if (!kind_of(line, kind)) {
        why = "not a statement of the cutter-location file";
        return false;
    }
    return parse_cl_statement(line, kind, statement, why);
}

void cl_reader_attach(ClReader& reader, std::FILE* file)
{
    reader.file = file;
    reader.statements = 0;
    reader.ended = false;
    reader.finished = false;
    reader.refused = false;
    reader.line = {};
    reader.at = 0;
    reader.got = 0;
}

ClNext cl_read_next(ClReader& r, ClStatement& statement, ClReadError& error)
{
    statement = ClStatement{};
    if (r.finished) return r.refused ? ClNext::error : ClNext::end;
    // The bytes searched for a line feed already.
    std::size_t searched = r.at;
    for (;;) {
        if (r.at != r.got) {
            const char* const begin = r.chunk + r.at;
            const char* const end = r.chunk + r.got;
            if (r.ended) return refuse(r, r.statements + 1, "nothing may follow FINI", {begin, r.got - r.at}, error);
            if (r.statements >= 3) {
                const std::size_t taken = quick_point_line(begin, end, statement, r.line);
                if (taken != 0) {
                    r.at += taken;
                    ++r.statements;
                    return ClNext::statement;
                }
            }
            const void* feed = std::memchr(r.chunk + searched, '\n', r.got - searched);
            const std::size_t stop =
                feed == nullptr ? r.got : static_cast<std::size_t>(static_cast<const char*>(feed) - r.chunk);
            // Garbage without line feeds is refused as soon as it is too
            // long to be a statement, however large the file.
            if (stop - r.at > cl_line_limit) {
                return refuse(r, r.statements + 1, "a line longer than " + std::to_string(cl_line_limit) + " bytes",
                              {begin, stop - r.at}, error);
            }
            if (feed != nullptr) {
                std::size_t length = stop - r.at;
                if (length > 0 && begin[length - 1] == '\r') --length;
                r.line = std::string_view(begin, length);
                r.at = stop + 1;
                return take_line(r, statement, error);
            }
        }
        searched = r.got - r.at;
        if (!read_more(r)) return judge_end(r, statement, error);
    }
}

bool read_cl_file(std::FILE* file, ClFile& cl, ClReadError& error)
{
    cl = ClFile{};
    cl.line_begin.push_back(0);
    error = ClReadError{};
    // The reader is large: it lives on the heap.
    auto reader = std::make_unique<ClReader>();
    cl_reader_attach(*reader, file);
    ClStatement statement{};
    for (;;) {
        const ClNext next = cl_read_next(*reader, statement, error);
        if (next == ClNext::end) return true;
        if (next == ClNext::error) return false;
        cl.statements.push_back(statement);
        cl.text.append(reader->line);
        cl.line_begin.push_back(cl.text.size());
    }
}
