/*
 * Reads replies through a small look-ahead buffer that peek fills from a stream or a given text
 * and consume empties from the front. The number readers look ahead before taking anything but
 * white space, so that a reply that forms no number stays pending whole, sign included. Once a
 * number is recognised its digits are consumed to the end, even when it proves out of range. An
 * attach function has to run first, as it clears the counters peek relies on.
 */
#include "record/console_input.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The byte `offset` places ahead of the reading position, or -1 at the end.
int peek(ConsoleInput& in, std::size_t offset)
{
    while (in.count <= offset) {
        if (in.ended) return -1;
        if (in.file == nullptr) {
            if (in.text == nullptr || in.text_left == 0) return -1;
            in.ahead[in.count++] = *in.text++;
            --in.text_left;
            continue;
        }
        int c = std::getc(in.file);
        if (c == EOF) {
            // The end is remembered, so that a terminal is not asked again after its end-of-file
            // key.
            in.ended = true;
            return -1;
        }
        in.ahead[in.count++] = static_cast<char>(c);
    }
    return static_cast<unsigned char>(in.ahead[offset]);
}

void consume(ConsoleInput& in, std::size_t n)
{
    // `n` must not exceed the bytes already peeked, or the count would wrap around.
    for (std::size_t i = n; i < in.count; ++i) in.ahead[i - n] = in.ahead[i];
    in.count -= n;
}

// White space as the C locale knows it; bytes above 127 never are.
bool is_white(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

void skip_white(ConsoleInput& in)
{
    while (is_white(peek(in, 0))) consume(in, 1);
}

} // namespace

void console_input_attach(ConsoleInput& in, std::FILE* file)
{
    in.file = file;
    in.text = nullptr;
    in.text_left = 0;
    in.ended = false;
    in.count = 0;
}

void console_input_attach_text(ConsoleInput& in, std::string_view text)
{
    // This call clears the text fields, so it comes before they are set. The bytes are not copied
    // and must outlive the reading.
    console_input_attach(in, nullptr);
    in.text = text.data();
    in.text_left = text.size();
}

bool read_reply_word(ConsoleInput& in, char* word, std::size_t capacity, bool& cut)
{
    skip_white(in);
    const bool given = peek(in, 0) >= 0;
    std::size_t length = 0;
    cut = false;
    for (int c = peek(in, 0); c >= 0 && !is_white(c); c = peek(in, 0)) {
        // One place is kept for the terminating zero, so capacity must be at least 1: with 4,
        // "abcde" gives "abc" and sets `cut`, and "de" is consumed too.
        if (length + 1 < capacity)
            word[length++] = static_cast<char>(c);
        else
            cut = true;
        consume(in, 1);
    }
    word[length] = '\0';
    return given;
}

ReplyNumber read_reply_int(ConsoleInput& in, int& value)
{
    skip_white(in);
    if (peek(in, 0) < 0) return ReplyNumber::input_ended;
    std::size_t sign = (peek(in, 0) == '+' || peek(in, 0) == '-') ? 1 : 0;
    if (!is_digit(peek(in, sign))) return ReplyNumber::no_number;
    bool negative = sign != 0 && peek(in, 0) == '-';
    consume(in, sign);
    long long magnitude = 0;
    bool overflow = false;
    for (int c = peek(in, 0); is_digit(c); c = peek(in, 0)) {
        if (!overflow) {
            magnitude = magnitude * 10 + (c - '0');
            // 2147483648 is let through here because it is in range with a minus; without one it
            // is refused below. Past it the sum stops growing, while the digits are still
            // consumed.
            if (magnitude > 2147483648LL) overflow = true;
        }
        consume(in, 1);
    }
    if (negative) magnitude = -magnitude;
    if (overflow || magnitude > 2147483647LL) return ReplyNumber::out_of_range;
    value = static_cast<int>(magnitude);
    return ReplyNumber::taken;
}

