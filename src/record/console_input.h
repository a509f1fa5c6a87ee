// The operator's replies, read as words from one pending standard input:
// white space (line ends included) is skipped before a reply, a reply ends
// before the next white space, and whatever follows it stays pending for the
// next question. A reply that is not a number where a number is asked for is
// not consumed.
#pragma once

#include <cstddef>
#include <cstdio>

struct ConsoleInput {
    std::FILE* file;
    bool ended;
    std::size_t count;  // bytes looked at but not yet consumed
    char ahead[8];
};

void console_input_attach(ConsoleInput& in, std::FILE* file);

// Reads one word into `word` (room for `capacity` bytes, terminated). When the
// word is longer than capacity - 1 it is cut there, the rest of the word is
// discarded and `cut` is set. At the end of the input the word is empty.
void read_reply_word(ConsoleInput& in, char* word, std::size_t capacity, bool& cut);

// Decimal integer, [+-]?digits. Leaves `value` unchanged when no number forms
// (then nothing but the leading white space is consumed) or when the number
// does not fit an int (then it is consumed).
void read_reply_int(ConsoleInput& in, int& value);

// Decimal number [+-]?(digits[.[digits]]|.digits)([eE][+-]?digits)?, rounded
// once to single precision straight from its text. Leaves `value` unchanged
// when no number forms or when it rounds to infinity.
void read_reply_float(ConsoleInput& in, float& value);
