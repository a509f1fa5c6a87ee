#include "blocks/read_word.h"

#include <cstring>

int read_word_value(const char* letter_at, char* buffer, std::size_t capacity)
{
    const char* value = letter_at + 1;
    const std::size_t count = value_text_length(value);
    // An overlong value text is no value text: cutting it would invent a number.
    if (count == 0 || count >= capacity) return 0;
    for (std::size_t i = 0; i < count; ++i) buffer[i] = value[i]; // a few bytes: no library call
    buffer[count] = '\0';
    return static_cast<int>(count);
}

int read_word(const char* text, char letter, char* buffer, std::size_t capacity)
{
    const char* found = std::strchr(text, letter);
    return found != nullptr ? read_word_value(found, buffer, capacity) : 0;
}
