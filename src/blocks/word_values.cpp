#include "blocks/word_values.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "blocks/read_word.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten that single precision holds exactly.
constexpr float exact_powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// The library's reading of the number text [begin, end), for the rare texts
// that the quick reading cannot take.
[[gnu::noinline]] float library_reading(const char* begin, const char* end)
{
    const std::string number(begin, end);
    return std::strtof(number.c_str(), nullptr);
}

} // namespace

namespace {

// What the number at the start of a text is, and where its characters end.
struct FloatReading {
    const char* end;
    bool number; // false when the text starts with no number
    float value;
};

FloatReading read_float_number(const char* text)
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

} // namespace

bool convert_float_word(const char* text, float& value)
{
    const FloatReading reading = read_float_number(text);
    if (reading.number) value = reading.value;
    return reading.number;
}

bool read_float_value_text(const char* text, std::size_t capacity, float& value)
{
    // The number's characters are the first of the value text, so the text
    // is measured on from where the number ends.
    const FloatReading reading = read_float_number(text);
    const std::size_t length = static_cast<std::size_t>(reading.end - text) + value_text_length(reading.end);
    if (length == 0 || length >= capacity) return false;
    if (reading.number) value = reading.value;
    return true;
}

bool convert_int_word(const char* text, int& value)
{
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!is_digit(*p)) return false;
    std::int64_t magnitude = 0;
    while (is_digit(*p)) {
        magnitude = magnitude * 10 + (*p++ - '0');
        if (magnitude > 2147483648LL) return false;
    }
    std::int64_t signed_value = negative ? -magnitude : magnitude;
    if (signed_value > 2147483647LL || signed_value < -2147483648LL) return false;
    value = static_cast<int>(signed_value);
    return true;
}
