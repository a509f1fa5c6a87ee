/*
 * Turns command line text into coordinates, start points and controller codes. Each coordinate
 * goes through a ConsoleInput attached to its text and from there to the reply reader, and
 * whatever that leaves unread refuses it. The point readers cut their text into three such words
 * and differ only in what becomes of a number out of range. Results are stored only once the whole
 * text has been accepted.
 */
#include "options/reply_text.h"

#include <cstddef>
#include <limits>

#include "record/console_input.h"
#include "record/conversion_state.h"

bool is_one_reply_word(std::string_view text)
{
    if (text.empty()) return false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') return false;
    }
    return true;
}

namespace {

// A coordinate as the dialogue reads a typed one; with `beyond_to_infinity`
// a number beyond single precision is the infinity it rounds to instead of
// refused.
bool read_coordinate(std::string_view text, bool beyond_to_infinity, float& value)
{
    if (!is_one_reply_word(text)) return false;
    ConsoleInput in{};
    console_input_attach_text(in, text);
    float read = 0;
    const ReplyNumber number = read_reply_float(in, read);
    if (number == ReplyNumber::out_of_range && beyond_to_infinity) {
        constexpr float infinity = std::numeric_limits<float>::infinity();
        // The word test above rules out empty text, so front() is valid; its sign chooses which
        // infinity.
        read = text.front() == '-' ? -infinity : infinity;
    } else if (number != ReplyNumber::taken) {
        return false;
    }
    if (!reply_ends_here(in)) return false; // text after the number
    value = read;
    return true;
}

bool read_point(std::string_view text, bool beyond_to_infinity, float& x, float& y, float& z)
{
    // Between the three numbers a comma, blanks, or a comma with blanks
    // around it: 1.5,2,3 and 1.5, 2, 3 and "1.5 2 3" are one point.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    float read[3] = {};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t begin = at;
        while (at < text.size() && text[at] != ',' && !blank(text[at])) ++at;
        // An empty piece fails here, which refuses a leading blank or comma and the doubled comma
        // of 1,,3.
        if (!read_coordinate(text.substr(begin, at - begin), beyond_to_infinity, read[i])) return false;
        const std::size_t end = at;
        while (at < text.size() && blank(text[at])) ++at;
        if (at < text.size() && text[at] == ',') {
            ++at;
            while (at < text.size() && blank(text[at])) ++at;
        }
        const bool last = i == 2;
        // The text must end with the third number and no sooner: 1,2 and 1,2, end at the second,
        // 1,2,3,4 runs on past the third, and a blank or comma after the third leaves `end` short
        // of `at`.
        if (last != (at == text.size()) || (last && end != at)) return false;
    }
    x = read[0];
    y = read[1];
    z = read[2];
    return true;
}

} // namespace

bool read_reply_coordinate(std::string_view text, float& value) { return read_coordinate(text, false, value); }

bool read_start_point(std::string_view text, float& x, float& y, float& z) { return read_point(text, false, x, y, z); }

bool read_written_start_point(std::string_view text, float& x, float& y, float& z)
{
    return read_point(text, true, x, y, z);
}

bool read_controller_reply(std::string_view text, int& controller)
{
    if (text == "1" || text == "H33" || text == "h33")
        controller = controller_h33;
    else if (text == "2" || text == "H55" || text == "h55")
        controller = controller_h55;
    else
        return false;
    return true;
}
