// The operator's replies, read as words from one pending standard input:
// white space (line ends included) is skipped before a reply, a reply ends
// before the next white space, and whatever follows it stays pending for the
// next question. A reply that is not a number where a number is asked for is
// not consumed.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

struct ConsoleInput {
    std::FILE* file;
    const char* text; // replies given as one text instead of a stream (a command line's)
    std::size_t text_left;
    bool ended;
    std::size_t count; // bytes looked at but not yet consumed
    char ahead[64];
};

void console_input_attach(ConsoleInput& in, std::FILE* file);

// Reads the replies from `text` instead, by the same rules.
void console_input_attach_text(ConsoleInput& in, std::string_view text);

// What a numeric reply came to.
enum class ReplyNumber {
    taken,        // the number is in the field
    no_number,    // no number forms here: nothing but white space was consumed
    out_of_range, // a number beyond the field's range: consumed, the field unchanged
    input_ended,  // nothing but white space was left: the input ended before the reply
};

// Reads one word into `word` (room for `capacity` bytes, terminated). When the
// word is longer than capacity - 1 it is cut there, the rest of the word is
// discarded and `cut` is set. False when the input ended before the word:
// then the word is empty.
bool read_reply_word(ConsoleInput& in, char* word, std::size_t capacity, bool& cut);

// Decimal integer, [+-]?digits. Leaves `value` unchanged unless the number
// is taken.
ReplyNumber read_reply_int(ConsoleInput& in, int& value);

// Decimal number [+-]?(digits[.[digits]]|.digits)([eE][+-]?digits)?, rounded
// once to single precision straight from its text; out of range when it
// rounds to infinity. Leaves `value` unchanged unless the number is taken.
ReplyNumber read_reply_float(ConsoleInput& in, float& value);

// True when the reply just read ends here: white space or the end of the input follows.
bool reply_ends_here(ConsoleInput& in);

// The next reply as far as its first `limit` bytes (at most 48), "..." after
// them when it goes on, without consuming it; white space before it is
// skipped. For naming a reply in a message.
std::string peek_reply_word(ConsoleInput& in, std::size_t limit);

// Drops what is left of the line typed, its line end included.
void discard_typed_line(ConsoleInput& in);
