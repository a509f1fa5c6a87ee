#include "blocks/word_values.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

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

bool convert_float_word(const char* text, float& value)
{
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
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
    if (!integer_digits && fraction_digits == 0) return false;
    float magnitude = 0;
    if (p - text > 19) {
        value = library_reading(text, p);
        return true;
    }
    if (fraction_digits == 0) {
        // One correctly rounded conversion of the exact integer.
        magnitude = static_cast<float>(mantissa);
    } else if (mantissa <= (1u << 24) && fraction_digits <= 10) {
        // Both operands are exact floats, so the one correctly rounded
        // division gives the same single-precision value as the full reading.
        magnitude = static_cast<float>(mantissa) / exact_powers[fraction_digits];
    } else {
        value = library_reading(text, p);
        return true;
    }
    value = negative ? -magnitude : magnitude;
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
