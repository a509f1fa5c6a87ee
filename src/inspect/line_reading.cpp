/*
 * Turns the text of one block into a LineReading in a single call of read_line, and answers every
 * later question about letters, values and codes from that reading. The table of occurring bytes
 * lets a query for an absent letter end at once; words found are then judged by the comment and
 * name marks. LineCarry is updated by read_line, so the blocks of a line must be read in order
 * with the same carry. The reading only views the text, which must outlive it.
 */
#include "inspect/line_reading.h"

#include <initializer_list>
#include <string>

#include "blocks/read_word.h"
#include "blocks/word_values.h"

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::size_t capacity_of(char letter)
{
    return letter == 'F' || letter == 'G' ? code_value_capacity : coordinate_value_capacity;
}

// The capacity is one more than the longest value taken: with a capacity of 8, seven characters
// give 7 and eight give 0. An overlong value thus looks the same as a missing one.
std::size_t value_length(std::string_view text, std::size_t letter_at, std::size_t capacity)
{
    std::size_t n = 0;
    while (letter_at + 1 + n < text.size() && is_value_char(text[letter_at + 1 + n])) ++n;
    return n >= capacity ? 0 : n;
}

// Every mark no, for a block of `size` bytes: the marks in place start so.
void clear_marks(ByteMarks& marks, std::size_t size)
{
    // A short block needs no work, because read_line value-initialises the reading and the marks
    // in place are already false. Filling `all` is also what switches ByteMarks to the heap.
    if (size > ByteMarks::in_place) marks.all.assign(size, false);
}

void set_mark(ByteMarks& marks, std::size_t at, bool value)
{
    if (marks.all.empty())
        marks.first[at] = value;
    else
        marks.all[at] = value;
}

// Names of parameters (#<depth>) and O-words (o<name>) run to their '>'.
void mark_names(LineReading& r)
{
    // Must run after the comment marks are set, since a name inside a comment is passed over.
    if (!occurs(r, '<')) return;
    const std::string_view t = r.text;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (r.in_comment[i] || t[i + 1] != '<') continue;
        if (t[i] != '#' && t[i] != 'o' && t[i] != 'O') continue;
        const std::size_t end = t.find('>', i + 2);
        // A name without its '>' takes the rest of the block.
        const std::size_t last = end == std::string_view::npos ? t.size() : end + 1;
        for (std::size_t k = i; k < last; ++k) set_mark(r.in_name, k, true);
        // The loop's own step goes past the name: for #<depth> at 0 the '>' is at 7, last is 8, i
        // becomes 7 and the search resumes at 8.
        i = last - 1;
    }
}

} // namespace

LineReading read_line(std::string_view text, std::size_t column, LineCarry& carry)
{
    // Only a new line clears the carry; a block starting at a later column inherits what the line
    // left open.
    if (column == 1) carry = LineCarry{};
    LineReading r{};
    r.text = text;
    r.column = column;
    r.semicolon = std::string_view::npos;
    // Taken before the scan below, which may open a ';' comment of this block's own.
    r.semicolon_carried = carry.in_semicolon;
    clear_marks(r.in_comment, text.size());
    clear_marks(r.in_name, text.size());
    r.counted = text.size() <= ByteMarks::in_place;
    if (r.counted) {
        // From the last byte back, so that the first occurrence is the one left.
        static_assert(ByteMarks::in_place <= 255);
        for (std::size_t i = text.size(); i-- > 0;) {
            const auto byte = static_cast<unsigned char>(text[i]);
            // Bytes from 128 up have no place in the tables; occurs searches the text for them
            // instead.
            if (byte >= 128) continue;
            // 'X' is 88, so it sets bit 24 of word 1.
            r.bytes[byte / 64] |= std::uint64_t{1} << (byte % 64);
            ++r.count[byte];
            r.first_at[byte] = static_cast<std::uint8_t>(i);
        }
    } else {
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 128) r.bytes[byte / 64] |= std::uint64_t{1} << (byte % 64);
        }
    }
    // The common block, with no comment open and none beginning: every mark
    // stays no, as the marks start, and the byte table is full.
    if (!carry.in_comment && !carry.in_semicolon && !carry.in_line_text && !occurs(r, ';') && !occurs(r, '(') &&
        !occurs(r, '"') && !occurs(r, '#') && !occurs(r, '$')) {
        // The carry can stay as it is here: all its flags are false and nothing in the block sets
        // one.
        mark_names(r);
        return r;
    }
    // A line that begins with '$' is a system command ($H, $X), no block.
    if (column == 1) {
        std::size_t p = 0;
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
        if (p < text.size() && text[p] == '$') carry.in_line_text = true;
    }
    // Not part of the carry: a quote left open ends with the block.
    bool in_quote = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Judged before this byte takes effect, so a ';', '#' or '"' inside a comment or quote
        // opens nothing.
        const bool outside = !carry.in_comment && !carry.in_semicolon && !carry.in_line_text && !in_quote;
        if (outside && text[i] == ';') {
            carry.in_semicolon = true;
            r.semicolon = i;
        }
        // #region, #endregion: a '#' before a letter names no parameter.
        if (outside && text[i] == '#' && i + 1 < text.size() && is_letter(text[i + 1])) carry.in_line_text = true;
        // Remembered so that the opening quote is not taken for the closing one further down.
        const bool quote_begins = outside && text[i] == '"';
        if (quote_begins) in_quote = true;
        if (!carry.in_semicolon && !carry.in_line_text && !in_quote && text[i] == '(') carry.in_comment = true;
        // Marked before the closing tests, so that the ')' or '"' that ends a stretch still
        // belongs to it. Comments do not nest: in (A(B)C the C is outside.
        set_mark(r.in_comment, i, carry.in_comment || carry.in_semicolon || carry.in_line_text || in_quote);
        if (in_quote && !quote_begins && text[i] == '"') in_quote = false;
        if (text[i] == ')') carry.in_comment = false;
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 128) r.bytes[byte / 64] |= std::uint64_t{1} << (byte % 64);
    }
    mark_names(r);
    return r;
}

