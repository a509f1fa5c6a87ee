// The point statement and the coordinate texts of every statement, inline
// where they are written: most of the converter's time is spent here.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "clfile/cl_output.h"
#include "clfile/number_text.h"
#include "clfile/statement_texts.h"

namespace statement_detail {

// "x,y," of a statement's coordinates.
inline char* put_xy(char* at, double x, double y)
{
    at = put_fixed_in_room(at, x, coordinate_decimals);
    *at++ = ',';
    at = put_fixed_in_room(at, y, coordinate_decimals);
    *at++ = ',';
    return at;
}

// A point's Z, its text taken from the last one when it is unchanged.
inline char* put_point_z(ClOutput& out, char* at, double z)
{
    const auto z_bits = std::bit_cast<std::uint64_t>(z);
    if (out.z_length == 0 || out.z_bits != z_bits) {
        out.z_length = static_cast<std::size_t>(put_fixed_in_room(out.z_text, z, coordinate_decimals) - out.z_text);
        out.z_bits = z_bits;
    }
    // The statement's reserved room takes a fixed copy of a short text: the
    // copy stays within the Z text it reads and within the room of the number
    // it writes.
    constexpr std::size_t short_text = 16;
    static_assert(short_text <= sizeof(ClOutput::z_text) && short_text <= number_text_capacity);
    if (out.z_length <= short_text)
        std::memcpy(at, out.z_text, short_text);
    else
        std::memcpy(at, out.z_text, out.z_length);
    return at + out.z_length;
}

inline void finish_line(ClOutput& out, char* at) { cl_commit(out, put_text(at, line_end)); }

} // namespace statement_detail

// The word, then three numbers, each followed by a comma or the line end.
static_assert(point_word.size() + 3 * (number_text_capacity + 1) + line_end.size() <= cl_statement_capacity);

inline void write_point_statement(ClOutput& out, double x, double y, double z)
{
    char* at = statement_detail::put_xy(put_text(cl_reserve(out), point_word), x, y);
    statement_detail::finish_line(out, statement_detail::put_point_z(out, at, z));
}

inline void write_point_statement(ClOutput& out, Hundredths x, Hundredths y, double z)
{
    char* at = put_hundredths_in_room(put_text(cl_reserve(out), point_word), x);
    *at++ = ',';
    at = put_hundredths_in_room(at, y);
    *at++ = ',';
    statement_detail::finish_line(out, statement_detail::put_point_z(out, at, z));
}
