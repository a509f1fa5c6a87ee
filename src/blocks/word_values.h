// Numbers of address words, converted from their value texts the way the
// part programs have always been read: a value text is taken as far as it
// forms a number.
#pragma once

// "%f": [+-]?(digits[.digits]|.digits) rounded to single precision. Leaves
// `value` unchanged and returns false when the text starts with no number.
bool convert_float_word(const char* text, float& value);

// "%d": [+-]?digits. Returns false and leaves `value` unchanged when the text
// starts with no number or the number does not fit an int.
bool convert_int_word(const char* text, int& value);
