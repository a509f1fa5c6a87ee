#include "inspect/plain_block.h"

#include <cstddef>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// What a byte of a plain block is: 0 none of its bytes, 1 a letter of a
// word, 2 a blank. One look per byte: the block loop asks for every block.
struct ByteClasses {
    unsigned char of[256] = {};
    constexpr ByteClasses()
    {
        for (const char c : {'X', 'Y', 'Z', 'G', 'I', 'J', 'F', 'N'}) of[static_cast<unsigned char>(c)] = 1;
        of[static_cast<unsigned char>(' ')] = 2;
    }
};
constexpr ByteClasses classes;

} // namespace

bool plain_block(std::string_view text, bool arc_mode)
{
    // The first X, Y and Z: a move to zero needs every one of them at 0.
    bool axis_seen[3] = {false, false, false};
    bool some_axis_moves = false;
    bool feed = false, dwell = false;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        const unsigned char of = classes.of[static_cast<unsigned char>(c)];
        if (of == 2) {
            ++i;
            continue;
        }
        if (of == 0) return false; // any other byte: read the block
        const int axis = c >= 'X' ? c - 'X' : -1;
        // The value: digits, a minus before them but for G and N, and
        // nothing else of a value's bytes after them.
        std::size_t at = i + 1;
        if (at < n && text[at] == '-' && c != 'G' && c != 'N') ++at;
        const std::size_t digits_at = at;
        int value = 0;
        bool nonzero = false;
        while (at < n && is_digit(text[at])) {
            nonzero = nonzero || text[at] != '0';
            if (value < 1000) value = value * 10 + (text[at] - '0');
            ++at;
        }
        const std::size_t digits = at - digits_at;
        if (digits == 0 || at - (i + 1) >= 12) return false;
        if (at < n && (text[at] == '-' || text[at] == '+' || text[at] == '.')) return false;
        if (c == 'G') {
            if (!((value >= 0 && value <= 4) || (value >= 17 && value <= 19))) return false;
            dwell = dwell || value == 4;
        }
        if (c == 'F') feed = true;
        if (axis >= 0 && !axis_seen[axis]) {
            axis_seen[axis] = true;
            some_axis_moves = some_axis_moves || nonzero;
        }
        i = at;
    }
    const bool any_axis = axis_seen[0] || axis_seen[1] || axis_seen[2];
    // No straight move to zero: none in arc mode, in a dwell or with a feed
    // word, none without an axis word, and none where an axis moves.
    return arc_mode || dwell || feed || !any_axis || some_axis_moves;
}
