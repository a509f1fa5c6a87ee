#include "blocks/word_values.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten that single precision holds exactly.
constexpr float exact_powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

} // namespace

bool convert_float_word(const char* text, float& value)
{
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    const char* first = p;
    std::uint32_t mantissa = 0;
    int digits = 0;
    int fraction_digits = 0;
    while (is_digit(*p)) {
        if (mantissa != 0 || *p != '0') ++digits;
        mantissa = mantissa * 10u + static_cast<std::uint32_t>(*p++ - '0');
        if (digits > 7) break;
    }
    bool integer_part = p != first;
    if (digits <= 7 && *p == '.') {
        const char* fraction = ++p;
        while (digits <= 7 && is_digit(*p)) {
            if (mantissa != 0 || *p != '0') ++digits;
            mantissa = mantissa * 10u + static_cast<std::uint32_t>(*p++ - '0');
        }
        fraction_digits = static_cast<int>(p - fraction);
        if (!integer_part && fraction_digits == 0) return false;
    } else if (!integer_part) {
        return false;
    }
    if (digits <= 7 && !is_digit(*p) && fraction_digits <= 10) {
        // Both operands are exact floats, so the one correctly rounded
        // division gives the same single-precision value as the full reading.
        float magnitude = static_cast<float>(mantissa) / exact_powers[fraction_digits];
        value = negative ? -magnitude : magnitude;
        return true;
    }
    // Long value texts: the library reading, on the number's own text only
    // (value texts are at most 19 characters and hold no exponent).
    char number[24];
    std::size_t length = 0;
    const char* q = text;
    if (*q == '+' || *q == '-') number[length++] = *q++;
    while (is_digit(*q) && length < 22) number[length++] = *q++;
    if (*q == '.') {
        number[length++] = *q++;
        while (is_digit(*q) && length < 22) number[length++] = *q++;
    }
    number[length] = '\0';
    value = std::strtof(number, nullptr);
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
