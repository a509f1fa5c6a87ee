#include "inspect/plain_block.h"

#include <cstddef>

namespace {

// What a byte of a plain block is. Everything else, a sign or a point after
// a value included, makes the block one to read. One look per byte: the
// block loop asks for every block.
enum ByteClass : unsigned char { other, blank, code, axis, word };

struct ByteClasses {
    unsigned char of[256] = {};
    constexpr ByteClasses()
    {
        of[static_cast<unsigned char>(' ')] = blank;
        of[static_cast<unsigned char>('G')] = code;
        for (const char c : {'X', 'Y', 'Z'}) of[static_cast<unsigned char>(c)] = axis;
        for (const char c : {'I', 'J', 'F', 'N'}) of[static_cast<unsigned char>(c)] = word;
    }
};
constexpr ByteClasses classes;

} // namespace

bool plain_block(std::string_view text, bool arc_mode)
{
    // The first X, Y and Z: a move to zero needs every one of them at 0.
    bool axis_seen[3] = {false, false, false};
    bool some_axis_moves = false;
    bool dwell = false;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char letter = *p;
        const unsigned char of = classes.of[static_cast<unsigned char>(letter)];
        if (of == blank) {
            ++p;
            continue;
        }
        if (of == other) return false;
        ++p;
        // The value: digits, after a minus but for G and N. Whatever follows
        // is a blank, a letter or the end: a sign or a point there is read.
        if (p < end && *p == '-' && letter != 'G' && letter != 'N') ++p;
        const char* const digits = p;
        unsigned any_digit = 0;
        while (p < end && static_cast<unsigned char>(*p - '0') < 10) {
            any_digit |= static_cast<unsigned char>(*p - '0');
            ++p;
        }
        // A value text too long for the converter's buffer is none at all.
        if (p == digits || p - digits > 10) return false;
        if (of == code) {
            // G0 to G4 and G17 to G19; a longer text is read.
            if (p - digits > 3) return false;
            int value = 0;
            for (const char* d = digits; d < p; ++d) value = value * 10 + (*d - '0');
            if (!((value >= 0 && value <= 4) || (value >= 17 && value <= 19))) return false;
            dwell = dwell || value == 4;
        } else if (of == axis) {
            const int k = letter - 'X';
            if (!axis_seen[k]) {
                axis_seen[k] = true;
                some_axis_moves = some_axis_moves || any_digit != 0;
            }
        }
    }
    const bool any_axis = axis_seen[0] || axis_seen[1] || axis_seen[2];
    // No straight move to zero: none in arc mode or in a dwell, none without
    // an axis word, and none where an axis moves. One with a feed word is
    // read: the feed may be all it sets.
    return arc_mode || dwell || !any_axis || some_axis_moves;
}
