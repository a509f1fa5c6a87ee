// Numbers of address words, converted from their value texts the way the
// part programs have always been read: a value text is taken as far as it
// forms a number.
#pragma once

#include <cstddef>

// "%f": [+-]?(digits[.digits]|.digits) rounded to single precision. Leaves
// `value` unchanged and returns false when the text starts with no number.
bool convert_float_word(const char* text, float& value);

// The value text of a word, at `text` just after its letter, read as
// convert_float_word reads it and measured in the same pass. Returns false,
// leaving `value` unchanged, when the word has no value text or one of
// `capacity` characters or more; true otherwise, with `value` unchanged when
// the value text forms no number.
inline bool read_float_value_text(const char* text, std::size_t capacity, float& value);

// "%d": [+-]?digits. Returns false and leaves `value` unchanged when the text
// starts with no number or the number does not fit an int.
bool convert_int_word(const char* text, int& value);

#include "blocks/word_values_inline.h"
