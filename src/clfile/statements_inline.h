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

// The text of a point's Z in out.z_text, kept from the last one when it is
// unchanged.
inline void update_z_text(ClOutput& out, double z)
{
    const auto z_bits = std::bit_cast<std::uint64_t>(z);
    if (out.z_length == 0 || out.z_bits != z_bits) {
        out.z_length = static_cast<std::size_t>(put_fixed_in_room(out.z_text, z, coordinate_decimals) - out.z_text);
        out.z_bits = z_bits;
    }
}

// The statement's reserved room takes a fixed copy of a short text: the copy
// stays within the Z text it reads and within the room of the number it
// writes.
inline constexpr std::size_t short_text = 16;
static_assert(short_text <= sizeof(ClOutput::z_text) && short_text <= number_text_capacity);

// A point's Z.
inline char* put_point_z(ClOutput& out, char* at, double z)
{
    update_z_text(out, z);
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

inline void write_point_statement(ClOutput& out, HundredthsPair xy, double z)
{
    char* at = put_hundredths_pair_in_room(put_text(cl_reserve(out), point_word), xy, ',');
    *at++ = ',';
    statement_detail::finish_line(out, statement_detail::put_point_z(out, at, z));
}

// Points of rounded X and Y at one height: the statements of at most
// point_statement_run points written in one reserved room, the Z text and
// the line end after it taken once for all of them.
inline constexpr int point_statement_run = 16;

inline void write_point_statements(ClOutput& out, const HundredthsPair* points, int count, double z)
{
    using namespace statement_detail;
    update_z_text(out, z);
    if (out.z_length > short_text) {
        for (int i = 0; i < count; ++i) write_point_statement(out, points[i], z);
        return;
    }
    // ",Z" and the line end, copied whole after each point's X and Y: a
    // statement takes the word, two numbers of at most ten bytes with their
    // commas and this, 11 + 22 + 18 = 51 bytes, and may change bytes up to
    // 64 from its start.
    constexpr std::size_t tail_room = 24;
    static_assert(1 + short_text + line_end.size() <= tail_room);
    constexpr std::size_t statement_room = 64;
    static_assert(point_word.size() + 1 + 2 * number_text_in_room_reach <= statement_room &&
                  point_word.size() + 2 * (1 + 6 + 1 + 2) + 1 + tail_room <= statement_room);
    static_assert(point_statement_run * statement_room <= cl_statement_capacity);
    NC2CL_ASSERT(count >= 0 && count <= point_statement_run);
    char tail[tail_room];
    tail[0] = ',';
    std::memcpy(tail + 1, out.z_text, short_text);
    put_text(tail + 1 + out.z_length, line_end);
    const std::size_t tail_length = 1 + out.z_length + line_end.size();
    // The tail and the word as words of their own, so that they stay in
    // registers while the statements are stored.
    std::uint64_t tail_words[tail_room / 8];
    std::memcpy(tail_words, tail, tail_room);
    const std::uint64_t tail_0 = tail_words[0];
    const std::uint64_t tail_1 = tail_words[1];
    const std::uint64_t tail_2 = tail_words[2];
    static_assert(tail_room == 3 * 8 && point_word.size() == 8 + 3);
    std::uint64_t word_start = 0;
    std::uint32_t word_end = 0;
    std::memcpy(&word_start, point_word.data(), 8);
    std::memcpy(&word_end, point_word.data() + 7, 4);
    char* at = cl_reserve(out);
    for (int i = 0; i < count; ++i) {
        std::memcpy(at, &word_start, 8);
        std::memcpy(at + 7, &word_end, 4);
        at = put_hundredths_pair_in_room(at + point_word.size(), points[i], ',');
        std::memcpy(at, &tail_0, 8);
        std::memcpy(at + 8, &tail_1, 8);
        std::memcpy(at + 16, &tail_2, 8);
        at += tail_length;
    }
    cl_commit(out, at);
}