// The byte table covers the whole text, so a small letter in a comment counts too.
bool holds_lower_case(const LineReading& reading)
{
    // 'a' to 'z' are the bits 33 to 58 of the word of the bytes 64 to 127.
    static_assert('a' == 64 + 33 && 'z' == 64 + 58);
    return (reading.bytes[1] & (((std::uint64_t{1} << 26) - 1) << 33)) != 0;
}

std::size_t value_length_after(const LineReading& reading, std::size_t at, char letter)
{
    return value_length(reading.text, at, capacity_of(letter));
}

// Words in comments are included, with their flag set; leaving them out is up to the caller.
LetterWords letter_words(const LineReading& reading, char letter)
{
    LetterWords words;
    if (!occurs(reading, letter)) return words;
    const std::string_view t = reading.text;
    const auto byte = static_cast<unsigned char>(letter);
    // A count of one makes first_at the whole answer, without a search.
    if (reading.counted && byte < 128 && reading.count[byte] == 1) {
        const std::size_t i = reading.first_at[byte];
        words.push_back({i, value_length(t, i, capacity_of(letter)), reading.in_comment[i]});
        return words;
    }
    for (std::size_t i = t.find(letter); i != std::string_view::npos; i = t.find(letter, i + 1)) {
        words.push_back({i, value_length(t, i, capacity_of(letter)), reading.in_comment[i]});
    }
    return words;
}

// The first occurrence counts even when it stands in a comment: (X1) X2 gives the X of the
// comment, with in_comment set. `word` is untouched when the result is false.
bool taken_word(const LineReading& reading, char letter, LetterWord& word)
{
    if (!occurs(reading, letter)) return false;
    const auto byte = static_cast<unsigned char>(letter);
    // first_at is 0 for an absent byte as well, so the occurs test above has to come first.
    const std::size_t at = reading.counted && byte < 128 ? reading.first_at[byte] : reading.text.find(letter);
    if (at == std::string_view::npos) return false;
    word = {at, value_length(reading.text, at, capacity_of(letter)), reading.in_comment[at]};
    return true;
}

bool word_code(const LineReading& reading, const LetterWord& word, int& code)
{
    if (word.length == 0) return false;
    // A copy, because the view has no terminating null where the value ends.
    const std::string value(reading.text.substr(word.at + 1, word.length));
    return convert_int_word(value.c_str(), code);
}

// The run grows both ways from `at`, which must lie within the text. A letter standing alone is
// never a keyword.
bool in_keyword(const LineReading& reading, std::size_t at)
{
    const std::string_view t = reading.text;
    // GET_POSITION: a name of letters joined by underscores.
    const auto in_name = [](char c) { return is_letter(c) || c == '_'; };
    std::size_t begin = at, end = at + 1;
    while (begin > 0 && in_name(t[begin - 1])) --begin;
    while (end < t.size() && in_name(t[end])) ++end;
    // ZF710, IM0: a letter glued to a word, not a keyword.
    return end - begin > 1 && (end == t.size() || !is_value_char(t[end]));
}

bool holds_m_code(const LineReading& reading)
{
    if (!occurs(reading, 'M')) return false;
    for (const LetterWord& w : letter_words(reading, 'M')) {
        // The length test also makes value[0] below valid.
        if (w.in_comment || reading.in_name[w.at] || w.length == 0) continue;
        const std::string_view value = reading.text.substr(w.at + 1, w.length);
        if (value[0] >= '0' && value[0] <= '9') return true;
    }
    return false;
}

// A digit anywhere in the value is enough, so a sign alone does not count, nor does an overlong
// value, whose length is 0.
bool has_value_word(const LineReading& reading, char letter)
{
    if (!occurs(reading, letter)) return false;
    for (const LetterWord& w : letter_words(reading, letter)) {
        if (w.in_comment || reading.in_name[w.at]) continue;
        const std::string_view value = reading.text.substr(w.at + 1, w.length);
        if (holds_digit(value)) return true;
    }
    return false;
}

// A G without a convertible value is left out, so the list may be shorter than the G words of the
// block.
CodeWords block_codes(const LineReading& reading)
{
    CodeWords codes;
    for (const LetterWord& w : letter_words(reading, 'G')) {
        int code = 0;
        if (!w.in_comment && word_code(reading, w, code)) codes.push_back({w, code});
    }
    return codes;
}

bool is_cycle_code(const LineReading& reading, int code)
{
    if (code >= 73 && code <= 89) return code != 80;
    if (code >= 70 && code <= 72) {
        // G71 U1 R0.5 gives the depth and retract of a turning cycle; G71
        // alone selects millimetres on some controllers.
        for (char letter : {'P', 'Q', 'U', 'W', 'R', 'D'}) {
            if (has_value_word(reading, letter)) return true;
        }
    }
    return false;
}

// Every G word is tried, not just the first: G90 G81 is a cycle by its second code.
bool holds_cycle(const LineReading& reading)
{
    for (const CodeWord& c : block_codes(reading)) {
        if (is_cycle_code(reading, c.code)) return true;
    }
    return false;
}
