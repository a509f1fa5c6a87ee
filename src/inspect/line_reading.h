// What the converter makes of the letters of one block: which bytes stand in
// a comment (parenthesised, or after a ';' to the end of the line) or in
// other text that holds no words (a quoted string, a #region line, a system
// command line of $H, $X), which
// are names of parameters and O-words (#<depth>, o<name>), and, for each
// address letter, where it stands and how long a value text the converter
// takes after it. The word check, the dialect verdict and ncsplit's
// refusals all judge a block by this one reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "inspect/small_list.h"

// What a reading carries from one block to the next: a comment that a long
// line's cut leaves open goes on in the rest of the line.
struct LineCarry {
    bool in_comment;   // a parenthesised comment
    bool in_semicolon; // a ';' comment, which ends with the line
    bool in_line_text; // text of another kind that ends with the line: #region, a $ line
};

// A yes or no for every byte of a block: in place for a block of the
// converter's line buffer, on the heap only for a longer line.
struct ByteMarks {
    static constexpr std::size_t in_place = 128;
    bool first[in_place];
    std::vector<bool> all; // every mark of a line longer than in_place
    bool operator[](std::size_t at) const { return all.empty() ? first[at] : all[at]; }
};

struct LineReading {
    std::string_view text;  // the block as the converter reads it, without its line end
    std::size_t column;     // 1-based column where it starts in its line
    ByteMarks in_comment;   // per byte: in a comment of either kind, or in other text of no words
    ByteMarks in_name;      // per byte: in a name #<...> or o<...>
    std::size_t semicolon;  // where a ';' comment begins, or npos
    bool semicolon_carried; // the whole block is the rest of a ';' comment
    std::uint64_t bytes[2]; // which bytes below 128 occur in the block, bit c % 64 of word c / 64
    // For a block of at most ByteMarks::in_place bytes, every block the
    // converter reads: how often each byte below 128 occurs and where first,
    // so that a letter standing once is found without a search.
    bool counted;
    std::uint8_t count[128];
    std::uint8_t first_at[128];
};

// A block's first reading starts afresh when it is the start of a line.
LineReading read_line(std::string_view text, std::size_t column, LineCarry& carry);

struct LetterWord {
    std::size_t at;     // offset of the letter in the block
    std::size_t length; // of the value text the converter takes, 0 for none
    bool in_comment;
};

// The length of the value text after the byte at `at` that the converter
// would take for `letter`: 0 for none, or for one too long for its buffer.
std::size_t value_length_after(const LineReading& reading, std::size_t at, char letter);

// Every occurrence of `letter` (case matters), in order.
using LetterWords = SmallList<LetterWord, 8>;
LetterWords letter_words(const LineReading& reading, char letter);

// Whether the byte `c` occurs in the block at all; whether any of 'a' to 'z' does.
// Inline: asked several times per block by every check.
inline bool occurs(const LineReading& reading, char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 128) return reading.text.find(c) != std::string_view::npos;
    return (reading.bytes[byte / 64] >> (byte % 64) & 1) != 0;
}
bool holds_lower_case(const LineReading& reading);

// Whether a value text holds a digit. A loop, not a search for any of ten
// bytes: that costs a library call per byte of the text.
inline bool holds_digit(std::string_view value)
{
    for (const char c : value) {
        if (c >= '0' && c <= '9') return true;
    }
    return false;
}

// The word the converter takes for X, Y, Z, I, J or F: the first occurrence
// of the letter. False when the letter is absent.
bool taken_word(const LineReading& reading, char letter, LetterWord& word);

// The code of a G word as the converter converts it, or false for none.
bool word_code(const LineReading& reading, const LetterWord& word, int& code);

// Whether the capital at `at` stands in a run of letters that no value
// follows (GT, ENDIF, ATAN[): a keyword of an expression, not an address
// letter. ZF710 is a Z without its value before F710.
bool in_keyword(const LineReading& reading, std::size_t at);

// Whether the block holds an M code outside comments (M3, M98 P100,
// M862.1 A0): the other letters of such a block may be its parameters.
bool holds_m_code(const LineReading& reading);

// Whether `letter` stands outside comments with a value text that holds a digit.
bool has_value_word(const LineReading& reading, char letter);

// The codes of the G words outside comments that the converter converts, in order.
struct CodeWord {
    LetterWord word;
    int code;
};
using CodeWords = SmallList<CodeWord, 4>;
CodeWords block_codes(const LineReading& reading);

// A canned cycle: G73 to G89 but G80; a lathe cycle G70 to G72 when the
// block gives its profile with P or Q, or its cut with U, W, R or D.
bool is_cycle_code(const LineReading& reading, int code);
bool holds_cycle(const LineReading& reading);
