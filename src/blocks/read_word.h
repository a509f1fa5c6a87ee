// Address words of a block: a capital letter followed by its value text.
#pragma once

#include <cstddef>

// Finds the first occurrence of `letter` in `text` and copies the value text
// that follows it (digits, '+', '-', '.') into `buffer`, terminated. Returns
// the length of the value text, or 0 when the letter is absent, is not
// followed by a value text, or the value text does not fit `capacity` - 1
// characters; then the buffer is left untouched. Only the first occurrence of
// the letter is examined.
int read_word(const char* text, char letter, char* buffer, std::size_t capacity);

// The room the converter gives a value text and its terminator: a longer
// text counts as no value at all.
inline constexpr std::size_t coordinate_value_capacity = 20; // X, Y, Z, I, J
inline constexpr std::size_t code_value_capacity = 12;       // F, G

// The same for a letter already found: `letter_at` points at it.
int read_word_value(const char* letter_at, char* buffer, std::size_t capacity);

inline bool is_value_char(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

// Length of the value text at the start of `text`.
inline std::size_t value_text_length(const char* text)
{
    std::size_t count = 0;
    while (is_value_char(text[count])) ++count;
    return count;
}