ReplyNumber read_reply_float(ConsoleInput& in, float& value)
{
    skip_white(in);
    if (peek(in, 0) < 0) return ReplyNumber::input_ended;
    std::size_t sign = (peek(in, 0) == '+' || peek(in, 0) == '-') ? 1 : 0;
    bool digit_first = is_digit(peek(in, sign));
    if (!digit_first && !(peek(in, sign) == '.' && is_digit(peek(in, sign + 1)))) return ReplyNumber::no_number;

    // The number is carried to strtof as 0.DIGITS e POINT: leading zeros are
    // dropped and the digits beyond the first `keep` significant ones are kept
    // as one sticky digit, which decides any rounding just as well, so that an
    // endless reply needs no endless memory.
    constexpr std::size_t keep = 800;
    constexpr long long exponent_limit = 1000000000000000LL;
    bool negative = sign != 0 && peek(in, 0) == '-';
    consume(in, sign);
    std::string digits;
    bool sticky = false;
    long long point = 0;
    // `point` is the power of ten that goes with 0.DIGITS: 12.5 gives digits 125 and point 2, 0.05
    // gives digits 5 and point -1. Whole-number digits past `keep` still raise it, since they
    // count for the size.
    auto take = [&](int c, bool fraction) {
        if (digits.empty() && c == '0') {
            if (fraction) --point;
            return;
        }
        if (digits.size() < keep)
            digits += static_cast<char>(c);
        else if (c != '0')
            sticky = true;
        if (!fraction) ++point;
    };
    for (int c = peek(in, 0); is_digit(c); c = peek(in, 0)) {
        take(c, false);
        consume(in, 1);
    }
    if (peek(in, 0) == '.') {
        consume(in, 1);
        for (int c = peek(in, 0); is_digit(c); c = peek(in, 0)) {
            take(c, true);
            consume(in, 1);
        }
    }

    // An exponent belongs to the number only when a digit follows the e.
    int e = peek(in, 0);
    if (e == 'e' || e == 'E') {
        std::size_t exp_sign = (peek(in, 1) == '+' || peek(in, 1) == '-') ? 1 : 0;
        if (is_digit(peek(in, 1 + exp_sign))) {
            bool negative_exponent = exp_sign != 0 && peek(in, 1) == '-';
            consume(in, 1 + exp_sign);
            long long magnitude = 0;
            for (int c = peek(in, 0); is_digit(c); c = peek(in, 0)) {
                // Growth stops at the limit, which keeps the magnitude below 10^16 and long long
                // from overflowing however many digits follow.
                if (magnitude < exponent_limit) magnitude = magnitude * 10 + (c - '0');
                consume(in, 1);
            }
            point += negative_exponent ? -magnitude : magnitude;
        }
    }

    std::string text = negative ? "-0." : "0.";
    if (digits.empty()) {
        text += '0';
    } else {
        text += digits;
        if (sticky) text += '1';
        text += 'e' + std::to_string(point);
    }
    float parsed = std::strtof(text.c_str(), nullptr);
    // A number too large is refused, but one too small for a float comes back as zero or close to
    // it and is taken.
    if (std::isinf(parsed)) return ReplyNumber::out_of_range;
    value = parsed;
    return ReplyNumber::taken;
}

bool reply_ends_here(ConsoleInput& in)
{
    const int c = peek(in, 0);
    return c < 0 || is_white(c);
}

std::string peek_reply_word(ConsoleInput& in, std::size_t limit)
{
    constexpr std::size_t most = 48;
    // The loop below peeks at offset `limit` to see whether the word goes on, so the buffer has to
    // hold most + 1 bytes.
    static_assert(most < sizeof ConsoleInput::ahead);
    if (limit > most) limit = most;
    skip_white(in);
    std::string word;
    std::size_t at = 0;
    for (int c = peek(in, at); c >= 0 && !is_white(c); c = peek(in, ++at)) {
        if (at == limit) {
            word += "...";
            break;
        }
        word += static_cast<char>(c);
    }
    return word;
}

void discard_typed_line(ConsoleInput& in)
{
    // At a terminal with nothing pending this waits for a new line, so the line end of the last
    // reply should still be unread.
    for (int c = peek(in, 0); c >= 0; c = peek(in, 0)) {
        consume(in, 1);
        if (c == '\n') break;
    }
}
