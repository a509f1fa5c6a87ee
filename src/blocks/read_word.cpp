#include "blocks/read_word.h"

#include <cstring>

namespace {

bool is_value_char(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

} // namespace

int read_word(const char* text, char letter, char* buffer, std::size_t capacity)
{
    const char* found = std::strchr(text, letter);
    if (found == nullptr) return 0;
    const char* value = found + 1;
    std::size_t count = 0;
    while (is_value_char(value[count])) ++count;
    // An overlong value text is no value text: cutting it would invent a number.
    if (count == 0 || count >= capacity) return 0;
    std::memcpy(buffer, value, count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}
