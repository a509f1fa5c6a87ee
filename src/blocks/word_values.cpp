/*
 * Converts the leading number of a word's text to a float or an int, passing over whatever follows
 * it. Floats go through the inline reader, which comes back here for the texts it cannot compute
 * exactly.
 */
#include "blocks/word_values.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using word_values_detail::FloatReading;
using word_values_detail::is_digit;
using word_values_detail::read_float_number;

float word_values_detail::library_reading(const char* begin, const char* end)
{
    // The copy ends the text where the number ends, so strtof cannot read on into following
    // characters such as an exponent.
    const std::string number(begin, end);
    return std::strtof(number.c_str(), nullptr);
}

bool convert_float_word(const char* text, float& value)
{
    const FloatReading reading = read_float_number(text);
    if (reading.number) value = reading.value;
    return reading.number;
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
        // Tested after each digit, so the 64-bit magnitude cannot overflow. 2147483648 passes here
        // because it is valid after a minus; without one the next range test refuses it.
        if (magnitude > 2147483648LL) return false;
    }
    std::int64_t signed_value = negative ? -magnitude : magnitude;
    if (signed_value > 2147483647LL || signed_value < -2147483648LL) return false;
    value = static_cast<int>(signed_value);
    return true;
}
