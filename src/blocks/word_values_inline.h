// The single-precision reading of a value text, inline in the block reader,
// which reads every coordinate and feed of the part program through it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "blocks/read_word.h"

namespace word_values_detail {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten that single precision holds exactly.
inline constexpr float exact_powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// The library's reading of the number text [begin, end), for the rare texts
// that the quick reading cannot take.
[[gnu::noinline]] float library_reading(const char* begin, const char* end);

// What the number at the start of a text is, and where its characters end.
struct FloatReading {
    const char* end;
    bool number; // false when the text starts with no number
    float value;
};

inline FloatReading read_float_number(const char* text)
{
    // Signs come and go from word to word: no branch on them.
    const bool negative = *text == '-';
    const char* p = text + ((negative || *text == '+') ? 1 : 0);
    // Value texts hold at most 19 characters, so all their digits fit 64 bits.
    std::uint64_t mantissa = 0;
    const char* integer = p;
    while (is_digit(*p)) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p++ - '0');
    const bool integer_digits = p != integer;
    int fraction_digits = 0;
    if (*p == '.') {
        const char* fraction = ++p;
        while (is_digit(*p)) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p++ - '0');
        fraction_digits = static_cast<int>(p - fraction);
    }
    if (!integer_digits && fraction_digits == 0) return {p, false, 0};
    if (p - text > 19) return {p, true, library_reading(text, p)};
    float magnitude = 0;
    if (fraction_digits == 0) {
        // One correctly rounded conversion of the exact integer.
        magnitude = static_cast<float>(mantissa);
    } else if (mantissa <= (1u << 24) && fraction_digits <= 10) {
        // Both operands are exact floats, so the one correctly rounded
        // division gives the same single-precision value as the full reading.
        magnitude = static_cast<float>(mantissa) / exact_powers[fraction_digits];
    } else {
        return {p, true, library_reading(text, p)};
    }
    const std::uint32_t sign = negative ? 0x80000000u : 0;
    return {p, true, std::bit_cast<float>(std::bit_cast<std::uint32_t>(magnitude) ^ sign)};
}

} // namespace word_values_detail

inline bool read_float_value_text(const char* text, std::size_t capacity, float& value)
{
    // The number's characters are the first of the value text, so the text
    // is measured on from where the number ends.
    const word_values_detail::FloatReading reading = word_values_detail::read_float_number(text);
    const std::size_t length = static_cast<std::size_t>(reading.end - text) + value_text_length(reading.end);
    if (length == 0 || length >= capacity) return false;
    if (reading.number) value = reading.value;
    return true;
}
